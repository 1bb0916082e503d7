// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting a table from a temperature-compensation rule, and reading the rule's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/draft.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// Turns compensation rules into table text and checks that text in two ways: literally, and by
// sending it through SplitLines and Recompute as a table would go. Draft joins these steps and
// keeps their results together, so that a test can hold the recomputed thresholds against
// RuleMicrovolts, the exact value of the rule. Further tests pin the wording of each refusal, both
// when a rule cannot become a table and when ParseRule cannot read the rule's text. The last one
// runs the sample and the example tables through Recompute and looks at their warnings.
struct Drafted {
    DraftResult draft;
    CorrectionTable table;
    RecomputeResult result;
};

// Callers must look at draft.ok() first: after a refusal Recompute is not run, and table and
// result keep their initial state.
Drafted Draft(const CompensationRule& rule) {
    Drafted d;
    d.draft = DraftTable(rule);
    if (d.draft.ok()) {
        const auto lines = SplitLines(d.draft.table, FinalLineEnd::AddsEmptyLine);
        d.result = Recompute(d.table, lines, "d", "t");
    }
    return d;
}

// Leaves the reference temperature and the cell voltages at the defaults of CompensationRule: 25
// °C, 2.25 V for switch-on and 2.42 V for switch-off. The expected tables below are worked out
// from these.
CompensationRule Rule(int cells, std::int64_t onCoef, std::int64_t offCoef, TemperatureWindow range,
                      std::optional<TemperatureWindow> hold) {
    CompensationRule rule;
    rule.cells = cells;
    rule.on.microvoltsPerDegree = onCoef;
    rule.off.microvoltsPerDegree = offCoef;
    rule.range = range;
    rule.hold = hold;
    return rule;
}

// Every whole degree of the drafted table, through the parse and the walk, lies within
// (VoltFactor + 1) / 2 mV of the rule's exact value in the 12 V system. Why: each point's
// voltage is the rule's value rounded to the millivolt of the table, off by at most 0.5 mV,
// which VoltFactor scales to 0.5 x VoltFactor mV; between points the rule is straight, and so
// is the line through the rounded points, so that error holds on every degree in between;
// the walk then records that line rounded to a whole millivolt of the 12 V system, another
// 0.5 mV at most. With VoltFactor 1 that is 1 mV, with 2 it is 1.5 mV, with 6 it is 3.5 mV.
TEST(DraftTable, EveryDegreeWithinTheRoundingOfTheRule) {
    struct Coefficients {
        const char* name;
        std::int64_t on, off;  // microvolts per degree and cell
    };
    // The -3.3 mV entries matter most for the rounding: times 1, 3 or 6 cells they give 3.3, 9.9
    // or 19.8 mV per degree, so the points seldom fall on a whole millivolt. The other
    // coefficients give whole millivolts at every degree.
    const Coefficients coefficients[] = {
        {"flat", 0, 0},
        {"charge -3, float -5", -3000, -5000},
        {"both -5", -5000, -5000},
        {"both -3.3", -3300, -3300},
        {"-3.3 and -5", -3300, -5000},
        {"rising", 2000, 1000},
    };
    // Includes the widest span a table may have, 80 degrees, and the narrowest, one degree.
    const TemperatureWindow ranges[] = {{-20, 50}, {-30, 50}, {20, 21}, {-7, 13}};
    // The last window starts below three of the ranges and ends inside them, so one edge is cut
    // off. It misses 20..21 altogether, which is the one pairing that must be refused.
    const std::optional<TemperatureWindow> holds[] = {std::nullopt, TemperatureWindow{0, 40},
                                                      TemperatureWindow{-25, 10}};
    int drafted = 0;
    for (const int cells : {1, 3, 6})
        for (const Coefficients& c : coefficients)
            for (const TemperatureWindow& range : ranges)
                for (const auto& hold : holds) {
                    const CompensationRule rule = Rule(cells, c.on, c.off, range, hold);
                    const std::string name = std::string(c.name) + ", " + FormatInt(cells) + " cells, " +
                                             FormatInt(range.low) + ".." + FormatInt(range.high) +
                                             (hold ? ", hold " + FormatInt(hold->low) + ".." + FormatInt(hold->high)
                                                   : std::string());
                    const Drafted d = Draft(rule);
                    // Both comparisons are strict, so a window that touches the range at a single
                    // degree still counts as overlapping.
                    if (hold && (hold->high < range.low || hold->low > range.high)) {
                        EXPECT_FALSE(d.draft.ok()) << name;
                        continue;
                    }
                    // A failed ASSERT leaves the whole test, not just this combination, so the
                    // first broken draft ends the run and the name in the message tells which it
                    // was.
                    ASSERT_TRUE(d.draft.ok()) << name << ": " << d.draft.reason;
                    ++drafted;
                    ASSERT_TRUE(d.result.ok()) << name << ": " << d.result.reason;
                    // The operands after << are evaluated only when the check fails, that is, when
                    // there is a warning, so front() is not called on an empty list.
                    EXPECT_TRUE(d.result.warnings.empty()) << name << ": " << d.result.warnings.front().text;
                    const int factor = 6 / cells;
                    // The division is exact for 1, 3 and 6 cells and gives 6, 2 and 1. The scaling
                    // below relies on this factor, hence the ASSERT.
                    ASSERT_EQ(d.table.VoltFactor, factor) << name;
                    EXPECT_EQ(d.table.MinTemp, range.low) << name;
                    EXPECT_EQ(d.table.MaxTemp, range.high) << name;
                    // The two ends of the range are always points; each hold edge strictly inside
                    // adds one more.
                    EXPECT_GE(d.table.PointCount, 2) << name;
                    EXPECT_LE(d.table.PointCount, 4) << name;
                    // All comparisons are made in whole microvolts, so no floating-point error can
                    // blur the limit.
                    const std::int64_t bound = 500 * factor + 500;  // microvolts
                    for (std::int32_t t = range.low; t <= range.high; ++t) {
                        // The base is the reading at range.low, and entry 0 of the tables belongs
                        // to the degree after it. For -20..50, -20 gives k = -1 and takes the
                        // base, -19 gives 0 and 50 gives 69.
                        const int k = t - range.low - 1;
                        const std::int64_t on = k < 0 ? d.table.VBaseOn : d.table.VOnTable[k];
                        const std::int64_t off = k < 0 ? d.table.VBaseOff : d.table.VOffTable[k];
                        // RuleMicrovolts answers for the battery's own number of cells, so the
                        // factor brings it to the 12 V system of the recomputed table. At 25 °C
                        // three cells of 2.25 V give 6750000, and twice that is 13500000.
                        const std::int64_t exactOn = RuleMicrovolts(rule, true, t) * factor;
                        const std::int64_t exactOff = RuleMicrovolts(rule, false, t) * factor;
                        EXPECT_LE(std::llabs(on * 1000 - exactOn), bound) << name << " at " << t;
                        EXPECT_LE(std::llabs(off * 1000 - exactOff), bound) << name << " at " << t;
                    }
                }
    // Shows that the loops did not mostly run into refusals: 3 cell counts x 6 coefficient pairs x
    // 11 overlapping pairings of range and window give 198 drafts.
    EXPECT_GT(drafted, 150);
}

TEST(DraftTable, PointsAreTheEndsAndTheHoldEdgesInside) {
    struct Case {
        const char* name;
        CompensationRule rule;
        std::string table;
    };
    // Inside the window the rule follows the temperature, outside it the value at the nearer edge
    // holds. Switch-on at 0 °C is 2.25 + 25 x 0.003 = 2.325 V per cell, 13.950 V for six, and the
    // same at -20 °C; at 40 °C it is 2.205 V, or 13.230 V.
    CompensationRule example = Rule(6, -3000, -5000, {-20, 50}, TemperatureWindow{0, 40});
    CompensationRule cell = Rule(1, -3000, -5000, {15, 35}, std::nullopt);
    cell.on.cellMicrovolts = 2300000;
    cell.off.cellMicrovolts = 2450000;
    CompensationRule half = Rule(1, -3300, -3300, {20, 25}, std::nullopt);
    // The text is compared byte for byte, so the temperature padded to three characters, the three
    // decimals and the newline after the last row all count.
    const Case cases[] = {
        {"hold 0..40 in -20..50: four points, flat outside", example,
         "-20;13.950;15.270\n  0;13.950;15.270\n 40;13.230;14.070\n 50;13.230;14.070\n"},
        {"2.30 V/cell at 25 reads 2.33 at 15 and 2.27 at 35", cell, " 15;2.330;2.500\n 35;2.270;2.400\n"},
        {"an exact half millivolt rounds up: 2.2665 V", half, " 20;2.267;2.437\n 25;2.250;2.420\n"},
        {"hold window beyond both ends: two points", Rule(6, -3000, -5000, {-20, 50}, TemperatureWindow{-30, 60}),
         "-20;14.310;15.870\n 50;13.050;13.770\n"},
        {"hold edge on a range end counts once", Rule(3, -3000, -5000, {0, 40}, TemperatureWindow{0, 30}),
         "  0;6.975;7.635\n 30;6.705;7.185\n 40;6.705;7.185\n"},
    };
    for (const Case& c : cases) {
        const DraftResult draft = DraftTable(c.rule);
        // Comparing the reason with an empty text, rather than asking ok(), prints the refusal
        // when a case fails.
        EXPECT_EQ(draft.reason, "") << c.name;
        EXPECT_EQ(draft.table, c.table) << c.name;
    }
}

TEST(DraftTable, RefusesWithTheReason) {
    struct Case {
        const char* name;
        CompensationRule rule;
        std::string reason;
    };
    const CompensationRule base;  // 12 V, 25 degrees, 2.25 V -3 mV, 2.42 V -5 mV, -20..50
    // Changes a fresh copy of the base rule, so every refusal below comes from the one thing its
    // case alters.
    auto with = [&](auto change) {
        CompensationRule rule = base;
        change(rule);
        return rule;
    };
    // The voltages in the reasons are for the whole battery. In the crossing case switch-on at 35
    // °C is 2.40 - 0.03 = 2.37 V and switch-off 2.42 - 0.05 = 2.37 V per cell, six times which is
    // 14.220 V for both: equality is refused too.
    const Case cases[] = {
        {"four cells", with([](auto& r) { r.cells = 4; }),
         "a battery has 1, 3 or 6 cells (a 2 V cell, a 6 V or a 12 V battery), not 4"},
        {"span 81", with([](auto& r) { r.range = {-30, 51}; }), "the range spans 81 degrees; a table spans at most 80"},
        {"span 0", with([](auto& r) { r.range = {20, 20}; }),
         "the range's highest temperature (20 \xB0" "C) is not above its lowest (20 \xB0" "C)"},
        {"below -99", with([](auto& r) { r.range = {-100, -30}; }),
         "the table's temperatures run from -99 to 999 \xB0" "C"},
        {"too many volts", with([](auto& r) { r.on.cellMicrovolts = 17000000; r.off.cellMicrovolts = 18000000; }),
         "the switch-on threshold at -20 \xB0" "C, 102.810 V, does not fit the table's six characters (at most "
         "99.999 V)"},
        {"at or below 0 V", with([](auto& r) { r.on.cellMicrovolts = 50000; }),
         "the switch-on threshold at 50 \xB0" "C is at or below 0 V (-0.150 V)"},
        {"hold inverted", with([](auto& r) { r.hold = TemperatureWindow{40, 0}; }),
         "the hold window 40..0 is inverted: its low edge lies above its high edge"},
        {"hold outside", with([](auto& r) { r.hold = TemperatureWindow{60, 70}; }),
         "the hold window 60..70 lies outside the range -20..50"},
        {"curves cross at 35 degrees", with([](auto& r) { r.on.cellMicrovolts = 2400000; }),
         "switch-on (14.220 V) is not below switch-off (14.220 V) at 35 \xB0" "C: the charger would switch off before "
         "it switches on"},
        {"a 12 V rule below 12 V", with([](auto& r) {
             // The first figure is the cell voltage, the second the coefficient, so both curves
             // are flat. The table's highest voltage decides which battery it is read as, and 6 x
             // 1.95 = 11.700 V falls on the 6 V side.
             r.on = {1900000, 0};
             r.off = {1950000, 0};
         }),
         "the highest voltage, 11.700 V, is below 12 V: the table would be read as a 6 V battery, not as a 12 V "
         "battery"},
        {"a 6 V rule reaching 12 V", with([](auto& r) {
             // Three cells of 4.2 V make 12.600 V, which crosses the same limit from below.
             r.cells = 3;
             r.off = {4200000, 0};
         }),
         "the highest voltage, 12.600 V, is 12 V or more: the table would be read as a 12 V battery, not as a 6 V "
         "battery"},
        {"a 2 V cell reaching 6 V", with([](auto& r) {
             r.cells = 1;
             r.off = {6500000, 0};
         }),
         "the highest voltage, 6.500 V, is 6 V or more: the table would be read as a 6 V battery, not as a 2 V cell"},
        {"a step beyond int8_t", with([](auto& r) { r.on.microvoltsPerDegree = r.off.microvoltsPerDegree = -25000; }),
         "the drafted table would warn: switch-on difference at -19 \xB0" "C is -150, outside int8_t (-128..127): the "
         "firmware reads 106"},
        {"a base beyond 16 bits", with([](auto& r) {
             // 66.000 V still fits the six characters of a table, so this rule passes the voltage
             // limit and is refused through the warning of the recomputed draft: 66000 - 65536 =
             // 464.
             r.on = {11000000, 0};
             r.off = {12000000, 0};
         }),
         "the drafted table would warn: switch-on base threshold 66000 mV does not fit 16 bits: VBASE_ON is written as "
         "464"},
    };
    for (const Case& c : cases) {
        const DraftResult draft = DraftTable(c.rule);
        EXPECT_EQ(draft.reason, c.reason) << c.name;
        // A refusal hands back no partial table along with the reason.
        EXPECT_EQ(draft.table, "") << c.name;
    }
}

TEST(ParseRule, ReadsEveryKey) {
    CompensationRule rule;
    // The blank after a comma is accepted. Decimals are turned into whole microvolts: 2.275 V
    // becomes 2275000 and -3.3 mV becomes -3300.
    EXPECT_EQ(ParseRule("cells=3, ref=20,on=2.275,on-coef=-3.3,off=2.45,off-coef=-5,range=-10..45,hold=0..40", rule),
              "");
    EXPECT_EQ(rule.cells, 3);
    EXPECT_EQ(rule.reference, 20);
    EXPECT_EQ(rule.on.cellMicrovolts, 2275000);
    EXPECT_EQ(rule.on.microvoltsPerDegree, -3300);
    EXPECT_EQ(rule.off.cellMicrovolts, 2450000);
    EXPECT_EQ(rule.off.microvoltsPerDegree, -5000);
    EXPECT_EQ(rule.range.low, -10);
    EXPECT_EQ(rule.range.high, 45);
    ASSERT_TRUE(rule.hold.has_value());
    EXPECT_EQ(rule.hold->low, 0);
    EXPECT_EQ(rule.hold->high, 40);

    // Reads into the rule that still holds the window from the text above, so a parser that set
    // only the keys it found would leave that window standing. The keys also come in another
    // order, with a plus sign and without a leading zero.
    EXPECT_EQ(ParseRule("range=-20..50,off-coef=-5,off=2.42,on-coef=+1.5,on=.5,ref=25,cells=6", rule), "");
    EXPECT_FALSE(rule.hold.has_value()) << "a hold window is only there when given";
    EXPECT_EQ(rule.on.cellMicrovolts, 500000);
    EXPECT_EQ(rule.on.microvoltsPerDegree, 1500);
}

TEST(ParseRule, RefusesWithTheReason) {
    // Complete and valid by itself, so whatever is appended is the sole cause of the refusal.
    const std::string full = "cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50";
    // Some texts have two faults, and the reason shows which is named: a figure both too large and
    // too finely divided is called too large, but one with a stray letter is called no voltage,
    // whatever its size. A decimal comma, as in 2,25, ends the entry and leaves 25 as one without
    // a key.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5", "missing \"range\""},
        {full + ",volts=12", "unknown key \"volts\" (keys: cells, ref, on, on-coef, on-coef-battery, off, off-coef, off-coef-battery, "
         "range, hold, preset)"},
        {full + ",cells=3", "\"cells\" is given twice"},
        {full + ",hold", "expected key=value, found \"hold\""},
        {full + ",", "expected key=value, found \"\""},
        {"on=2,25", "expected key=value, found \"25\""},
        {"cells=6,ref=25,on=2.2500001,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"on\" is not a voltage per cell in volts, at most 6 decimals: \"2.2500001\""},
        {"cells=6,ref=25,on=2.25,on-coef=-3.0001,off=2.42,off-coef=-5,range=-20..50",
         "\"on-coef\" is not a coefficient in mV/\xB0" "C per cell, at most 3 decimals: \"-3.0001\""},
        {"cells=6,ref=25.5,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"ref\" is not a whole number of degrees: \"25.5\""},
        {"cells=six,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"cells\" is not a number of cells: \"six\""},
        // Sound figures, only too large: no word of decimals or of numbers.
        {"cells=6,ref=25,on=2250000,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"on\" is too large for any battery: \"2250000\""},
        {"cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-50000000,range=-20..50",
         "\"off-coef\" is too large for any battery: \"-50000000\""},
        {"cells=60000000000,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"cells\" is too large for any battery: \"60000000000\""},
        {"cells=6,ref=25,on=2250000.1234567,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"on\" is too large for any battery: \"2250000.1234567\""},
        {"cells=6,ref=25,on=99999999999x,on-coef=-3,off=2.42,off-coef=-5,range=-20..50",
         "\"on\" is not a voltage per cell in volts, at most 6 decimals: \"99999999999x\""},
        {full + ",hold=0-40", "\"hold\" is not LOW..HIGH in whole degrees: \"0-40\""},
        {"cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..", 
         "\"range\" is not LOW..HIGH in whole degrees: \"-20..\""},
    };
    for (const auto& c : cases) {
        CompensationRule rule;
        // Differs from the default and from the cell counts in the texts, so a parser that stored
        // values before it had checked the whole text would be noticed.
        rule.cells = 1;
        EXPECT_EQ(ParseRule(c.text, rule), c.reason) << c.text;
        EXPECT_EQ(rule.cells, 1) << "a refused rule leaves the caller's alone: " << c.text;
    }
    // Trailing zeros beyond the unit change nothing.
    CompensationRule rule;
    // The seventh decimal is allowed here because it is zero, whereas 2.2500001 above is refused.
    EXPECT_EQ(ParseRule("cells=6,ref=25,on=2.2500000,on-coef=-3.0000,off=2.42,off-coef=-5,range=-20..50", rule), "");
    EXPECT_EQ(rule.on.cellMicrovolts, 2250000);
}

// The tables a user starts from keep switch-on below switch-off everywhere: the warning that
// says otherwise never fires on them.
TEST(Recompute, ExamplesKeepSwitchOnBelowSwitchOff) {
    std::vector<std::string> texts = {JoinLines(kSampleTable, "\n")};
    // directory_iterator does not go into subfolders, so the table in the firmware folder is added
    // by hand.
    std::vector<std::filesystem::path> paths = {std::filesystem::path(EXAMPLES_DIR) / "firmware" / "table.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".txt") paths.push_back(entry.path());
    }
    for (const auto& path : paths) {
        // Binary mode keeps the line ends as they are in the file, so SplitLines sees the same
        // bytes on every platform.
        std::ifstream file(path, std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Two texts are there whatever the folder holds, so this asks for at least eight tables found
    // beside them; a wrong path cannot pass unnoticed.
    ASSERT_GT(texts.size(), 9u);
    for (const std::string& text : texts) {
        CorrectionTable table;
        const auto lines = SplitLines(text, FinalLineEnd::AddsEmptyLine);
        const RecomputeResult result = Recompute(table, lines, "d", "t");
        ASSERT_TRUE(result.ok()) << text;
        // Warnings of other kinds are allowed in the examples.
        for (const Warning& warning : result.warnings)
            EXPECT_NE(warning.kind, WarningKind::OnNotBelowOff) << text << warning.text;
    }
}

}  // namespace
}  // namespace vorlix
