// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "diagram/format.h"

namespace vorlix {

using namespace layout;

PlotSpan PlotSpanOf(const CorrectionTable& table, const FirmwareThresholds* reference) {
    PlotSpan span{.first = 0, .last = table.DataNo};
    if (reference == nullptr || reference->on.empty()) return span;
    span.first = std::min<std::int32_t>(0, reference->minTemp - table.MinTemp);
    span.last = std::max<std::int32_t>(table.DataNo, reference->MaxTemp() - table.MinTemp);
    return span;
}

Extended PlotOffset(const ViewState& view, const Extended& k) { return (k - view.Span.first) * view.ScaleX; }


namespace {

// Every paint and every key's changed boxes place the same few dozen points again, and the
// exact extended arithmetic costs a thousand instructions or so a point: the last results are
// kept, each under every bit it was worked out from (so a kept one is the one the sum gives).
// One memo per thread, as the readouts' texts.
struct Placed {
    std::int64_t whole = 0;  // the integer operand: the span's first degree, or MaxVoltage
    std::uint16_t scaleExponent = 0, valueExponent = 0;
    std::uint64_t scaleSignificand = 0, valueSignificand = 0;
    int result = 0;
    bool kept = false;

    bool Same(const Placed& other) const {
        return kept && whole == other.whole && scaleExponent == other.scaleExponent &&
               valueExponent == other.valueExponent && scaleSignificand == other.scaleSignificand &&
               valueSignificand == other.valueSignificand;
    }
};

Placed KeyOf(std::int64_t whole, const Extended& scale, const Extended& value) {
    return {.whole = whole,
            .scaleExponent = scale.SignExponent(),
            .valueExponent = value.SignExponent(),
            .scaleSignificand = scale.Significand(),
            .valueSignificand = value.Significand(),
            .result = 0,
            .kept = true};
}

template <typename Work>
int Memoised(Placed (&memo)[256], const Placed& key, Work work) {
    std::uint64_t hash = key.valueSignificand ^ (std::uint64_t{key.valueExponent} << 48) ^
                         static_cast<std::uint64_t>(key.whole) * 0x9E3779B97F4A7C15u ^ key.scaleSignificand;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9u;
    Placed& slot = memo[(hash >> 56) & 0xFF];
    if (slot.Same(key)) return slot.result;
    slot = key;
    slot.result = work();
    return slot.result;
}

}  // namespace

int PlotColumn(const ViewState& view, const Extended& k) {
    thread_local Placed memo[256];
    return Memoised(memo, KeyOf(view.Span.first, view.ScaleX, k), [&] { return Rnd(PlotOffset(view, k)) + kLeft; });
}

int PlotRow(const CorrectionTable& table, const ViewState& view, const Extended& millivolts) {
    thread_local Placed memo[256];
    return Memoised(memo, KeyOf(table.MaxVoltage, view.ScaleY, millivolts), [&] {
        // A value far off the axis (a first point without a value under a voltage of millions)
        // lies far off the area; it is held at the 32-bit limits, never let overflow.
        const std::int64_t y = std::int64_t{Rnd((Extended(table.MaxVoltage) - millivolts) * view.ScaleY)} + kTop;
        return static_cast<int>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
    });
}

void SetPlotScales(const CorrectionTable& table, ViewState& view, int width, int height,
                   const FirmwareThresholds* reference) {
    // A valid table guarantees 1 <= DataNo <= 80 and VoltageSpan != 0; the span holds DataNo.
    view.Span = PlotSpanOf(table, reference);
    view.ScaleX = Extended(width - kPlotWidthLoss) / view.Span.Degrees();
    view.ScaleY = Extended(height - kPlotHeightLoss) / table.VoltageSpan;
}

PlotArea PlotAreaOf(const ViewState& view, int height) {
    return {.left = kLeft, .top = kTop, .right = PlotColumn(view, view.Span.last), .bottom = height - kBottomMargin};
}

GridLayout GridLayoutOf(const CorrectionTable& table, int width, int height, const FirmwareThresholds* reference) {
    return {.width = width,
            .height = height,
            .span = PlotSpanOf(table, reference),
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
            .end = PlotColumn(view, view.Span.last)};
}

}  // namespace vorlix
