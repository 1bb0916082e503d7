// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/header_text.h"
#include "engine/interpolate.h"
#include "engine/recompute.h"
#include "engine/text.h"
#include "helpers.h"

namespace vorlix {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string ReadGolden(const std::string& name) {
    std::string text = ReadBytes(std::filesystem::path(GOLDEN_DIR) / name);
    std::replace(text.begin(), text.end(), '\n', '\r');  // kept with LF in the repository
    return text;
}

CorrectionTable Computed(const std::vector<std::string>& lines) {
    CorrectionTable t;
    EXPECT_EQ(test::Parse(t, lines), 0u);
    ComputeTables(t);
    return t;
}

std::vector<std::string> HeaderLines(const CorrectionTable& t) {
    const std::string text = BuildHeaderText(t, "<date>", "<time>");
    EXPECT_EQ(text.find('\n'), std::string::npos) << "lines end in a lone CR";
    EXPECT_EQ(text.back(), '\r');
    const auto views = SplitLines(text, FinalLineEnd::AddsNothing);
    return {views.begin(), views.end()};
}

TEST(BuildHeaderText, SampleTableByteForByte) {
    const auto t = Computed(test::SampleLines());
    EXPECT_EQ(BuildHeaderText(t, "<date>", "<time>"), ReadGolden("sample.h"));
    EXPECT_EQ(HeaderLines(t).size(), 71u);
}

// The window starts with kSampleTable, the scripts and the package read examples/sample.txt.
TEST(Examples, SampleFileHoldsTheStartUpTable) {
    const std::string file = ReadBytes(std::filesystem::path(EXAMPLES_DIR) / "sample.txt");
    EXPECT_EQ(file, JoinLines(kSampleTable, "\n") + "\n");
}

// Every example as a loaded file, through the whole recompute, against its header under
// golden/ (the example's name with ".h"): a change to any example's output shows in review.
TEST(Examples, EachGivesItsGoldenHeader) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const std::string text = ReadBytes(entry.path());
        const auto lines = SplitLines(text, FinalLineEnd::AddsEmptyLine);
        CorrectionTable t;
        const RecomputeResult result = Recompute(t, lines, "<date>", "<time>");
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(GOLDEN_DIR) / (name + ".h")));
        EXPECT_EQ(result.output, ReadGolden(name + ".h"));
        ++examples;
    }
    EXPECT_GE(examples, 8);
}

TEST(BuildHeaderText, DateLineTakesTheCallersTexts) {
    const auto t = Computed(test::SampleLines());
    const auto lines = SplitLines(BuildHeaderText(t, "22.12.2026", "01:34:12"), FinalLineEnd::AddsNothing);
    EXPECT_EQ(lines[1], "// Generated: Vorlix - 22.12.2026, 01:34:12.");
}

struct ShapeCase {
    const char* name;
    std::vector<std::string> lines;
    std::size_t lineCount;
    std::vector<std::pair<std::size_t, std::string>> expected;  // 1-based line number, text
};

TEST(BuildHeaderText, Shapes) {
    const std::string deg = "\xB0" "C";
    const ShapeCase cases[] = {
        {"75 degrees", {"-25;14.400;16.000", "50;13.400;13.800"}, 39 + 4 * 8,
         {{17, "#define ZERO_OFFSET 25"},
          {18, "#define DATA_NO 75"},
          {28, "  -14,-13,-13,-14,-13   //  46.. 55" + deg}}},
        {"one degree", {"20;13.600;13.800", "21;13.595;13.790"}, 39 + 4,
         {{5, "// Charger operating temperature range:  20..21" + deg + "."},
          {17, "#define ZERO_OFFSET -20"},
          {18, "#define DATA_NO  1"},
          {19, "#define VBASE_ON 13600U // @  20" + deg},
          {21, "   -5   //  21.. 30" + deg},
          {25, "  VBASE_ON=13600                                                //  20" + deg},
          {26, "  13595   //  21.. 30" + deg}}},
        {"eleven degrees", {"5;13.600;13.800", "16;13.590;13.790"}, 39 + 4 * 2,
         {{17, "#define ZERO_OFFSET -5"}, {22, "   -1   //  16.. 25" + deg}}},
        {"no switch-on voltage at the first point", {"-30;;16.200", "20;13.600", "50;13.400;13.800"}, 71,
         {{19, "#define VBASE_ON     0U // @ -30" + deg}}},
        {"a difference wider than int8_t", {"0;12", "1;14"}, 43,
         {{21, "  2000   //   1.. 10" + deg}}},
    };
    for (const auto& c : cases) {
        const auto lines = HeaderLines(Computed(c.lines));
        ASSERT_EQ(lines.size(), c.lineCount) << c.name;
        for (const auto& [number, text] : c.expected) EXPECT_EQ(lines[number - 1], text) << c.name << " line " << number;
    }
}

TEST(FormatDataRows, CommentColumns) {
    const auto t = Computed(test::SampleLines());
    const std::string differenceRows = FormatDataRows(t, t.DvOn, false);
    const std::string thresholdRows = FormatDataRows(t, t.VOnTable, true);
    const auto differences = SplitLines(differenceRows, FinalLineEnd::AddsNothing);
    const auto thresholds = SplitLines(thresholdRows, FinalLineEnd::AddsNothing);
    ASSERT_EQ(differences.size(), 8u);
    for (std::size_t row = 0; row < 8; ++row) {
        // The first row's two leading blanks come from the text before it.
        const std::size_t lead = row == 0 ? 2 : 0;
        EXPECT_EQ(differences[row].find("//") + lead, 44u) << row;
        EXPECT_EQ(thresholds[row].find("//") + lead, 64u) << row;
    }
}

// Without its header a recompute leaves the table, the outcome, the reason and the warnings it
// leaves with it; the header built from that table afterwards is the one it builds, and a table
// in error keeps its report.
TEST(Recompute, WithoutTheHeaderLeavesTheSameForTheHeaderBuiltLater) {
    const std::vector<std::vector<std::string>> tables = {
        {kSampleTable.begin(), kSampleTable.end()},
        {"-30;7.250;8.100", "50;6.700;6.900"},
        {"20;13", "30;999999"},                    // differences out of range: warnings
        {"-10;;", "10;14;13"},                     // a first point without a value, crossed curves
        {"20;13.5;14", "30;13.4", "25;13.45"},     // in error
        {"x"},
    };
    for (const auto& text : tables) {
        const auto lines = test::Views(text);
        CorrectionTable whole, later;
        const RecomputeResult expected = Recompute(whole, lines, "04.01.27", "12:00:00");
        SpanLines source(lines);
        RecomputeResult result = RecomputeWithoutHeader(later, source);
        EXPECT_EQ(result.errorLine, expected.errorLine) << text.front();
        EXPECT_EQ(result.reason, expected.reason) << text.front();
        EXPECT_EQ(WarningLines(result.warnings), WarningLines(expected.warnings)) << text.front();
        if (result.ok()) {
            EXPECT_TRUE(result.output.empty()) << text.front();
            result.output = BuildHeaderText(later, "04.01.27", "12:00:00");
        }
        EXPECT_EQ(result.output, expected.output) << text.front();
    }
}

TEST(Recompute, ErrorGivesTheReportAndTheReason) {
    CorrectionTable t;
    const std::vector<std::string> text = {"20;13.5;14", "30;13.4", "25;13.45"};
    const auto lines = test::Views(text);
    const auto result = Recompute(t, lines, "d", "t");
    EXPECT_EQ(result.errorLine, 3u);
    EXPECT_EQ(result.output, "[Error] in line: (3)");
    EXPECT_EQ(result.reason, "line 3: temperature not greater than the previous point");
    EXPECT_TRUE(result.warnings.empty());
}

// The reason in words names the lines the status line names, never a line the table lacks;
// the report keeps its number as it stands. A span too wide used to read "line 11" for a table
// of nine lines.
TEST(Recompute, TheReasonNamesLinesThatExist) {
    struct Case {
        std::vector<std::string> lines;
        const char* report;
        const char* reason;
    };
    const Case cases[] = {
        {{"-35;14.6;16.3", "-25;14.4;16.1", "-15;14.3;16.0", "-5;14.1;15.8", "5;14;15.6", "15;13.8;15.4", "25;13.6;15.2",
          "35;13.5;15", "50;13.3;14.8", ""},  // as a file with its final line end reads
         "[Error] in line: (11)", "lines 1 and 9: temperatures -35 and 50 span more than 80 degrees"},
        {{"20;13.5;14", "", "abc"}, "[Error] in line: (1)",
         "line 3: temperature is not a whole number; so the table has fewer than two points and the header names line 1"},
    };
    for (const Case& c : cases) {
        CorrectionTable t;
        const auto lines = test::Views(c.lines);
        const auto result = Recompute(t, lines, "d", "t");
        EXPECT_EQ(result.output, c.report);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.reason, result.outcome.Mark(result.errorLine).reason) << "the status line's words";
    }
}

TEST(Recompute, Warnings) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<WarningKind> kinds;
        std::string firstText;
    };
    const Case cases[] = {
        {"sample", test::SampleLines(), {}, ""},
        // Tables whose switch-on meets or passes switch-off get that warning last.
        {"steep", {"0;12;12", "1;14;12"}, {WarningKind::DifferenceOutOfRange, WarningKind::OnNotBelowOff},
         "switch-on difference at 1 \xB0" "C is 2000, outside int8_t (-128..127): the firmware reads -48"},
        {"16-bit base", {"0;70;13", "1;70;13"},
         {WarningKind::BaseCut, WarningKind::DifferenceOutOfRange, WarningKind::OnNotBelowOff},
         "switch-on base threshold 70000 mV does not fit 16 bits: VBASE_ON is written as 4464"},
        {"first point without switch-off", {"0;13", "1;13;13"},
         {WarningKind::FirstPointMissing, WarningKind::DifferenceOutOfRange, WarningKind::OnNotBelowOff},
         "the first point gives no switch-off voltage, so that curve starts at 0 V"},
        {"no switch-off at all", {"0;13", "10;13"}, {WarningKind::ColumnEmpty},
         "no point gives a switch-off voltage: its table is all zeros"},
        {"curves cross: the first degree and the count", {"0;13;14", "10;14;13"}, {WarningKind::OnNotBelowOff},
         "switch-on threshold is not below switch-off at 5 \xB0" "C and 5 more degrees: the charger would switch "
         "off before it switches on"},
        {"equal at one degree", {"0;13;14", "10;13;13"}, {WarningKind::OnNotBelowOff},
         "switch-on threshold is not below switch-off at 10 \xB0" "C: the charger would switch off before it "
         "switches on"},
        {"equal at the lowest point", {"-5;13.9;13.9", "5;13;14"}, {WarningKind::OnNotBelowOff},
         "switch-on threshold is not below switch-off at -5 \xB0" "C: the charger would switch off before it "
         "switches on"},
        // Before the first switch-off value the walk climbs from 0 V: not the charger's curve.
        {"switch-off given from 5 degrees on", {"0;13", "5;13;14", "10;13"},
         {WarningKind::FirstPointMissing, WarningKind::DifferenceOutOfRange, WarningKind::DifferenceOutOfRange,
          WarningKind::DifferenceOutOfRange, WarningKind::DifferenceOutOfRange, WarningKind::DifferenceOutOfRange},
         ""},
    };
    for (const auto& c : cases) {
        CorrectionTable t;
        const auto lines = test::Views(c.lines);
        const auto result = Recompute(t, lines, "d", "t");
        ASSERT_TRUE(result.ok()) << c.name;
        std::vector<WarningKind> kinds;
        for (const auto& w : result.warnings) kinds.push_back(w.kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        if (!c.firstText.empty()) {
            EXPECT_EQ(result.warnings[0].text, c.firstText) << c.name;
        }
    }
}

TEST(Recompute, WarningNamesTheDegreeAndTheWrappedValue) {
    CorrectionTable t;
    const std::vector<std::string> text = {"0;12;13", "1;12.137;13", "2;12.137;13"};
    const auto lines = test::Views(text);
    const auto result = Recompute(t, lines, "d", "t");
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].temperature, 1);
    EXPECT_EQ(result.warnings[0].value, 137);
    EXPECT_NE(result.warnings[0].text.find("the firmware reads -119"), std::string::npos);
}

// The list the user reads groups differences out of range over the runs of degrees they hold
// for: one line per kind, column, sign and run of neighbouring degrees.
TEST(WarningLines, GroupsRunsOfDifferences) {
    const std::string degrees = " \xB0" "C";
    const struct {
        const char* name;
        std::vector<std::string> table;
        std::vector<std::string> lines;  // each line's start
    } cases[] = {
        {"one degree keeps its own words", {"0;12;13", "1;12.137;13", "2;12.137;13"},
         {"switch-on difference at 1" + degrees + " is 137"}},
        {"a run, the farthest value", {"0;12;13", "1;12.137;13", "2;12.337;13", "3;12.337;13"},
         {"switch-on difference at 1..2" + degrees + ", up to 200: outside int8_t (-128..127) at each of these 2 degrees"}},
        {"a change of sign ends the run", {"0;12;13", "1;12.2;13", "2;12;13", "3;12;13"},
         {"switch-on difference at 1" + degrees + " is 200", "switch-on difference at 2" + degrees + " is -200"}},
        {"a degree between ends the run", {"0;12;13", "1;12.2;13", "2;12.2;13", "3;12.4;13"},
         {"switch-on difference at 1" + degrees + " is 200", "switch-on difference at 3" + degrees + " is 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionTable t;
        const auto lines = test::Views(c.table);
        const std::vector<std::string> shown = WarningLines(Recompute(t, lines, "d", "t").warnings);
        ASSERT_EQ(shown.size(), c.lines.size());
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind(c.lines[i], 0), 0u) << shown[i];
    }
}

// A table whose first point lacks its switch-off voltage: the 50 differences from 0 V up list as
// one line, not one for each degree.
TEST(WarningLines, ASteepColumnIsOneLine) {
    CorrectionTable t;
    const std::vector<std::string> text = {"0;14.1", "20;14.000", "25;13.600", "50;13.400;13.800"};
    const auto lines = test::Views(text);
    const RecomputeResult result = Recompute(t, lines, "d", "t");
    const std::vector<std::string> shown = WarningLines(result.warnings);
    ASSERT_GT(result.warnings.size(), 40u);
    ASSERT_LE(shown.size(), 4u);
    for (const std::string& line : shown) EXPECT_EQ(line.find(" is 2"), std::string::npos) << line;
    const auto run = std::find_if(shown.begin(), shown.end(),
                                  [](const std::string& line) { return line.rfind("switch-off difference at 1..50", 0) == 0; });
    EXPECT_NE(run, shown.end());
}

}  // namespace
}  // namespace vorlix
