// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's colours on paper: the screen's are light on black, which prints as a block of
// toner. On white the ground and the light elements change places; the curves keep their hue.
#pragma once

#include "diagram/canvas.h"

namespace vorlix {

inline constexpr Colour kPaperGrid{215, 215, 215};
inline constexpr Colour kPaperRed{200, 0, 0};
// The reference's teal and amber are too light on white (2.9:1 and 2.5:1): darker on paper.
inline constexpr Colour kPaperReferenceGreen{0, 120, 105};
inline constexpr Colour kPaperReferenceRed{190, 100, 0};

// The screen's own colours, for pictures that look as the window does.
constexpr Colour ScreenColour(Colour colour) { return colour; }

constexpr Colour PaperColour(Colour colour) {
    if (colour == kBlack) return kWhite;          // the ground, the cells behind texts, the dots' gaps
    if (colour == kWhite) return kBlack;          // texts, crosses and the marker
    if (colour == kDarkGray) return kPaperGrid;   // the grid, light as on screen
    if (colour == kRed) return kPaperRed;         // a pure red reads faint on white
    if (colour == kReferenceGreen) return kPaperReferenceGreen;
    if (colour == kReferenceRed) return kPaperReferenceRed;
    return colour;                                // gray ticks and readouts, the green curve
}

using ColourMap = Colour (*)(Colour);

}  // namespace vorlix
