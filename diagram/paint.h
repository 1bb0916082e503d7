// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the diagram: both threshold curves on a grid, the temperature marker, its legend
// and the readouts, onto a Canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/canvas.h"
#include "diagram/layout.h"
#include "diagram/view_state.h"
#include "engine/battery.h"
#include "engine/compare.h"
#include "engine/correction_table.h"

namespace vorlix {

// Battery sizes of the readouts, as divisors of the 12 V values: a 2 V cell, 6 V, 12 V.
inline constexpr std::uint8_t kReadoutFactors[3] = {kBatteries[0].voltFactor, kBatteries[1].voltFactor,
                                                    kBatteries[2].voltFactor};
static_assert(kReadoutFactors[0] == 6 && kReadoutFactors[1] == 2 && kReadoutFactors[2] == 1);

// Paints the whole diagram into a width x height area that the caller has cleared to black.
// A table in error (a table never parsed included) gets a notice and leaves the view state
// alone; otherwise the scales and the marker are brought up to date. Yields the height of the
// plot it drew, nothing when it drew only the notice. While a comparison runs, `reference`'s
// curves go under the current ones (diagram/reference.h) and the plot spans its degrees too;
// without one the paint is as ever.
std::optional<int> PaintDiagram(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                                const FirmwareThresholds* reference = nullptr);

// A valid table's paint in two layers. The grid depends only on what GridLayoutOf names, so a
// canvas that keeps the grid's picture for equal layouts may paint it once: PaintGrid and then
// PaintOverGrid on the same area with the same reference give exactly what PaintDiagram gives,
// view state included.

// The grid of a valid table across the plot's span (widened by the reference's degrees), onto
// an area cleared to black.
void PaintGrid(Canvas& canvas, const CorrectionTable& table, int width, int height,
               const FirmwareThresholds* reference);

// The rest of a valid table's paint, onto its grid: the marker's levels, both curves with their
// points, the marker, the legend and the readouts. Brings the scales and the marker up to date
// and yields the height of the plot, as PaintDiagram does, with the reference as it does.
int PaintOverGrid(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                  const FirmwareThresholds* reference = nullptr);

// The horizontal grid with its ticks and voltage labels, every multiple of the grid step
// from MinVoltage to MaxVoltage.
void DrawVoltageAxis(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int width);

// The marker, the legend and the readouts; the last step of a paint of a valid table, with
// MarkerIndex already clamped and the canvas as the paint leaves it.
void DrawMarker(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int height);

// What one readout shows, in named members so that no two of its numbers can change places
// unseen: DrawReadout(canvas, x, y, {.voltage = v, .difference = d, .factor = 6, .voltFactor = 1}, kRed).
struct Reading {
    std::int32_t voltage;     // a threshold in millivolts, 12 V system
    std::int32_t difference;  // its change in millivolts per degree, 12 V system
    std::int32_t factor;      // one of kReadoutFactors: the battery of 12 / factor volts
    std::int32_t voltFactor;  // the table's own battery, whose readout is coloured
};

// The text of one readout, "%1.3fV %5.1fmV/°C  " with its two trailing blanks: the gap that
// the width of a readout includes and its painted text leaves out.
inline constexpr std::string_view kReadoutGap = "  ";
std::string ReadoutText(const Reading& readout);

// One readout, a threshold in volts and its slope in millivolts per degree for the battery
// of 12 / factor volts, in `colour` when that battery is the table's own, else gray. Yields the
// width of the whole text, its trailing blanks included.
std::int32_t DrawReadout(Canvas& canvas, std::int32_t x, std::int32_t y, const Reading& readout, Colour colour);

}  // namespace vorlix
