// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// IEEE 754 binary extended precision (the x87 80-bit format: 64-bit significand with its
// leading bit, 15-bit exponent), reproduced bit for bit on any machine. The table's voltages
// and the diagram's scales are defined in this precision; `long double` is that format only on
// x86, so it is never used for them.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>

namespace vorlix {

class Extended {
public:
    constexpr Extended() = default;  // +0
    // Exact: every 64-bit integer fits the significand.
    Extended(std::int64_t value);  // implicit: integer operands mix in freely
    template <std::signed_integral I>
        requires(sizeof(I) < sizeof(std::int64_t))
    Extended(I value) : Extended(std::int64_t{value}) {}
    template <std::unsigned_integral I>
        requires(sizeof(I) < sizeof(std::int64_t))
    Extended(I value) : Extended(static_cast<std::int64_t>(value)) {}
    // No machine's floating point comes in: 8.25L would otherwise turn into the integer 8.
    template <std::floating_point F>
    Extended(F) = delete;

    // The value digits × 10^exponent10, rounded once to the nearest extended value (an exact
    // half to the even significand); infinity when that lies beyond the largest finite one.
    // Exact integer arithmetic throughout, so no machine's conversion takes part.
    static Extended FromDecimal(std::uint64_t digits, std::int32_t exponent10);

    // The 80-bit image: sign and biased exponent in 16 bits, then the significand with its
    // explicit leading bit. Infinity is 0x7FFF / 0x8000000000000000.
    static Extended FromBits(std::uint16_t signExponent, std::uint64_t significand);
    std::uint16_t SignExponent() const { return signExponent_; }
    std::uint64_t Significand() const { return significand_; }

    bool IsFinite() const { return (signExponent_ & 0x7FFF) != 0x7FFF; }
    bool IsNaN() const { return !IsFinite() && significand_ != kLeadingBit; }
    bool IsNegative() const { return (signExponent_ & 0x8000) != 0; }

    // Each operation is rounded once, to nearest with ties to even, as the x87 does it with
    // its precision control at 64 bits.
    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a);
    friend std::partial_ordering operator<=>(const Extended& a, const Extended& b);
    friend bool operator==(const Extended& a, const Extended& b) { return (a <=> b) == 0; }

private:
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
    std::uint16_t signExponent_ = 0;
    std::uint64_t significand_ = 0;
};

// The nearest integer, an exact half going to the even neighbour: the one rounding of the
// system (a voltage's millivolts, the diagram's rnd, the window's diagram height).
Extended RoundHalfEven(const Extended& z);

// RoundHalfEven for pixel positions and sizes: results beyond 32 bits are held at the 32-bit
// limits (not a number at the upper one), so a far-off point never wraps onto the screen.
std::int32_t RoundToInt32(const Extended& z);

// `count` significant decimal digits of |z|, to the nearest (an exact half to even, as the C
// library's "%.*Le" does), and the power of ten of the first: 6.7225 with 5 digits gives
// "67225" and 0. Zero gives `count` zeros and 0. Only for finite values.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits ToSignificantDigits(const Extended& z, int count);

}  // namespace vorlix
