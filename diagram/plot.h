// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's pixel mapping for the parts of the diagram drawn outside diagram.cpp: the column
// of a degree and the row of a voltage, exactly as the curves and the grid use them.
#pragma once

#include <cstdint>

#include "diagram/view_state.h"
#include "engine/correction_table.h"
#include "engine/extended.h"

namespace vorlix {

// x(k), k degrees above MinTemp at the view's scale.
int PlotColumn(const ViewState& view, std::int64_t k);
// y(v), v millivolts in the table's own units.
int PlotRow(const CorrectionTable& table, const ViewState& view, const Extended& millivolts);

// The plot's edges, lines included: from MinTemp to MaxTemp across, MaxVoltage to MinVoltage down.
struct PlotArea {
    int left, top, right, bottom;
};
PlotArea PlotAreaOf(const CorrectionTable& table, const ViewState& view, int height);

}  // namespace vorlix
