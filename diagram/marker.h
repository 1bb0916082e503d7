// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The temperature marker's moves (steps and clicks) and what lies under a point of the plot.
#pragma once

#include <cstdint>
#include <optional>

#include "diagram/view_state.h"
#include "engine/correction_table.h"

namespace vorlix {

// The marker's steps. MarkerIndex wraps modulo 256, so a step left adds 255.
inline constexpr std::uint8_t kStepRight = 1;
inline constexpr std::uint8_t kStepLeft = 255;

// One degree right (kStepRight) or left (kStepLeft), held inside 0 ... DataNo. Does not repaint.
void MoveMarker(ViewState& view, const CorrectionTable& table, std::uint8_t step);

// Whether the marker's steps are enabled: left unless it stands at 0, right unless it stands
// at DataNo, where it stands being MarkerIndex held to DataNo as a step holds it. Worked out
// from the marker and the table as they are, so that it holds after a recompute (a table that
// now reaches further, or less far) just as after a step.
struct MarkerSteps {
    bool left;
    bool right;
};
MarkerSteps MarkerStepsFor(const ViewState& view, const CorrectionTable& table);

// A click at column x of a diagram `width` pixels wide: steps the marker to the first column
// beyond the click, or to the end of the plot. The marker keeps to the table's own degrees: a
// click where only a compared reference has degrees takes it to the table's end on that side.
void ClickMarker(ViewState& view, const CorrectionTable& table, int x, int width);

// The column under (x, y) of a diagram `height` pixels high at the span and scale of its last
// paint: the degree above MinTemp whose grid line lies nearest to x (the left one of two
// equally near), none when the point lies off the plot or the table is in error. While
// comparing it may be a degree only the reference has: below 0 or above DataNo.
std::optional<int> ColumnAt(const CorrectionTable& table, const ViewState& view, int x, int y, int height);

}  // namespace vorlix
