// The diagram above the editors: both threshold curves on a grid, the temperature marker,
// its legend and the readouts, and the marker's moves.
#pragma once

#include <cstdint>
#include <string>

#include "diagram/canvas.h"
#include "diagram/view_state.h"
#include "engine/correction_table.h"

namespace vorlix {

// Battery sizes of the readouts, as divisors of the 12 V values: a 2 V cell, 6 V, 12 V.
inline constexpr std::uint8_t ReadoutFactors[3] = {6, 2, 1};

// Paints the whole diagram into a width x height area that the caller has cleared to black.
// A table in error gets a notice and leaves the view state alone; otherwise the scales, the
// marker and HeightRatio (formHeight / height) are brought up to date.
void PaintDiagram(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                  int formHeight);

// The horizontal grid with its ticks and voltage labels, every multiple of the grid step
// from MinVoltage to MaxVoltage.
void DrawVoltageAxis(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int width);

// The marker, the legend and the readouts; the last step of a paint of a valid table, with
// MarkerIndex already clamped and the canvas as the paint leaves it.
void DrawMarker(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int height);

// The text of one readout, "%1.3fV %5.1fmV/°C  " with its two trailing blanks.
std::string ReadoutText(std::int32_t voltage, std::int32_t difference, std::int32_t factor);

// One readout, a threshold in volts and its slope in millivolts per degree for the battery
// of 12 / factor volts, coloured when that battery is the table's own. Yields the width of
// the whole text, its trailing blanks included.
std::int32_t DrawReadout(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t voltage,
                         std::int32_t difference, std::int32_t factor, Colour colour, std::int32_t voltFactor);

// One degree right (step 1) or left (step 255), held inside 0 ... DataNo, and the marker
// commands' enabled states that follow from it. Does not repaint.
void MoveMarker(ViewState& view, const CorrectionTable& table, std::uint8_t step);

// A click at column x of a diagram `width` pixels wide: steps the marker to the first column
// beyond the click, or to the end of the plot.
void ClickMarker(ViewState& view, const CorrectionTable& table, int x, int width);

// The column under (x, y) of a diagram `height` pixels high at the scale of its last paint:
// the degree above MinTemp whose grid line lies nearest to x (the left one of two equally
// near), or -1 when the point lies off the plot or the table is in error.
int ColumnAt(const CorrectionTable& table, const ViewState& view, int x, int y, int height);

}  // namespace vorlix
