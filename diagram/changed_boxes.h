// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which pixels a change of the table or the marker touches, so that a window can repaint only
// those: the shapes a paint draws over the grid, and the boxes where two paints differ.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "diagram/layout.h"
#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"

namespace vorlix {

// What a paint draws over the grid that changes from key to key, in the pixels where it lands.
// Both curves as their corners (a corner of an interior point carries its cross), the marker's
// column and its two levels, what the readouts show, and what else the whole picture rests
// on: the grid, the battery, the reference.
struct DiagramShapes {
    struct Corner {
        int x, y;
        bool crossed;
        friend bool operator==(const Corner&, const Corner&) = default;
    };
    bool valid = false;  // false: the notice alone
    GridLayout layout;
    std::uint8_t voltFactor = 0;
    std::optional<FirmwareThresholds> reference;
    std::vector<Corner> on, off;
    int markerIndex = 0, markerX = 0;
    int levelOn = 0, levelOff = 0, levelEnd = 0;  // the dotted levels' rows, and where they end
    ColumnThresholds readouts{};
};
DiagramShapes ShapesOf(const CorrectionTable& table, const ViewState& view, int width, int height,
                       const FirmwareThresholds* reference);

struct Box {
    int left, top, right, bottom;  // pixels, both ends included
};
// The boxes outside of which a paint of `after` leaves every pixel that a paint of `before`
// left, for texts laid out at `dpi`; nothing when all of it may differ (a new grid, battery or
// reference, the notice coming or going).
std::optional<std::vector<Box>> ChangedBoxes(const DiagramShapes& before, const DiagramShapes& after, int width,
                                             int height, int dpi);

}  // namespace vorlix
