// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of a comparison, drawn under the current curves: where the thresholds stood.
#pragma once

#include <cstdint>
#include <string>

#include "diagram/canvas.h"
#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"

namespace vorlix {

// Its colours, kReferenceGreen and kReferenceRed, stand with the others in canvas.h.

// Both curves of `reference`, one vertex per degree, dashed, in the current table's scales
// (the paint's view, whose span takes in the reference's degrees), where its voltages fall
// there; whatever falls outside the plot is cut off at its edges. Leaves the pen dashed.
void DrawReference(Canvas& canvas, const CorrectionTable& table, const ViewState& view,
                   const FirmwareThresholds& reference, int height);

// What the tooltip adds at `temperature` while comparing, the current table as NEW: each
// threshold as the firmware reads it now and in the reference, in volts of the 12 V battery,
// and the change, switch-off first as in the readouts: "\nvOn 13.650 V, was 13.600 V (+50 mV)".
// Empty where the comparison has no such degree.
std::string ReferenceHoverText(const Comparison& comparison, std::int32_t temperature);

}  // namespace vorlix
