// Pixel rounding and number texts of the diagram, independent of the locale.
#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

// The nearest integer, an exact half going to the even neighbour; the real stays in
// extended precision until here. Results beyond 32 bits are held at the 32-bit limits.
std::int32_t Rnd(long double z);

// Fixed-point text with `decimals` decimals, '.' as the point, right-aligned with blanks in
// at least `width` characters (the C formats "%.2f", "%5.1f"). The value is first taken to
// 18 significant digits, then cut to the shown decimals, a dropped part of one half or more
// rounding away from zero: 6.7225 reads 6.723 with three decimals.
std::string FormatFixed(long double value, int decimals, int width = 0);

}  // namespace vorlix
