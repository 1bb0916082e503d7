// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel rounding and number texts of the diagram, independent of the locale.
#pragma once

#include <cstdint>
#include <string>

#include "engine/extended.h"

namespace vorlix {

// rnd of the pixel mapping: the real stays in extended precision until here, then the
// engine's one rounding (halves to even, held at the 32-bit limits).
inline std::int32_t Rnd(const Extended& z) { return RoundToInt32(z); }

// Fixed-point text with `decimals` decimals, '.' as the point, right-aligned with blanks in
// at least `width` characters (the C formats "%.2f", "%5.1f"). The value is first taken to
// 18 significant digits, then cut to the shown decimals, a dropped part of one half or more
// rounding away from zero: 6.7225 reads 6.723 with three decimals.
std::string FormatFixed(const Extended& value, int decimals, int width = 0);

}  // namespace vorlix
