#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "diagram/format.h"

namespace vorlix {
namespace {

TEST(Rnd, HalvesGoToTheEvenNeighbour) {
    struct Case {
        long double z;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {16.5L, 16},  {17.5L, 18},  {0.5L, 0},    {-0.5L, 0},  {-1.5L, -2}, {-2.5L, -2},
        {2.4999999999L, 2}, {2.5000000001L, 3}, {-4.3L, -4}, {-4.7L, -5}, {117.0L, 117},
        {4.333333333333333333L, 4}, {1e12L, std::numeric_limits<std::int32_t>::max()},
        {-1e12L, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(Rnd(c.z), c.expected) << static_cast<double>(c.z);
}

TEST(FormatFixed, EighteenDigitsThenHalfAwayFromZero) {
    struct Case {
        long double value;
        int decimals, width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {13445.0L / 2000, 3, 1, "6.723"},
        {-13445.0L / 2000, 3, 1, "-6.723"},
        {14500.0L / 6000, 3, 1, "2.417"},
        {14482.0L / 6000, 3, 1, "2.414"},
        {16.2L, 3, 1, "16.200"},
        {0, 3, 1, "0.000"},
        {0, 1, 5, "  0.0"},
        {-18.0L / 6, 1, 5, " -3.0"},
        {-18, 1, 5, "-18.0"},
        {-1.0L / 6, 1, 5, " -0.2"},
        {-6722.5L, 1, 5, "-6722.5"},   // wider than its width: never cut
        {9.9995L, 3, 1, "10.000"},     // the 18 digits of the real decide, not its binary tail
        {0.05L, 1, 0, "0.1"},
        {9.96L, 1, 0, "10.0"},
        {13.25L, 2, 0, "13.25"},
        {13.3L, 2, 0, "13.30"},
        {-0.5L, 2, 0, "-0.50"},
        {0.0004999L, 3, 0, "0.000"},
        {1e20L, 1, 0, "100000000000000000000.0"},
        {123456789.0125L, 3, 0, "123456789.013"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.expected) << c.expected;
}

}  // namespace
}  // namespace vorlix
