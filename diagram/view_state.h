// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the diagram keeps between paints: its scales and the marker. Its owner holds it for the
// whole run; the diagram's paint and the marker moves read and write it.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace vorlix {

struct ViewState {
    Extended ScaleX;                // pixels per degree, from the last paint of a valid table
    Extended ScaleY;                // pixels per millivolt, likewise
    std::uint8_t MarkerIndex = 0;   // marked degree above MinTemp; arithmetic wraps at 256
    std::int32_t MarkerX = 0;       // the marker's column in pixels
};

}  // namespace vorlix
