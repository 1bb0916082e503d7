// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the diagram's parts lie: the plot's margins and scales, the column of a degree and the
// row of a voltage, the legend's rows, the marker's reach and the crosses' size. The paint, the
// marker's moves, the changed boxes and the reference curves all read them here, so that what
// is drawn and what is repainted cannot drift apart.
#pragma once

#include <cstdint>

#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"
#include "engine/extended.h"

namespace vorlix {
namespace layout {

inline constexpr int kLeft = 25;          // x of MinTemp, and of the legend's texts
inline constexpr int kTop = 40;           // y of MaxVoltage
inline constexpr int kRightMargin = 60;   // x of MaxTemp is width - 60
inline constexpr int kBottomMargin = 30;  // y of MinVoltage is height - 30
inline constexpr int kUpperRow = 3;       // y of the legend's upper row: vOff, and the temperature
inline constexpr int kLowerRow = 20;      // y of its lower row: vOn, the battery, or the notice
inline constexpr int kLabelShift = 3;     // a temperature label starts 3 pixels right of its column
inline constexpr int kVoltageLabelInset = 42;  // a voltage label starts at width - 42, past its tick
// The plot is 85 pixels narrower than the area (25 left, 60 right) and 70 lower (40, 30).
inline constexpr int kPlotWidthLoss = kLeft + kRightMargin;
inline constexpr int kPlotHeightLoss = kTop + kBottomMargin;
// The marker's bars reach 5 pixels either side of its stem.
inline constexpr int kMarkerHalfWidth = 5;
// A cross's strokes run from its corner to 3 pixels up and out, and from 2 pixels down and out
// (the line's last pixel is left off); a stroke's ends round outwards by up to one pixel more.
inline constexpr int kCrossReach = 3;
inline constexpr int kCrossBoxReach = kCrossReach + 1;

}  // namespace layout

// The degrees a plot of `table` spans: its own, and while comparing the reference's too, so
// that degrees only the reference has are drawn as well. Every horizontal position of the plot
// is measured from the span's first degree, which is the table's MinTemp without a reference.
PlotSpan PlotSpanOf(const CorrectionTable& table, const FirmwareThresholds* reference);

// The distance in pixels (unrounded) of k degrees above MinTemp from the plot's left edge.
Extended PlotOffset(const ViewState& view, const Extended& k);
// x(k), k degrees above MinTemp at the view's scale. Offsets are added after rounding:
// rnd(k * ScaleX) + 25 differs from rnd(k * ScaleX + 25) at exact halves.
int PlotColumn(const ViewState& view, const Extended& k);
// y(v), v millivolts in the table's own units, held at the 32-bit limits.
int PlotRow(const CorrectionTable& table, const ViewState& view, const Extended& millivolts);

// The span and scales of a valid table's plot in a width x height area, with the reference of a
// comparison (none: nullptr).
void SetPlotScales(const CorrectionTable& table, ViewState& view, int width, int height,
                   const FirmwareThresholds* reference);

// The row of the marker's stem's end and its lower bar: one above the bottom grid line.
inline int MarkerBottom(int height) { return height - layout::kBottomMargin - 1; }

// The plot's edges, lines included: across its span (MinTemp to MaxTemp without a reference),
// MaxVoltage to MinVoltage down.
struct PlotArea {
    int left, top, right, bottom;
};
PlotArea PlotAreaOf(const ViewState& view, int height);

// What the grid (both axes, their lines, ticks and labels) depends on: equal layouts give the
// same grid.
struct GridLayout {
    int width = 0;
    int height = 0;
    PlotSpan span;
    std::int32_t DataNo = 0;
    std::int32_t IndexBias = 0;
    std::int32_t MinVoltage = 0;
    std::int32_t MaxVoltage = 0;
    std::int32_t VoltageSpan = 0;
    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};
GridLayout GridLayoutOf(const CorrectionTable& table, int width, int height, const FirmwareThresholds* reference);

// The marker held to the table's last degree (compared as signed 32-bit numbers): where the
// paint draws it, the readouts read and the steps start from.
std::uint8_t HeldMarker(std::uint8_t index, const CorrectionTable& table);

// Both thresholds at a column of the plot, with their per-degree differences (12 V system).
// Column 0 is MinTemp itself: the base thresholds, which have no difference before them.
struct ColumnThresholds {
    std::int32_t on, onDifference, off, offDifference;
};
ColumnThresholds ThresholdsAt(const CorrectionTable& table, int column);

// The rows of the dotted levels of both thresholds at `level`, and the column where they end:
// the plot's right edge.
struct LevelRows {
    int on, off, end;
};
LevelRows LevelRowsOf(const CorrectionTable& table, const ViewState& view, const ColumnThresholds& level);

}  // namespace vorlix
