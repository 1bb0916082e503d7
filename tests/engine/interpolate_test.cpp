// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpolate.h"
#include "helpers.h"
#include "known_tables.h"

namespace vorlix {
namespace {

CorrectionTable Computed(const std::vector<std::string>& lines) {
    CorrectionTable t;
    EXPECT_EQ(test::Parse(t, lines), 0u);
    ComputeTables(t);
    return t;
}

std::vector<std::int32_t> Entries(const std::int32_t (&table)[kTableEntries], int count) {
    return {table, table + count};
}

TEST(ComputeTables, SampleTable) {
    const auto t = Computed(test::KnownLines("sample"));
    EXPECT_EQ(t.VBaseOn, 14500);
    EXPECT_EQ(t.VBaseOff, 16200);
    EXPECT_EQ(t.VOnTable[0], 14482);
    EXPECT_EQ(t.VOnTable[49], 13600);
    EXPECT_EQ(t.VOnTable[54], 13530);
    EXPECT_EQ(t.VOnTable[79], 13400);
    std::vector<std::int32_t> dvOn(50, -18);
    for (int step : {-14, -10, -7, -5, -3, -1}) dvOn.insert(dvOn.end(), 5, step);
    EXPECT_EQ(Entries(t.DvOn, 80), dvOn);
    for (int k = 0; k < 80; ++k) {
        EXPECT_EQ(t.VOffTable[k], 16170 - 30 * k) << k;
        EXPECT_EQ(t.DvOff[k], -30) << k;
    }
}

TEST(ComputeTables, Segments) {
    for (const auto& c : test::KnownTables()) {
        if (c.on.empty()) continue;
        const auto t = Computed(c.lines);
        EXPECT_EQ(Entries(t.VOnTable, t.DataNo), c.on) << c.name;
        EXPECT_EQ(Entries(t.DvOn, t.DataNo), c.dvOn) << c.name;
    }
}

TEST(ComputeTables, FactorTwo) {
    const auto t = Computed(test::KnownLines("factor two"));
    EXPECT_EQ(t.VoltFactor, 2);
    EXPECT_EQ(t.VBaseOn, 14500);
    EXPECT_EQ(t.VBaseOff, 16200);
    EXPECT_EQ(Entries(t.VOnTable, 4), (std::vector<std::int32_t>{14486, 14472, 14459, 14445}));
    EXPECT_EQ(Entries(t.DvOn, 4), (std::vector<std::int32_t>{-14, -14, -13, -14}));
    EXPECT_EQ(t.VOnTable[79], 13400);
    EXPECT_EQ(t.VOffTable[0], 16170);
    EXPECT_EQ(t.VOffTable[1], 16140);
    EXPECT_EQ(t.VOffTable[79], 13800);
}

TEST(ComputeTables, MissingLastValueIsFilled) {
    const auto t = Computed(test::KnownLines("missing last switch-off"));
    EXPECT_EQ(t.VOff[1], 16200);
    for (int k = 0; k < 80; ++k) {
        EXPECT_EQ(t.VOffTable[k], 16200) << k;
        EXPECT_EQ(t.DvOff[k], 0) << k;
    }
}

TEST(ComputeTables, MissingFirstValueStartsFromZero) {
    const auto t = Computed(test::KnownLines("missing first switch-on"));
    EXPECT_EQ(t.VBaseOn, 0);
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(t.DvOn[k], 272) << k;
        EXPECT_EQ(t.VOnTable[k], 272 * (k + 1)) << k;
    }
}

TEST(ComputeTables, BaseCutToSixteenBits) {
    const auto t = Computed(test::KnownLines("base above 16 bits"));
    EXPECT_EQ(t.VBaseOn, 4464);
    EXPECT_EQ(t.VOnTable[0], 70000) << "the table continues from the full value";
    EXPECT_EQ(t.DvOn[0], 70000 - 4464);
}

TEST(ComputeTables, EmptyColumnIsZeroNotWhatAnEarlierTableLeft) {
    CorrectionTable t = Computed(test::KnownLines("sample"));
    ASSERT_EQ(test::Parse(t, test::KnownLines("no switch-off at all")), 0u);
    ComputeTables(t);
    EXPECT_EQ(t.VBaseOff, 0);
    for (int k = 0; k < 80; ++k) {
        EXPECT_EQ(t.VOffTable[k], 0) << k;
        EXPECT_EQ(t.DvOff[k], 0) << k;
    }
    ASSERT_EQ(test::Parse(t, test::KnownLines("temperatures only")), 0u);
    ComputeTables(t);
    EXPECT_EQ(Entries(t.DvOn, 10), std::vector<std::int32_t>(10, 0));
}

TEST(ComputeTables, SpansFillExactlyTheirEntries) {
    CorrectionTable t;
    std::fill(std::begin(t.VOnTable), std::end(t.VOnTable), -1);
    ASSERT_EQ(test::Parse(t, test::KnownLines("widest span")), 0u);
    ComputeTables(t);
    for (int k = 0; k < 80; ++k) EXPECT_NE(t.VOnTable[k], -1) << k;
    EXPECT_EQ(t.VOnTable[80], -1) << "entry 80 is never written";
    ASSERT_EQ(test::Parse(t, test::KnownLines("one degree, falling a volt")), 0u);
    ComputeTables(t);
    EXPECT_EQ(t.VOnTable[0], 13000);
}

}  // namespace
}  // namespace vorlix
