// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type's bits on every machine, against values the x87 gives for the same
// operations (read once from the hardware).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/extended.h"

namespace vorlix {
namespace {

// Checks an 80-bit extended number type by its stored bits: the sign and an exponent biased by
// 16383 in 16 bits, and a 64-bit significand whose leading bit is written out. ExpectBits compares
// both parts, so an error in the last place shows. The tests go from building values out of
// decimals and integers, through arithmetic, to the two ways out: rounding to an integer and
// writing decimal digits.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};

// Compares bits and not values, since == takes +0 and -0 as equal. Both parts are checked even if
// the first one differs.
void ExpectBits(const Extended& z, Bits expected, const std::string& name) {
    EXPECT_EQ(z.SignExponent(), expected.signExponent) << name;
    EXPECT_EQ(z.Significand(), expected.significand) << name;
}

TEST(Extended, NearestValueOfADecimalAndItsMillivolts) {
    struct Case {
        const char* text;
        // The value is digits x 10^exponent: 315 and -4 stand for 0.0315.
        std::uint64_t digits;
        int exponent;
        Bits volts, millivolts;
    };
    const std::vector<Case> cases = {
        // Just below 31.5: 31 mV, where a wider type reads 32.
        {"0.0315", 315, -4, {0x3FFA, 0x810624DD2F1A9FBEull}, {0x4003, 0xFBFFFFFFFFFFFFFFull}},
        {"13.445", 13445, -3, {0x4002, 0xD71EB851EB851EB8ull}, {0x400C, 0xD214000000000000ull}},
        {"1.2345", 12345, -4, {0x3FFF, 0x9E04189374BC6A7Full}, {0x4009, 0x9A50000000000000ull}},
        {"9.9995", 99995, -4, {0x4002, 0x9FFDF3B645A1CAC1ull}, {0x400C, 0x9C3E000000000000ull}},
        {"0.0005", 5, -4, {0x3FF4, 0x83126E978D4FDF3Bull}, {0x3FFD, 0xFFFFFFFFFFFFFFFFull}},
        // Far beyond double's range at both ends.
        {"1e-999", 1, -999, {0x3308, 0xA82D35EAD2C59981ull}, {0x3312, 0xA43C26A751D4F7E8ull}},
        {"1e500", 1, 500, {0x467B, 0xF9B2FF649B8695D7ull}, {0x4685, 0xF3D8CD683FE16E54ull}},
        // The largest power of ten that fits; its millivolts do not.
        {"1.0e4932", 10, 4931, {0x7FFE, 0xD72CB2A95C7EF6CDull}, {0x7FFF, 0x8000000000000000ull}},
    };
    for (const Case& c : cases) {
        const Extended volts = Extended::FromDecimal(c.digits, c.exponent);
        ExpectBits(volts, c.volts, c.text);
        // Multiplies the already rounded volts, so the error of the first rounding is carried on.
        // That is how 0.0315 ends just below 31.5, with FBFF... in place of FC00...
        ExpectBits(volts * 1000, c.millivolts, std::string(c.text) + " x 1000");
    }
    EXPECT_FALSE(Extended::FromDecimal(12, 4932).IsFinite()) << "1.2e4932 lies beyond the largest finite value";
    EXPECT_FALSE(Extended::FromDecimal(1, 9999).IsFinite());
    // Zero times a power of ten that overflowed to infinity would be NaN, so zero digits must give
    // zero whatever the exponent.
    EXPECT_EQ(Extended::FromDecimal(0, 9999), 0);
}

// An integer's exact image, its leading bit at the significand's top, at both ends of 64 bits.
TEST(Extended, IntegersAsTheirBits) {
    struct Case {
        std::int64_t value;
        Bits bits;
    };
    // 13600 lies between 2^13 and 2^14, so its exponent is 3FFF + 13 = 400C, and 3520 in hex moved
    // up to the top bit starts with D480. The smallest 64-bit integer needs care: its magnitude,
    // 2^63, does not fit the signed type.
    const Case cases[] = {
        {0, {0, 0}},
        {1, {0x3FFF, 0x8000000000000000ull}},
        {-1, {0xBFFF, 0x8000000000000000ull}},
        {3, {0x4000, 0xC000000000000000ull}},
        {13600, {0x400C, 0xD480000000000000ull}},
        {-40, {0xC004, 0xA000000000000000ull}},
        {std::int64_t{1} << 40, {0x4027, 0x8000000000000000ull}},
        {std::numeric_limits<std::int64_t>::max(), {0x403D, 0xFFFFFFFFFFFFFFFEull}},
        {std::numeric_limits<std::int64_t>::min(), {0xC03E, 0x8000000000000000ull}},
    };
    for (const Case& c : cases) ExpectBits(Extended(c.value), c.bits, std::to_string(c.value));
}

TEST(Extended, QuotientsAndSums) {
    // The bits beyond the 64th amount to more than half a unit, so the last digit goes up from A
    // to B.
    ExpectBits(Extended(1) / 3, {0x3FFD, 0xAAAAAAAAAAAAAAABull}, "1/3");
    ExpectBits(Extended(130) / 3000, {0x3FFA, 0xB17E4B17E4B17E4Bull}, "ScaleY of the sample");
    ExpectBits(Extended(-1) / 6, {0xBFFC, 0xAAAAAAAAAAAAAAABull}, "-1/6");
    ExpectBits(Extended(13445) / 2000, {0x4001, 0xD71EB851EB851EB8ull}, "13445/2000");
    // An operand 65 places below the other, a third of a unit of the larger's last place: the
    // sum rounds back to the larger one.
    const Extended a = Extended::FromBits(0x4034, 0xCBFC935B31492E41ull);
    // The sign bit makes b negative, so the sum is really a subtraction. Exponents 4034 and 3FF3
    // are 65 apart, one more than the significand is wide, yet the operand still has to be weighed
    // in the rounding.
    const Extended b = Extended::FromBits(0xBFF3, 0xACB6DAD41038F414ull);
    ExpectBits(a + b, {0x4034, 0xCBFC935B31492E41ull}, "a + b");
    ExpectBits(a - -b, {0x4034, 0xCBFC935B31492E41ull}, "a - -b");
    EXPECT_EQ(Extended(5) - 5, 0);
    EXPECT_FALSE((Extended(5) - 5).IsNegative()) << "x - x is +0";
    EXPECT_EQ(Extended(std::numeric_limits<std::int64_t>::min()) / 2, Extended(std::numeric_limits<std::int64_t>::min() / 2));
    // Division by zero must yield a value, not stop the program.
    EXPECT_TRUE((Extended(1) / 0).IsFinite() == false && (Extended(0) / 0).IsNaN());
}

TEST(Extended, RoundHalfEvenAndTheThirtyTwoBitLimits) {
    struct Case {
        Extended z;
        std::int32_t expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Beyond 32 bits the result stops
    // at the limit, so 2147483647.5, which would round to 2147483648, gives 2147483647. The lowest
    // value is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {Extended(5) / 2, 2}, {Extended(7) / 2, 4}, {Extended(-5) / 2, -2}, {Extended(-7) / 2, -4},
        {Extended(1) / 2, 0}, {Extended(3) / 10, 0}, {Extended(2) / 3, 1},
        {Extended::FromDecimal(315, -1), 32},  // 31.5 exactly
        {Extended::FromDecimal(315, -4) * 1000, 31},
        {Extended(2147483647), 2147483647}, {Extended::FromDecimal(21474836475, -1), 2147483647},
        {Extended(-2147483647) - 1, -2147483647 - 1}, {Extended::FromDecimal(1, 12), 2147483647},
        {-Extended::FromDecimal(1, 12), -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt32(c.z), c.expected) << c.expected;
    const Extended minusZero = RoundHalfEven(Extended(-3) / 10);
    // Equality cannot tell -0 from 0, so the sign is checked separately.
    EXPECT_EQ(minusZero, 0);
    EXPECT_TRUE(minusZero.IsNegative()) << "like the x87, -0.3 rounds to -0";
    // 2^62 + 1/2 lies halfway; its even neighbour is 2^62.
    const Extended big = Extended(std::int64_t{1} << 62) + Extended(1) / 2;
    // 2^62 + 1/2 takes all 64 bits of the significand, so the sum is exact and the tie is a real
    // one.
    EXPECT_EQ(RoundHalfEven(big), Extended(std::int64_t{1} << 62));
}

TEST(Extended, EighteenSignificantDigits) {
    struct Case {
        Extended z;
        const char* digits;
        // The power of ten of the first digit: 0 for 6.7225, -1 for 0.333. When
        // 999999999999999999.5 rounds up, the digits become a 1 with zeros and the exponent moves
        // from 17 to 18. The digits carry no sign, as -2/3 shows.
        int exponent;
    };
    const std::vector<Case> cases = {
        {Extended(13445) / 2000, "672250000000000000", 0},  // 6.72249999999999999986
        {Extended(1) / 3, "333333333333333333", -1},
        {Extended(-2) / 3, "666666666666666667", -1},
        {Extended::FromDecimal(99995, -4), "999950000000000000", 0},
        {Extended(999999999999999999) + Extended(1) / 2, "100000000000000000", 18},  // rounds up a place
        {Extended(0), "000000000000000000", 0},
    };
    for (const Case& c : cases) {
        const SignificantDigits d = ToSignificantDigits(c.z, 18);
        EXPECT_EQ(d.digits, c.digits) << c.digits;
        EXPECT_EQ(d.exponent, c.exponent) << c.digits;
    }
}

}  // namespace
}  // namespace vorlix
