// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "diagram/format.h"

namespace vorlix {

using namespace layout;

int PlotColumn(const ViewState& view, const Extended& k) { return Rnd(k * view.ScaleX) + kLeft; }

int PlotRow(const CorrectionTable& table, const ViewState& view, const Extended& millivolts) {
    // A value far off the axis (a first point without a value under a voltage of millions)
    // lies far off the area; it is held at the 32-bit limits, never let overflow.
    const std::int64_t y = std::int64_t{Rnd((Extended(table.MaxVoltage) - millivolts) * view.ScaleY)} + kTop;
    return static_cast<int>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
}

void SetPlotScales(const CorrectionTable& table, ViewState& view, int width, int height) {
    // A valid table guarantees 1 <= DataNo <= 80 and VoltageSpan != 0.
    view.ScaleX = Extended(width - kPlotWidthLoss) / table.DataNo;
    view.ScaleY = Extended(height - kPlotHeightLoss) / table.VoltageSpan;
}

PlotArea PlotAreaOf(const CorrectionTable& table, const ViewState& view, int height) {
    return {.left = kLeft, .top = kTop, .right = PlotColumn(view, table.DataNo), .bottom = height - kBottomMargin};
}

GridLayout GridLayoutOf(const CorrectionTable& table, int width, int height) {
    return {.width = width,
            .height = height,
            .DataNo = table.DataNo,
            .IndexBias = table.IndexBias,
            .MinVoltage = table.MinVoltage,
            .MaxVoltage = table.MaxVoltage,
            .VoltageSpan = table.VoltageSpan};
}

std::uint8_t HeldMarker(std::uint8_t index, const CorrectionTable& table) {
    return index > table.DataNo ? static_cast<std::uint8_t>(table.DataNo) : index;
}

ColumnThresholds ThresholdsAt(const CorrectionTable& table, int column) {
    if (column <= 0) return {.on = table.VBaseOn, .onDifference = 0, .off = table.VBaseOff, .offDifference = 0};
    const auto i = static_cast<std::size_t>(column - 1);
    return {.on = table.VOnTable[i], .onDifference = table.DvOn[i], .off = table.VOffTable[i], .offDifference = table.DvOff[i]};
}

LevelRows LevelRowsOf(const CorrectionTable& table, const ViewState& view, const ColumnThresholds& level) {
    return {.on = PlotRow(table, view, Extended(level.on) / table.VoltFactor),
            .off = PlotRow(table, view, Extended(level.off) / table.VoltFactor),
            .end = PlotColumn(view, table.DataNo)};
}

}  // namespace vorlix
