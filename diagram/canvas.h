// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface the diagram paints on. Kept this small on purpose: the diagram needs
// nothing more, tests record it, and the window hands over one that paints with Qt.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlix {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kGray{128, 128, 128};
inline constexpr Colour kDarkGray{26, 26, 26};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 128, 0};
// The reference curves of a comparison: teal and amber, apart in hue from the curves' green and
// red, and plain on the black ground (7.4:1 and 8.2:1; the darker shades they replace, 1.6:1 and
// 2.2:1, were barely visible as dashes).
inline constexpr Colour kReferenceGreen{0, 170, 150};
inline constexpr Colour kReferenceRed{230, 140, 0};

// Dotted: one pixel on, two black ones, from each line's start. Dashed: three pixels on, three
// left as they are, the pattern running on from one line to the next and starting afresh at a
// move (so a polyline is dashed evenly, whatever its vertices).
enum class PenStyle : std::uint8_t { Solid, Dotted, Dashed };

// Coordinates are pixels, x to the right and y downwards from the top-left corner.
// Texts are single-byte (Latin-1): the degree sign is the byte 0xB0.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetFontName(std::string_view name) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontColour(Colour colour) = 0;

    virtual void SetPenWidth(int pixels) = 0;
    virtual void SetPenColour(Colour colour) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;  // the gaps of a dotted line are black

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y) without painting (x, y) itself, then makes
    // it the current position; a line to the current position paints nothing.
    virtual void LineTo(int x, int y) = 0;
    // The top-left corner of the text's cell lies at (x, y); the cell is filled black.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
};

}  // namespace vorlix
