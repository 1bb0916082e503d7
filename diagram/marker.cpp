// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/marker.h"

#include <cstdint>
#include <cstdlib>

#include "diagram/layout.h"

namespace vorlix {

using namespace layout;

void MoveMarker(ViewState& view, const CorrectionTable& table, std::uint8_t step) {
    view.MarkerIndex = static_cast<std::uint8_t>(view.MarkerIndex + step);
    if (view.MarkerIndex == 255) view.MarkerIndex = 0;  // a step left from 0 wrapped: it stays at 0
    view.MarkerIndex = HeldMarker(view.MarkerIndex, table);
}

MarkerSteps MarkerStepsFor(const ViewState& view, const CorrectionTable& table) {
    const std::uint8_t at = HeldMarker(view.MarkerIndex, table);
    return {.left = at != 0, .right = at != table.DataNo};
}

void ClickMarker(ViewState& view, const CorrectionTable& table, int x, int width) {
    // While the table is in error, ScaleX and DataNo may belong to different tables and
    // neither stop at the plot's ends need come; a step that no longer moves the marker
    // the wanted way ends the stepping as well.
    if (x > view.MarkerX) {
        while (x >= view.MarkerX) {
            const std::uint8_t before = view.MarkerIndex;
            MoveMarker(view, table, kStepRight);
            view.MarkerX = PlotColumn(view, view.MarkerIndex);
            if (view.MarkerX >= width - kRightMargin || view.MarkerIndex <= before) break;
        }
    } else {
        while (x <= view.MarkerX) {
            const std::uint8_t before = view.MarkerIndex;
            MoveMarker(view, table, kStepLeft);
            view.MarkerX = PlotColumn(view, view.MarkerIndex);
            if (view.MarkerX <= kLeft || view.MarkerIndex >= before) break;
        }
    }
}

std::optional<int> ColumnAt(const CorrectionTable& table, const ViewState& view, int x, int y, int height) {
    if (table.ErrorLine != 0 || table.DataNo < 1 || table.DataNo > kMaxSpan) return std::nullopt;
    const PlotSpan span = view.Span;
    if (y < kTop || y > height - kBottomMargin || x < PlotColumn(view, span.first) || x > PlotColumn(view, span.last))
        return std::nullopt;
    int nearest = span.first;
    std::int64_t best = INT64_MAX;
    for (int k = span.first; k <= span.last; ++k) {
        const std::int64_t distance = std::llabs(std::int64_t{x} - PlotColumn(view, k));
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

}  // namespace vorlix
