// What the window remembers about the diagram between paints. The window owns it; the
// diagram's paint and the marker commands read and write it.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace vorlix {

struct ViewState {
    Extended ScaleX;                // pixels per degree, from the last paint of a valid table
    Extended ScaleY;                // pixels per millivolt, likewise
    std::uint8_t MarkerIndex = 0;   // marked degree above MinTemp; arithmetic wraps at 256
    std::int32_t MarkerX = 0;       // the marker's column in pixels
    Extended HeightRatio = 4;       // window outer height / diagram height at the last valid paint
    bool LeftEnabled = false;       // actLeft's enabled state, kept by marker moves
    bool RightEnabled = true;       // actRight's enabled state, kept by marker moves
};

}  // namespace vorlix
