// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presets from published battery figures, and coefficients given for the whole battery.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/draft.h"
#include "engine/recompute.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// Takes compensation rules written as key=value text through the engine's stages and checks what
// comes out: the parsed rule, the voltages it gives at a degree, the drafted table and the
// recomputed header's warnings. Tests that need a valid rule go through Parsed, which records a
// refusal together with the rule's text and still returns the rule, so the test runs on after that
// failure. Tests of refusals call ParseRule themselves, since there the reason is the expected
// result. No state is shared between the tests.
CompensationRule Parsed(const std::string& text) {
    CompensationRule rule;
    const std::string reason = ParseRule(text, rule);
    EXPECT_EQ(reason, "") << text;
    return rule;
}

// Millivolts of the whole battery at t, as the drafted table's interpolation gives them.
struct AtDegree {
    std::int32_t t;
    std::int64_t on, off;
};

TEST(Presets, EachDraftsATableWhoseHeaderHasNoWarningForEveryBattery) {
    // Without a minimum the loop below would pass on an empty list, having checked nothing.
    ASSERT_GE(Presets().size(), 4u);
    std::set<std::string_view> names;
    for (const Preset& preset : Presets()) {
        EXPECT_TRUE(names.insert(preset.name).second) << preset.name;
        EXPECT_EQ(preset.name.find(' '), std::string_view::npos) << preset.name;
        EXPECT_FALSE(preset.battery.empty() || preset.source.empty()) << preset.name;
        // Compares addresses, so the loop has to bind each preset by reference: a copy would never
        // be the entry that FindPreset returns.
        EXPECT_EQ(FindPreset(preset.name), &preset);
        // Its rule stands alone, every key given.
        CompensationRule own;
        ASSERT_EQ(ParseRule(preset.rule, own), "") << preset.name;
        // The empty suffix keeps the preset's own cell count; the other two override it, so that
        // the same figures are also drafted for 6 V and 2 V.
        for (const char* cells : {"", ",cells=3", ",cells=1"}) {
            const std::string text = "preset=" + std::string(preset.name) + cells;
            const DraftResult draft = DraftTable(Parsed(text));
            ASSERT_TRUE(draft.ok()) << text << ": " << draft.reason;
            CorrectionTable table;
            // A drafted table ends with a line end. AddsNothing keeps that from becoming an extra
            // empty line in what Recompute is given.
            const auto lines = SplitLines(draft.table, FinalLineEnd::AddsNothing);
            const RecomputeResult result = Recompute(table, lines, "d", "t");
            ASSERT_TRUE(result.ok()) << text;
            // The streamed message is evaluated only when the check fails, that is when there is a
            // warning, so front() is not called on an empty list.
            EXPECT_TRUE(result.warnings.empty()) << text << ": " << result.warnings.front().text;
        }
    }
    EXPECT_EQ(FindPreset("agm"), nullptr);
}

// The preset gives back its source's figures at the reference temperature, for 12 V.
TEST(Presets, GiveTheirSourcesFiguresAtTheReference) {
    const struct {
        const char* name;
        std::vector<AtDegree> degrees;
    } cases[] = {
        // 0.028 V per cell per 10 °F is 5.04 mV/°C a cell, 30.24 mV/°C for 12 V.
        {"flooded-deep-cycle", {{25, 13200, 14800}, {-20, 14561, 16161}, {45, 12595, 14195}}},
        {"gel", {{25, 13500, 14400}, {35, 13200, 14100}}},
        {"vrla-standby", {{20, 13650, 14400}, {40, 13290, 14040}}},
        // Held outside 5..40: the edge values.
        {"vrla-window", {{25, 13500, 14100}, {5, 13860, 14700}, {-20, 13860, 14700}, {40, 13230, 13650}, {50, 13230, 13650}}},
    };
    for (const auto& c : cases) {
        const CompensationRule rule = Parsed(std::string("preset=") + c.name);
        // The expected figures are for the whole battery and hold only for six cells.
        EXPECT_EQ(rule.cells, 6) << c.name;
        for (const AtDegree& at : c.degrees) {
            // Adding 500 before the division rounds microvolts to the nearest millivolt, which
            // works because the voltages are positive. For flooded-deep-cycle at -20, 45 degrees
            // below the reference, 13200000 + 45 * 30240 = 14560800 µV, which gives 14561.
            EXPECT_EQ((RuleMicrovolts(rule, true, at.t) + 500) / 1000, at.on) << c.name << " at " << at.t;
            EXPECT_EQ((RuleMicrovolts(rule, false, at.t) + 500) / 1000, at.off) << c.name << " at " << at.t;
        }
    }
}

TEST(Presets, KeysGivenOverrideThePresetsWhateverTheirPlace) {
    const CompensationRule gel = Parsed("preset=gel");
    // The preset stands between the keys on purpose: those before it must win just as those after
    // it do, so its values may not overwrite what was already read.
    const CompensationRule changed = Parsed("cells=3, range=0..40, preset=gel, off=2.45, hold=10..30");
    EXPECT_EQ(changed.cells, 3);
    EXPECT_EQ(changed.range.low, 0);
    EXPECT_EQ(changed.range.high, 40);
    // Volts per cell are held in whole microvolts: 2.45 becomes 2450000.
    EXPECT_EQ(changed.off.cellMicrovolts, 2450000);
    ASSERT_TRUE(changed.hold.has_value());
    EXPECT_EQ(changed.hold->low, 10);
    EXPECT_EQ(changed.on.cellMicrovolts, gel.on.cellMicrovolts);
    EXPECT_EQ(changed.on.microvoltsPerDegree, gel.on.microvoltsPerDegree);
    EXPECT_EQ(changed.reference, gel.reference);

    // A window the preset holds stays unless given anew.
    const CompensationRule window = Parsed("preset=vrla-window,range=0..45");
    ASSERT_TRUE(window.hold.has_value());
    EXPECT_EQ(window.hold->low, 5);
    EXPECT_EQ(window.hold->high, 40);

    // A whole-battery coefficient replaces the preset's per-cell one.
    const CompensationRule battery = Parsed("preset=gel,on-coef-battery=-24");
    EXPECT_TRUE(battery.on.perBattery);
    // The value stays that of the whole battery, in microvolts: -24 mV becomes -24000 and is not
    // divided by the six cells, which would give -4000. The flag belongs to one coefficient, so
    // the switch-off one remains per cell.
    EXPECT_EQ(battery.on.microvoltsPerDegree, -24000);
    EXPECT_FALSE(battery.off.perBattery);
}

// The reasons are compared word for word, so a change of wording or a new preset name in the list
// has to be made here too. A repeated key is refused even when both values are the same.
TEST(Presets, RefusedWithTheReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"preset=agm", "unknown preset \"agm\" (presets: flooded-deep-cycle, gel, vrla-standby, vrla-window)"},
        {"preset=gel,preset=gel", "\"preset\" is given twice"},
        {"preset=gel,cells=3,cells=6", "\"cells\" is given twice"},
        {"preset=gel,on-coef=-3,on-coef-battery=-18",
         "\"on-coef\" and \"on-coef-battery\" both give the switch-on coefficient: give one of them"},
    };
    for (const auto& c : cases) {
        CompensationRule rule;
        EXPECT_EQ(ParseRule(c.text, rule), c.reason) << c.text;
    }
}

TEST(BatteryCoefficients, DraftWhatThePerCellFormDrafts) {
    // Starts with a comma because it is appended to each case's own keys.
    const std::string rest = ",ref=25,on=2.25,off=2.42,range=-20..50,hold=0..40";
    const struct {
        std::string battery, cell;
    } cases[] = {
        {"cells=6,on-coef-battery=-18,off-coef=-5", "cells=6,on-coef=-3,off-coef=-5"},
        {"cells=6,on-coef-battery=-18,off-coef-battery=-30", "cells=6,on-coef=-3,off-coef=-5"},
        {"cells=3,off-coef-battery=-15,on-coef-battery=-9", "cells=3,on-coef=-3,off-coef=-5"},
        {"cells=1,on-coef-battery=-3.3,off-coef-battery=-5", "cells=1,on-coef=-3.3,off-coef=-5"},
    };
    // The battery form is the cell form times the cells: -18 for six cells and -9 for three are
    // both -3 a cell. The first case mixes the two forms in one rule.
    for (const auto& c : cases) {
        const DraftResult battery = DraftTable(Parsed(c.battery + rest));
        const DraftResult cell = DraftTable(Parsed(c.cell + rest));
        ASSERT_TRUE(battery.ok()) << c.battery << ": " << battery.reason;
        EXPECT_EQ(battery.table, cell.table) << c.battery;
    }
    // One that does not divide by the cells stays exact: -17 mV/°C over 70 degrees is 1.190 V.
    const DraftResult odd = DraftTable(Parsed("cells=6,ref=-20,on=2.25,on-coef-battery=-17,off=2.42,off-coef=-5,range=-20..50"));
    ASSERT_TRUE(odd.ok()) << odd.reason;
    EXPECT_EQ(odd.table, "-20;13.500;14.520\n 50;12.310;12.420\n");
}

TEST(BatteryCoefficients, BothFormsOfOneCoefficientAreRefused) {
    // Complete but for the two coefficients, so each case is refused for its coefficients alone.
    const std::string rule = "cells=6,ref=25,on=2.25,off=2.42,range=-20..50";
    const struct {
        std::string text, reason;
    } cases[] = {
        {rule + ",on-coef=-3,on-coef-battery=-18,off-coef=-5",
         "\"on-coef\" and \"on-coef-battery\" both give the switch-on coefficient: give one of them"},
        {rule + ",off-coef-battery=-30,on-coef=-3,off-coef=-5",
         "\"off-coef\" and \"off-coef-battery\" both give the switch-off coefficient: give one of them"},
        {rule + ",on-coef=-3", "missing \"off-coef\" (or \"off-coef-battery\")"},
        {rule + ",off-coef=-5", "missing \"on-coef\" (or \"on-coef-battery\")"},
        {rule + ",on-coef-battery=-18.0001,off-coef=-5",
         "\"on-coef-battery\" is not a coefficient in mV/\xB0" "C for the whole battery, at most 3 decimals: \"-18.0001\""},
    };
    // The conflict is found in whichever order the two keys come, and either form alone satisfies
    // the need for a coefficient. Three decimals of a millivolt are whole microvolts, the unit a
    // rule holds; -18.0001 would need a tenth of one.
    for (const auto& c : cases) {
        CompensationRule parsed;
        EXPECT_EQ(ParseRule(c.text, parsed), c.reason) << c.text;
    }
}

}  // namespace
}  // namespace vorlix
