// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two tables or headers degree by degree: the thresholds the firmware reads on either side,
// the union of the ranges, the lines of the degrees that differ and the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/recompute.h"
#include "engine/header_reader.h"
#include "helpers.h"

namespace vorlix {
namespace {

// Compares two sets of switch-on and switch-off thresholds, with one reading per whole degree. The
// sets are built by two routes that both end in FirmwareReading: from the table Recompute fills,
// or from the header text it writes, once ReadHeaderThresholds has parsed that text.
// CompareThresholds takes an old and a new set, and the parametrised suite checks the degrees,
// lines and summary it returns. The remaining tests cover the narrow arithmetic of the reading,
// the header parser, telling a header from a table, and the lookup of a single degree.
FirmwareThresholds Reading(const std::vector<std::string>& lines) {
    CorrectionTable table;
    const auto views = test::Views(lines);
    const auto result = Recompute(table, views, "", "");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return one. A failed Recompute is therefore reported, and the reading goes on with whatever
    // the table holds.
    EXPECT_TRUE(result.ok()) << result.reason;
    return FirmwareReading(table);
}

// Goes by way of the text: the filled table is dropped and the thresholds come from the written
// header. A figure lost or changed in writing or parsing would show as a difference from Reading
// of the same lines.
FirmwareThresholds HeaderReading(const std::vector<std::string>& lines) {
    CorrectionTable table;
    const auto views = test::Views(lines);
    const HeaderThresholds header = ReadHeaderThresholds(Recompute(table, views, "24.12.2026", "23:00:00").output);
    EXPECT_TRUE(header.ok) << header.reason;
    return FirmwareReading(header);
}

std::vector<std::string> Sample() { return test::SampleLines(); }

// Works on its own copy, so the caller's lines stay as they are. at() throws for an index beyond
// the end, where [] would be undefined.
std::vector<std::string> With(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    lines.at(at) = line;
    return lines;
}

struct Case {
    const char* name;
    FirmwareThresholds old, now;
    // degrees counts the union and leaves out gaps: 0..10 with 20..30 gives 22, without 11 to 19.
    // differing counts degrees, not thresholds: the point moved at 20 °C changes -29 to 24 °C, 54
    // degrees, since the readings at -30 and 25 °C stay.
    int degrees, differing;
    // A largest change needs a reading on both sides. Where the sets differ only in degrees that
    // one of them lacks, the summary stops after the count.
    std::string summary;
    std::vector<std::string> someLines;  // lines that must be among the differing ones
    std::string firstLine, lastLine;     // of the differing ones; empty when none differ
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CompareCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompareCases, GivesTheUnionTheLinesAndTheSummary) {
    const Case& c = GetParam();
    const Comparison result = CompareThresholds(c.old, c.now);
    EXPECT_EQ(static_cast<int>(result.degrees.size()), c.degrees);
    EXPECT_EQ(static_cast<int>(result.lines.size()), c.differing);
    EXPECT_EQ(result.summary, c.summary);
    // Strictly rising also rules out a degree listed twice, which overlapping ranges could
    // otherwise produce.
    for (std::size_t i = 1; i < result.degrees.size(); ++i)
        EXPECT_LT(result.degrees[i - 1].temperature, result.degrees[i].temperature) << "rising";
    for (const std::string& line : c.someLines)
        EXPECT_NE(std::find(result.lines.begin(), result.lines.end(), line), result.lines.end()) << line;
    // front() and back() of an empty vector are undefined, so cases without differences skip them.
    if (c.differing > 0) {
        EXPECT_EQ(result.lines.front(), c.firstLine);
        EXPECT_EQ(result.lines.back(), c.lastLine);
    }
}

// The sample's switch-on point at 20 °C raised by 50 mV: the stretch from -30 °C falls by 17
// instead of 18 per degree, the one after it from 13650 towards 13530.
const std::vector<std::string> kMoved = With(Sample(), 1, " 20;13.65");
// Five degrees more below, meeting the -30 °C point exactly.
const std::vector<std::string> kFifty = {"-30;14.500;16.200", "20;13.600;14.700"};
// The added stretch falls by 20 mV per degree in both columns: -33 °C lies two degrees above the
// new end and reads 14600 - 40 = 14560 mV and 16300 - 40 = 16260 mV. From -30 °C on both tables
// agree, so just -35 to -31 °C differ.
const std::vector<std::string> kWidenedBelow = {"-35;14.600;16.300", "-30;14.500;16.200", "20;13.600;14.700"};

// Each case name becomes part of a test name, so it must be unique and hold only letters, digits
// or underscores. The degree sign is the byte B0, and its literal ends before the C because a hex
// escape swallows all hex digits that follow, and C is one.
INSTANTIATE_TEST_SUITE_P(
    Engine, CompareCases,
    ::testing::Values(
        Case{"SameTable", Reading(Sample()), Reading(Sample()), 81, 0, "0 of 81 degrees differ", {}, "", ""},
        Case{"RangeWidenedBelow", Reading(kFifty), Reading(kWidenedBelow), 56, 5, "5 of 56 degrees differ",
             {"-33 \xB0" "C: on - -> 14560 mV, off - -> 16260 mV"},
             "-35 \xB0" "C: on - -> 14600 mV, off - -> 16300 mV",
             "-31 \xB0" "C: on - -> 14520 mV, off - -> 16220 mV"},
        Case{"RangeNarrowedBelow", Reading(kWidenedBelow), Reading(kFifty), 56, 5, "5 of 56 degrees differ", {},
             "-35 \xB0" "C: on 14600 -> - mV, off 16300 -> - mV",
             "-31 \xB0" "C: on 14520 -> - mV, off 16220 -> - mV"},
        Case{"RangesApart", Reading({"0;13.6;14", "10;13.5;13.9"}), Reading({"20;13.6;14", "30;13.5;13.9"}), 22, 22,
             "22 of 22 degrees differ", {}, "  0 \xB0" "C: on 13600 -> - mV, off 14000 -> - mV",
             " 30 \xB0" "C: on - -> 13500 mV, off - -> 13900 mV"},
        Case{"OnePointMoved", Reading(Sample()), Reading(kMoved), 81, 54,
             "54 of 81 degrees differ; largest change +50 mV (switch-on at 20 \xB0" "C)",
             {" 20 \xB0" "C: on 13600 -> 13650 mV (+50), off 14700 -> 14700 mV (+0)",
              " 19 \xB0" "C: on 13618 -> 13667 mV (+49), off 14730 -> 14730 mV (+0)"},
             "-29 \xB0" "C: on 14482 -> 14483 mV (+1), off 16170 -> 16170 mV (+0)",
             " 24 \xB0" "C: on 13544 -> 13554 mV (+10), off 14580 -> 14580 mV (+0)"},
        Case{"OnePointMovedBack", Reading(kMoved), Reading(Sample()), 81, 54,
             "54 of 81 degrees differ; largest change -50 mV (switch-on at 20 \xB0" "C)", {},
             "-29 \xB0" "C: on 14483 -> 14482 mV (-1), off 16170 -> 16170 mV (+0)",
             " 24 \xB0" "C: on 13554 -> 13544 mV (-10), off 14580 -> 14580 mV (+0)"},
        // The same scaled points give the same header, whatever battery the table is written for.
        Case{"CellAgainstBatteryOfTheSameHeader", Reading({"-30;2.500;2.700", "50;2.300;2.350"}),
             Reading({"-30;15.000;16.200", "50;13.800;14.100"}), 81, 0, "0 of 81 degrees differ", {}, "", ""},
        Case{"HeaderAgainstItsOwnTable", HeaderReading(Sample()), Reading(Sample()), 81, 0, "0 of 81 degrees differ",
             {}, "", ""},
        Case{"HeaderAgainstAMovedTable", HeaderReading(Sample()), Reading(kMoved), 81, 54,
             "54 of 81 degrees differ; largest change +50 mV (switch-on at 20 \xB0" "C)", {},
             "-29 \xB0" "C: on 14482 -> 14483 mV (+1), off 16170 -> 16170 mV (+0)",
             " 24 \xB0" "C: on 13544 -> 13554 mV (+10), off 14580 -> 14580 mV (+0)"},
        // Equal moves: the lower temperature first, then switch-on before switch-off.
        Case{"TieGoesToTheLowerTemperature", {.minTemp = -5, .on = {100, 100, 100}, .off = {200, 200, 200}},
             {.minTemp = -5, .on = {100, 100, 100}, .off = {200, 170, 230}}, 3, 2,
             "2 of 3 degrees differ; largest change -30 mV (switch-off at -4 \xB0" "C)", {},
             " -4 \xB0" "C: on 100 -> 100 mV (+0), off 200 -> 170 mV (-30)",
             " -3 \xB0" "C: on 100 -> 100 mV (+0), off 200 -> 230 mV (+30)"},
        Case{"TieGoesToSwitchOn", {.minTemp = 7, .on = {100, 100}, .off = {200, 200}},
             {.minTemp = 7, .on = {100, 130}, .off = {200, 170}}, 2, 1,
             "1 of 2 degrees differ; largest change +30 mV (switch-on at 8 \xB0" "C)", {},
             "  8 \xB0" "C: on 100 -> 130 mV (+30), off 200 -> 170 mV (-30)",
             "  8 \xB0" "C: on 100 -> 130 mV (+30), off 200 -> 170 mV (-30)"},
        Case{"LargerMoveOfSwitchOffWins", {.minTemp = 7, .on = {100, 100}, .off = {200, 200}},
             {.minTemp = 7, .on = {101, 130}, .off = {200, 169}}, 2, 2,
             "2 of 2 degrees differ; largest change -31 mV (switch-off at 8 \xB0" "C)", {},
             "  7 \xB0" "C: on 100 -> 101 mV (+1), off 200 -> 200 mV (+0)",
             "  8 \xB0" "C: on 100 -> 130 mV (+30), off 200 -> 169 mV (-31)"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The firmware adds each difference as the int8_t the array holds, in 16 bits: a difference
// the header writes as 2000 reads as -48.
TEST(FirmwareReading, TakesEachDifferenceAsTheInt8TheHeaderHolds) {
    // The step of 2000 mV is 7 x 256 + 208, and 208 as int8_t is -48, hence 12000 - 48 = 11952.
    // Recompute must still succeed on such a table, since Reading expects ok().
    const FirmwareThresholds steep = Reading({"0;12.000;13", "1;14.000;13"});
    EXPECT_EQ(steep.minTemp, 0);
    EXPECT_EQ(steep.MaxTemp(), 1);
    EXPECT_EQ(steep.on, (std::vector<std::int32_t>{12000, 11952}));
    EXPECT_EQ(steep.off, (std::vector<std::int32_t>{13000, 13000}));
    // A header that no table gives reads the same way.
    HeaderThresholds header;
    header.ok = true;
    header.minTemp = 20;
    // Must match the length of both difference lists. Two differences on top of a base give three
    // readings, for 20, 21 and 22 °C.
    header.dataNo = 2;
    // Close to the 16-bit limit so that the sum wraps: 65530 + 10 = 65540 reads as 4, and 4 - 56 =
    // -52 reads as 65484.
    header.baseOn = 65530;
    header.baseOff = 10;
    header.dvOn = {10, 200};
    // Wraps the other way first: 10 - 20 = -10 reads as 65526, then 65526 + 44 = 65570 reads as
    // 34.
    header.dvOff = {-20, 300};
    const FirmwareThresholds read = FirmwareReading(header);
    EXPECT_EQ(read.on, (std::vector<std::int32_t>{65530, 4, 65484})) << "16-bit sum; 200 is -56";
    EXPECT_EQ(read.off, (std::vector<std::int32_t>{10, 65526, 34})) << "300 is 44";
}

TEST(ReadHeaderThresholds, TakesAnyValidHeaderAndNamesTheLineOfABadOne) {
    CorrectionTable table;
    const auto lines = Sample();
    const auto views = test::Views(lines);
    std::string header = Recompute(table, views, "24.12.2026", "23:00:00").output;
    const HeaderThresholds read = ReadHeaderThresholds(header);
    ASSERT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(read.minTemp, -30);
    EXPECT_EQ(read.dataNo, 80);
    EXPECT_EQ(read.baseOn, 14500);
    EXPECT_EQ(read.baseOff, 16200);
    // ASSERT, because front() and back() below need a list that is not empty.
    ASSERT_EQ(read.dvOn.size(), 80u);
    EXPECT_EQ(read.dvOn.front(), -18);
    EXPECT_EQ(read.dvOff.back(), -30);

    const std::string row = "#define DATA_NO 80";
    // If the row were absent, find would return npos and replace would throw, so the test cannot
    // go on with an unchanged header. 81 is the first value above the limit.
    header.replace(header.find(row), row.size(), "#define DATA_NO 81");
    const HeaderThresholds bad = ReadHeaderThresholds(header);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.reason, "line 18: DATA_NO 81 is out of range (1 to 80)");
    EXPECT_FALSE(ReadHeaderThresholds("-30;14.5;16.2\n50;13.4;13.8\n").ok) << "a table is no header";
}

TEST(IsHeaderFile, ByItsNameOrItsFirstCharacter) {
    // The name alone settles it here, for the content is that of a table.
    EXPECT_TRUE(IsHeaderFile("usertcdata.h", "-30;14.5"));
    EXPECT_TRUE(IsHeaderFile("OLD.H", ""));
    EXPECT_TRUE(IsHeaderFile("-", "//____\r\n"));
    EXPECT_TRUE(IsHeaderFile("x.txt", " \r\n#define ZERO_OFFSET 30"));
    EXPECT_FALSE(IsHeaderFile("-", "-30;14.500;16.200\n"));
    // Blank lines and leading spaces are passed over, so the character that counts is the 2.
    EXPECT_FALSE(IsHeaderFile("table.txt", "\n\n 20;13.6"));
    // A bare h without a dot is no extension, and empty content gives no other hint.
    EXPECT_FALSE(IsHeaderFile("h", ""));
    // A UTF-8 byte-order mark before the banner: a header, as the same file named .h is.
    EXPECT_TRUE(IsHeaderFile("-", "\xEF\xBB\xBF//____\r\n"));
    // The byte-order mark itself decides nothing; what follows it does.
    EXPECT_FALSE(IsHeaderFile("-", "\xEF\xBB\xBF-30;14.500;16.200\n"));
}

TEST(Comparison, FindsEachDegreeOfTheUnion) {
    // At returns a pointer that is null for a degree in neither range, so the tests assert it
    // before they read through it. A degree in just one range leaves the other side's values
    // empty.
    const Comparison result = CompareThresholds(Reading({"0;13.6;14", "10;13.5;13.9"}), Reading({"20;13.6;14", "30;13.5;13.9"}));
    ASSERT_NE(result.At(0), nullptr);
    EXPECT_EQ(result.At(0)->oldOn, 13600);
    EXPECT_FALSE(result.At(0)->newOn.has_value());
    EXPECT_EQ(result.At(15), nullptr) << "between the ranges";
    EXPECT_EQ(result.At(31), nullptr);
    ASSERT_NE(result.At(30), nullptr);
    EXPECT_EQ(result.At(30)->newOff, 13900);
}

}  // namespace
}  // namespace vorlix
