// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine computes the value at each whole degree in closed form; this keeps it identical to
// the literal line walk, step for step, on tables generated from a fixed seed, on the slopes at
// the walk's boundaries and on every rounding case the other tests know.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/interpolate.h"
#include "generate.h"
#include "helpers.h"
#include "known_tables.h"

namespace vorlix {
namespace {

// The walk exactly as written down: one iteration per step, no shortcuts. It starts from the
// points as the engine's preamble leaves them (a missing last value taken from the point before
// it, which the interpolation tests pin down), so that only the walk itself is compared here.
void LiteralWalk(const CorrectionTable& t, std::int32_t base, const std::int32_t (&values)[kMaxPoints],
                 std::int32_t (&out)[kTableEntries]) {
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

// Both ways on the same table; the closed form must give every entry the walk gives.
void ExpectLiteral(const CorrectionTable& table, const std::string& name) {
    CorrectionTable fast = table;
    ComputeTables(fast);
    CorrectionTable slow = table;
    LiteralWalk(slow, fast.VBaseOn, fast.VOn, slow.VOnTable);
    LiteralWalk(slow, fast.VBaseOff, fast.VOff, slow.VOffTable);
    for (int k = 0; k < kTableEntries; ++k) {
        ASSERT_EQ(fast.VOnTable[k], slow.VOnTable[k]) << name << " entry " << k;
        ASSERT_EQ(fast.VOffTable[k], slow.VOffTable[k]) << name << " entry " << k;
    }
}

TEST(Walk, ClosedFormGivesExactlyTheLiteralWalk) {
    std::mt19937 random(20261222);
    for (int n = 0; n < 3000; ++n) {
        ExpectLiteral(Generate(random), "table " + std::to_string(n));
        if (HasFatalFailure()) return;
    }
}

// Rises of a whole number of units per sub-step and half-way between, where the walk turns
// from temperature-major to voltage-major (2 ax = 2 ay) and where the error term starts at 0
// or negative (ay = 2 ax), over one degree and over several, upwards and downwards.
TEST(Walk, ClosedFormAtTheSlopeBoundaries) {
    for (int degrees : {1, 2, 3, 7, 80}) {
        const std::int64_t ax = 250 * degrees;
        for (std::int64_t rise : {ax - 1, ax, ax + 1, 2 * ax - 1, 2 * ax, 2 * ax + 1, ax / 2, ax / 2 + 1,
                                  3 * ax, 60 * ax + 7, std::int64_t{1}, std::int64_t{0}}) {
            for (int sign : {1, -1}) {
                CorrectionTable t;
                t.PointCount = 3;
                t.Temps[0] = -99;
                t.Temps[1] = -99 + degrees / 2;
                t.Temps[2] = -99 + degrees;
                if (t.Temps[1] == t.Temps[0]) t.PointCount = 2, t.Temps[1] = t.Temps[2];
                const std::int64_t start = 2000000;
                t.VOn[0] = t.VOff[0] = static_cast<std::int32_t>(start);
                t.VOn[1] = static_cast<std::int32_t>(start + sign * rise);
                t.VOff[1] = static_cast<std::int32_t>(start - sign * rise);
                t.VOn[2] = static_cast<std::int32_t>(start + sign * rise / 3);
                t.VOff[2] = static_cast<std::int32_t>(start + sign * 2 * rise);
                t.MinTemp = t.Temps[0];
                t.MaxTemp = t.Temps[t.PointCount - 1];
                t.DataNo = degrees;
                t.IndexBias = -t.MinTemp - 1;
                t.VoltFactor = 1;
                ExpectLiteral(t, "degrees " + std::to_string(degrees) + " rise " + std::to_string(sign * rise));
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The tables whose rounding the engine's other tests pin down, through the parser.
TEST(Walk, ClosedFormOnTheKnownRoundingCases) {
    for (const auto& known : test::KnownTables()) {
        CorrectionTable t;
        ASSERT_EQ(test::Parse(t, known.lines), 0u) << known.name;
        ExpectLiteral(t, std::string(known.name));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace vorlix
