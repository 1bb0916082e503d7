// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the diagram keeps between paints: its scales and the marker. Its owner holds it for the
// whole run; the diagram's paint and the marker moves read and write it.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace vorlix {

// The degrees the plot spans across, counted as the table's columns are, from its MinTemp: the
// table's own 0 ... DataNo, widened while comparing to take in the reference's degrees as well.
struct PlotSpan {
    std::int32_t first = 0;  // 0, or below it where the reference starts lower
    std::int32_t last = 0;   // DataNo, or above it where the reference ends higher
    std::int32_t Degrees() const { return last - first; }
    friend bool operator==(const PlotSpan&, const PlotSpan&) = default;
};

struct ViewState {
    PlotSpan Span;                  // of the last paint of a valid table
    Extended ScaleX;                // pixels per degree, from the last paint of a valid table
    Extended ScaleY;                // pixels per millivolt, likewise
    std::uint8_t MarkerIndex = 0;   // marked degree above MinTemp; arithmetic wraps at 256
    std::int32_t MarkerX = 0;       // the marker's column in pixels
};

}  // namespace vorlix
