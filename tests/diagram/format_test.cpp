// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "diagram/format.h"

namespace vorlix {
namespace {

// Decimal literals as the parser reads them: digits x 10^exponent, nearest extended value.
Extended Dec(std::uint64_t digits, int exponent) { return Extended::FromDecimal(digits, exponent); }

TEST(Rnd, HalvesGoToTheEvenNeighbour) {
    struct Case {
        Extended z;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {Dec(165, -1), 16},  {Dec(175, -1), 18},  {Dec(5, -1), 0},    {-Dec(5, -1), 0},  {-Dec(15, -1), -2},
        {-Dec(25, -1), -2}, {Dec(24999999999, -10), 2}, {Dec(25000000001, -10), 3}, {-Dec(43, -1), -4},
        {-Dec(47, -1), -5}, {117, 117},
        {Dec(4333333333333333333, -18), 4}, {Dec(1, 12), std::numeric_limits<std::int32_t>::max()},
        {-Dec(1, 12), std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(Rnd(c.z), c.expected) << c.expected;
}

TEST(FormatFixed, EighteenDigitsThenHalfAwayFromZero) {
    struct Case {
        Extended value;
        int decimals, width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Extended(13445) / 2000, 3, 1, "6.723"},
        {Extended(-13445) / 2000, 3, 1, "-6.723"},
        {Extended(14500) / 6000, 3, 1, "2.417"},
        {Extended(14482) / 6000, 3, 1, "2.414"},
        {Dec(162, -1), 3, 1, "16.200"},
        {0, 3, 1, "0.000"},
        {0, 1, 5, "  0.0"},
        {Extended(-18) / 6, 1, 5, " -3.0"},
        {-18, 1, 5, "-18.0"},
        {Extended(-1) / 6, 1, 5, " -0.2"},
        {-Dec(67225, -1), 1, 5, "-6722.5"},   // wider than its width: never cut
        {Dec(99995, -4), 3, 1, "10.000"},     // the 18 digits of the real decide, not its binary tail
        {Dec(5, -2), 1, 0, "0.1"},
        {Dec(996, -2), 1, 0, "10.0"},
        {Dec(1325, -2), 2, 0, "13.25"},
        {Dec(133, -1), 2, 0, "13.30"},
        {-Dec(5, -1), 2, 0, "-0.50"},
        {Dec(4999, -7), 3, 0, "0.000"},
        {Dec(1, 20), 1, 0, "100000000000000000000.0"},
        {Dec(1234567890125, -4), 3, 0, "123456789.013"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.expected) << c.expected;
}

}  // namespace
}  // namespace vorlix
