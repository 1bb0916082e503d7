// The engine walks voltage-major segments in jumps; this keeps it step for step identical to
// the literal line walk, on tables generated from a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/interpolate.h"
#include "generate.h"

namespace vorlix {
namespace {

// The walk exactly as written down: one iteration per step, no shortcuts.
void LiteralInterpolate(CorrectionTable& t, std::int32_t base, std::int32_t (&values)[kMaxPoints],
                        std::int32_t (&out)[kTableEntries]) {
    const int last = t.PointCount - 1;
    if (values[last] == 0) {
        for (int i = last - 1; i >= 0; --i) {
            if (values[i] != 0) {
                values[last] = values[i];
                break;
            }
        }
    }
    if (values[last] == 0) {
        std::fill_n(out, t.DataNo, 0);
        return;
    }
    std::int64_t p = std::int64_t{t.Temps[0]} * 250, v = base;
    for (int i = 0; i < t.PointCount; ++i) {
        const std::int64_t c = std::int64_t{t.Temps[i]} * 250;
        const std::int64_t r = std::int64_t{values[i]} * t.VoltFactor;
        if (r <= 0) continue;
        const std::int64_t dx = c - p, dy = r - v;
        const std::int64_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
        const std::int64_t ax = dx >= 0 ? dx : -dx, ay = dy >= 0 ? dy : -dy;
        auto record = [&] {
            if (p % 250 == 0 && p / 250 + t.IndexBias >= 0) out[p / 250 + t.IndexBias] = static_cast<std::int32_t>(v);
        };
        if (2 * ax > 2 * ay) {
            std::int64_t e = 2 * ay - ax;
            while (p != c) {
                if (e >= 0) { v += sy; e -= 2 * ax; }
                p += sx;
                e += 2 * ay;
                record();
            }
        } else {
            std::int64_t e = 2 * ax - ay;
            while (v != r) {
                if (e >= 0) { p += sx; e -= 2 * ay; }
                v += sy;
                e += 2 * ax;
                record();
            }
        }
        EXPECT_EQ(p, c);
        EXPECT_EQ(v, r);
    }
}

TEST(Walk, JumpsGiveExactlyTheLiteralWalk) {
    std::mt19937 random(20261222);
    for (int n = 0; n < 3000; ++n) {
        CorrectionTable fast = Generate(random);
        CorrectionTable slow = fast;
        ComputeTables(fast);
        slow.VBaseOn = static_cast<std::uint16_t>(std::int64_t{slow.VOn[0]} * slow.VoltFactor);
        LiteralInterpolate(slow, slow.VBaseOn, slow.VOn, slow.VOnTable);
        slow.VBaseOff = static_cast<std::uint16_t>(std::int64_t{slow.VOff[0]} * slow.VoltFactor);
        LiteralInterpolate(slow, slow.VBaseOff, slow.VOff, slow.VOffTable);
        BuildDeltaTables(slow, slow.VBaseOn, slow.VBaseOff);
        for (int k = 0; k < kTableEntries; ++k) {
            ASSERT_EQ(fast.VOnTable[k], slow.VOnTable[k]) << "table " << n << " entry " << k;
            ASSERT_EQ(fast.VOffTable[k], slow.VOffTable[k]) << "table " << n << " entry " << k;
            ASSERT_EQ(fast.DvOn[k], slow.DvOn[k]) << "table " << n << " entry " << k;
            ASSERT_EQ(fast.DvOff[k], slow.DvOff[k]) << "table " << n << " entry " << k;
        }
        ASSERT_EQ(fast.VOn[fast.PointCount - 1], slow.VOn[slow.PointCount - 1]) << n;
        ASSERT_EQ(fast.VOff[fast.PointCount - 1], slow.VOff[slow.PointCount - 1]) << n;
    }
}

TEST(Walk, TemperatureMajorRoundsHalvesTowardsTheEnd) {
    // s + sy * floor(|r - s| * k / n + 1/2) for every degree of a gentle segment.
    std::mt19937 random(7);
    for (int n = 0; n < 200; ++n) {
        CorrectionTable t;
        const int length = std::uniform_int_distribution<int>(1, 80)(random);
        const int start = std::uniform_int_distribution<int>(13000, 14000)(random);
        const int end = start + std::uniform_int_distribution<int>(-249 * length, 249 * length)(random);
        t.PointCount = 2;
        t.Temps[0] = 0;
        t.Temps[1] = length;
        t.VOn[0] = start;
        t.VOn[1] = std::max(end, 1);
        t.DataNo = length;
        t.IndexBias = -1;
        t.VoltFactor = 1;
        InterpolateTable(t, start, t.VOn, t.VOnTable);
        const std::int64_t rise = std::int64_t{t.VOn[1]} - start;
        const std::int64_t sign = rise >= 0 ? 1 : -1, size = rise * sign;
        for (int k = 1; k <= length; ++k) {
            const std::int64_t expected = start + sign * ((2 * size * k + length) / (2 * length));
            ASSERT_EQ(t.VOnTable[k - 1], expected) << "length " << length << " k " << k;
        }
    }
}

}  // namespace
}  // namespace vorlix
