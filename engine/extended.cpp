// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/extended.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace vorlix {
namespace {

namespace mp = boost::multiprecision;

// Exact integers of any size; every operation below is formed exactly and rounded once.
// (The library's own extended float, cpp_bin_float_double_extended, rounds a sum of operands
// more than 64 binary places apart wrongly, so it is not used.)
using Integer = mp::cpp_int;
// Wide enough for every sum, product and quotient of two significands below (at most 195
// bits), and kept on the stack: the diagram forms hundreds of them per paint.
using Fixed = mp::number<mp::cpp_int_backend<256, 256, mp::unsigned_magnitude, mp::unchecked, void>>;

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFE;
constexpr std::uint16_t kSign = 0x8000;
constexpr std::uint16_t kInfinite = 0x7FFF;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

int Biased(const Extended& z) { return z.SignExponent() & 0x7FFF; }
bool IsZero(const Extended& z) { return z.IsFinite() && z.Significand() == 0; }
// A finite non-zero value is Significand() * 2^Scale().
int Scale(const Extended& z) { return Biased(z) - kBias - 63; }

Extended Infinity(bool negative) { return Extended::FromBits(static_cast<std::uint16_t>((negative ? kSign : 0) | kInfinite), kTop); }
Extended NotANumber() { return Extended::FromBits(kSign | kInfinite, kTop | (kTop >> 1)); }
Extended Zero(bool negative) { return Extended::FromBits(negative ? kSign : 0, 0); }

// value = (n + a fraction that is non-zero exactly when `sticky`) * 2^exponent, rounded once
// to 64 significant bits.
// Results below the smallest normal value (2^-16382) would be subnormal on the x87; nothing
// the system computes comes near them (a voltage text of six characters reaches 1e-999 at
// most), so they are flushed to zero.
template <class Wide>
Extended RoundToExtended(Wide n, int exponent, bool sticky, bool negative = false) {
    if (n == 0) return Zero(negative);
    int bits = static_cast<int>(mp::msb(n)) + 1;
    if (bits < 64) {
        n <<= 64 - bits;
        exponent -= 64 - bits;
        bits = 64;
    }
    if (bits > 64) {
        const unsigned shift = static_cast<unsigned>(bits - 64);
        const Wide low = n & ((Wide(1) << shift) - 1);
        const Wide half = Wide(1) << (shift - 1);
        n >>= shift;
        exponent += static_cast<int>(shift);
        if (low > half || (low == half && (sticky || mp::bit_test(n, 0)))) {
            n += 1;
            if (mp::msb(n) == 64) {
                n >>= 1;
                exponent += 1;
            }
        }
    }
    const int biased = exponent + 63 + kBias;
    if (biased > kMaxBiased) return Infinity(negative);
    if (biased < 1) return Zero(negative);
    return Extended::FromBits(static_cast<std::uint16_t>((negative ? kSign : 0) | biased), static_cast<std::uint64_t>(n));
}

Integer PowerOfTen(unsigned exponent) { return mp::pow(Integer(10), exponent); }

}  // namespace

Extended::Extended(std::int64_t value) {
    if (value == 0) return;
    const bool negative = value < 0;
    // The magnitude of INT64_MIN is 2^63: form it unsigned.
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    // The leading bit to the top in one step: the plot converts a few hundred integers a paint.
    const int shift = std::countl_zero(magnitude);
    magnitude <<= shift;
    const int exponent = 63 - shift;
    signExponent_ = static_cast<std::uint16_t>((negative ? kSign : 0) | (exponent + kBias));
    significand_ = magnitude;
}

Extended Extended::FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    Extended z;
    z.signExponent_ = signExponent;
    z.significand_ = significand;
    return z;
}

Extended Extended::FromDecimal(std::uint64_t digits, std::int32_t exponent10) {
    if (digits == 0) return {};
    // digits >= 1, so from 10^4933 on the value lies beyond the largest finite one (1.19e4932);
    // far below 10^-4951 it is below every normal one.
    if (exponent10 > 4933) return Infinity(false);
    if (exponent10 < -4971) return {};
    if (exponent10 >= 0) return RoundToExtended(Integer(digits) * PowerOfTen(static_cast<unsigned>(exponent10)), 0, false);
    // digits / 10^m: scale the dividend so that the quotient has at least 66 bits, then the
    // remainder only tells whether anything was cut off.
    const Integer divisor = PowerOfTen(static_cast<unsigned>(-exponent10));
    const int shift = 66 + static_cast<int>(mp::msb(divisor)) - static_cast<int>(mp::msb(Integer(digits)));
    Integer quotient, remainder;
    mp::divide_qr(Integer(digits) << shift, divisor, quotient, remainder);
    return RoundToExtended(quotient, -shift, remainder != 0);
}

namespace {

// a + b for finite operands.
Extended Add(const Extended& a, const Extended& b) {
    if (IsZero(a) && IsZero(b)) return Zero(a.IsNegative() && b.IsNegative());
    if (IsZero(a)) return b;
    if (IsZero(b)) return a;
    // An operand more than 130 places below the other only tells on which side of the other
    // the sum lies: a stand-in of one unit there rounds the same and keeps the integers small.
    const Extended& large = Scale(a) >= Scale(b) ? a : b;
    const Extended& small = Scale(a) >= Scale(b) ? b : a;
    Fixed smallPart(small.Significand());
    int smallScale = Scale(small);
    if (Scale(large) - smallScale > 130) {
        smallPart = 1;
        smallScale = Scale(large) - 130;
    }
    Fixed n = Fixed(large.Significand()) << static_cast<unsigned>(Scale(large) - smallScale);
    if (large.IsNegative() == small.IsNegative()) {
        n += smallPart;
        return RoundToExtended(n, smallScale, false, large.IsNegative());
    }
    if (n == smallPart) return Zero(false);  // x - x is +0 when rounding to nearest
    const bool negative = n > smallPart ? large.IsNegative() : small.IsNegative();
    return RoundToExtended(n > smallPart ? Fixed(n - smallPart) : Fixed(smallPart - n), smallScale, false, negative);
}

}  // namespace

Extended operator+(const Extended& a, const Extended& b) {
    if (a.IsNaN() || b.IsNaN()) return NotANumber();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (!a.IsFinite() && !b.IsFinite() && a.IsNegative() != b.IsNegative()) return NotANumber();
        return a.IsFinite() ? b : a;
    }
    return Add(a, b);
}

Extended operator-(const Extended& a, const Extended& b) { return a + -b; }

Extended operator*(const Extended& a, const Extended& b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) return NotANumber();
    if (!a.IsFinite() || !b.IsFinite()) return IsZero(a) || IsZero(b) ? NotANumber() : Infinity(negative);
    if (IsZero(a) || IsZero(b)) return Zero(negative);
    return RoundToExtended(Fixed(a.Significand()) * b.Significand(), Scale(a) + Scale(b), false, negative);
}

Extended operator/(const Extended& a, const Extended& b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) return NotANumber();
    if (!a.IsFinite()) return b.IsFinite() ? Infinity(negative) : NotANumber();
    if (!b.IsFinite()) return Zero(negative);
    if (IsZero(b)) return IsZero(a) ? NotANumber() : Infinity(negative);
    if (IsZero(a)) return Zero(negative);
    // A quotient of at least 66 bits; the remainder only tells whether anything was cut off.
    Fixed quotient, remainder;
    mp::divide_qr(Fixed(a.Significand()) << 66, Fixed(b.Significand()), quotient, remainder);
    return RoundToExtended(quotient, Scale(a) - Scale(b) - 66, remainder != 0, negative);
}

Extended operator-(const Extended& a) {
    return Extended::FromBits(static_cast<std::uint16_t>(a.signExponent_ ^ kSign), a.significand_);
}

std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
    // Sign and magnitude: the magnitude orders like (biased exponent, significand).
    auto key = [](const Extended& z) {
        return std::pair{static_cast<int>(z.SignExponent() & 0x7FFF), z.Significand()};
    };
    if (a.IsNegative() != b.IsNegative())
        return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    const auto order = key(a) <=> key(b);
    if (order == 0) return std::partial_ordering::equivalent;
    return (order < 0) != a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
}

Extended RoundHalfEven(const Extended& z) {
    const int biased = Biased(z);
    if (!z.IsFinite() || z.Significand() == 0) return z;
    const int fractionBits = 63 - (biased - kBias);  // bits of the significand below the point
    if (fractionBits <= 0) return z;                 // already a whole number
    std::uint64_t whole = 0;
    if (fractionBits <= 64) {
        const std::uint64_t significand = z.Significand();
        whole = fractionBits == 64 ? 0 : significand >> fractionBits;
        const std::uint64_t fraction = fractionBits == 64 ? significand : significand & ((std::uint64_t{1} << fractionBits) - 1);
        const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
        if (fraction > half || (fraction == half && (whole & 1) != 0)) ++whole;
    }
    // Below one half the result is zero; like the x87 it keeps the sign: -0.3 gives -0.
    const Extended magnitude = whole == kTop ? Extended::FromBits(kBias + 63, kTop)
                                             : Extended(static_cast<std::int64_t>(whole));
    return z.IsNegative() ? -magnitude : magnitude;
}

std::int32_t RoundToInt32(const Extended& z) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const Extended rounded = RoundHalfEven(z);
    if (!(rounded < Extended(kMax))) return kMax;
    if (!(rounded > Extended(kMin))) return kMin;
    if (rounded.Significand() == 0) return 0;
    // |rounded| < 2^31: a whole number with at most 31 significant bits.
    const int shift = 63 - (Biased(rounded) - kBias);
    const auto magnitude = static_cast<std::int32_t>(rounded.Significand() >> shift);
    return rounded.IsNegative() ? -magnitude : magnitude;
}

SignificantDigits ToSignificantDigits(const Extended& z, int count) {
    SignificantDigits result;
    if (z.Significand() == 0) {
        result.digits.assign(static_cast<std::size_t>(count), '0');
        return result;
    }
    // |z| = significand * 2^binary; find p with 10^p <= |z| < 10^(p+1), first from a guess.
    const int binary = Biased(z) - kBias - 63;
    Integer numerator = Integer(z.Significand()), denominator = 1;
    if (binary >= 0) numerator <<= binary;
    else denominator <<= -binary;
    int p = static_cast<int>(std::floor(std::log10(static_cast<double>(z.Significand())) + binary * std::log10(2.0)));
    const Integer lowest = PowerOfTen(static_cast<unsigned>(count - 1)), limit = lowest * 10;
    Integer quotient, remainder, divisor;
    for (;;) {
        const int scale = count - 1 - p;
        Integer n = numerator;
        divisor = denominator;
        if (scale >= 0) n *= PowerOfTen(static_cast<unsigned>(scale));
        else divisor *= PowerOfTen(static_cast<unsigned>(-scale));
        mp::divide_qr(n, divisor, quotient, remainder);
        if (quotient >= limit) ++p;
        else if (quotient < lowest) --p;
        else break;
    }
    const Integer twice = remainder * 2;
    if (twice > divisor || (twice == divisor && mp::bit_test(quotient, 0))) ++quotient;
    if (quotient == limit) {
        quotient = lowest;
        ++p;
    }
    result.digits = quotient.str();
    result.exponent = p;
    return result;
}

}  // namespace vorlix
