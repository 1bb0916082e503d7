// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A header whose table was lost: the table recovered from it must build the same header, with
// no more points than the table the header came from; a header no table gives says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/header_text.h"
#include "engine/interpolate.h"
#include "engine/recompute.h"
#include "engine/recover.h"
#include "engine/text.h"
#include "engine/voltage_text.h"
#include "generate.h"
#include "helpers.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

struct Built {
    std::string header;
    int points = 0;
};

Built Build(const std::vector<std::string>& lines, std::string_view date = "22.12.2026", std::string_view time = "06:00:00") {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    CorrectionTable table;
    const auto result = Recompute(table, views, date, time);
    EXPECT_TRUE(result.ok()) << result.reason;
    return {result.output, table.PointCount};
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (const auto line : SplitLines(text, FinalLineEnd::AddsEmptyLine)) lines.emplace_back(line);
    return lines;
}

// A generated table written as a user would type it; a voltage no text of six characters
// holds is taken to whole volts.
std::vector<std::string> TableText(const CorrectionTable& t) {
    auto field = [](std::int32_t millivolts) -> std::string {
        if (millivolts == 0) return "";
        if (auto text = VoltageText(millivolts)) return *text;
        return *VoltageText((millivolts + 500) / 1000 * 1000);
    };
    std::vector<std::string> lines;
    for (int i = 0; i < t.PointCount; ++i) {
        lines.push_back(FormatInt(t.Temps[i]) + ";" + field(t.VOn[i]) + ";" + field(t.VOff[i]));
    }
    return lines;
}

struct Tally {
    int tables = 0, before = 0, after = 0, fewer = 0;
};

// table -> header -> recovered table -> header again, which must equal the first but for its date.
void RoundTrip(const std::vector<std::string>& lines, const std::string& name, Tally& tally) {
    const Built first = Build(lines);
    const RecoveredTable recovered = RecoverTable(first.header);
    ASSERT_TRUE(recovered.ok) << name << ": " << recovered.reason << "\n" << JoinLines(lines, "\n");
    const Built again = Build(recovered.lines, "01/01/70", "00:00:00");
    const auto difference = CompareHeaders(first.header, again.header);
    ASSERT_FALSE(difference.has_value()) << name << ": line " << difference->line << "\n" << recovered.Text();
    ASSERT_LE(again.points, first.points) << name << "\n" << JoinLines(lines, "\n") << "\nrecovered:\n" << recovered.Text();
    ++tally.tables;
    tally.before += first.points;
    tally.after += again.points;
    tally.fewer += again.points < first.points;
}

void Report(const char* what, const Tally& tally) {
    std::cout << what << ": " << tally.tables << " tables, " << tally.before << " points before, " << tally.after
              << " after; " << tally.fewer << " tables with fewer points\n";
}

TEST(Recover, EveryExampleComesBack) {
    Tally tally;
    for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        RoundTrip(Lines(bytes.str()), entry.path().filename().string(), tally);
    }
    EXPECT_GE(tally.tables, 8);
    Report("examples", tally);
}

// The example headers as a firmware's repository keeps them (LF line ends, a placeholder date).
TEST(Recover, EveryExampleHeaderGivesItsTableBack) {
    int headers = 0;
    for (const auto& entry : fs::directory_iterator(GOLDEN_DIR)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const RecoveredTable recovered = RecoverTable(bytes.str());
        ASSERT_TRUE(recovered.ok) << entry.path() << ": " << recovered.reason;
        EXPECT_FALSE(CompareHeaders(Build(recovered.lines).header, bytes.str()).has_value()) << entry.path();
        ++headers;
    }
    EXPECT_GE(headers, 8);
}

TEST(Recover, GeneratedTablesComeBackWithNoMorePoints) {
    std::mt19937 random(20261222);
    Tally tally;
    for (int n = 0; n < 2000; ++n) {
        RoundTrip(TableText(Generate(random)), "generated table " + std::to_string(n), tally);
        if (HasFatalFailure()) return;
    }
    Report("generated", tally);
}

TEST(Recover, FewestPoints) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        std::vector<std::string> recovered;
    };
    const Case cases[] = {
        // The points on the straight -18 mV per degree from -30 to 20 are not needed, and the
        // switch-off column needs only its two ends.
        {"sample", {"-30;14.500;16.200", "-10;14.140", "20;13.6", "50;13.4;13.800"},
         {"-30;14.500;16.200", "20;13.600", "50;13.400;13.800"}},
        {"one degree", {"20;13.600;13.800", "21;13.595;13.790"}, {"20;13.600;13.800", "21;13.595;13.790"}},
        {"a 2 V cell reads as the 12 V battery it describes", {"-20;2.450;2.700", "50;2.230;2.300"},
         {"-20;14.700;16.200", "50;13.380;13.800"}},
        {"an empty first switch-on value", {"-30;;16.200", "20;13.600", "50;13.400;13.800"},
         {"-30;;16.200", "20;13.600", "50;13.400;13.800"}},
        {"no switch-off column", {"0;13.5", "10;13.4"}, {"0;13.500", "10;13.400"}},
        {"temperatures only", {"20", "30"}, {"20", "30"}},
        {"a point hidden under a steep stretch", {"-1;12", "0;12", "1;14"}, {"-1;12.000", "0;12.000", "1;14.000"}},
        {"a base cut to 16 bits", {"0;70", "10;60"}, {"0;70.000", "10;60.000"}},
    };
    for (const auto& c : cases) {
        const RecoveredTable recovered = RecoverTable(Build(c.table).header);
        ASSERT_TRUE(recovered.ok) << c.name << ": " << recovered.reason;
        EXPECT_EQ(recovered.lines, c.recovered) << c.name << "\n" << recovered.Text();
    }
}

// On short gentle tables every point stands at its own threshold, so trying every choice of
// points per column finds the true minimum to hold the search against.
TEST(Recover, FewestIsTheMinimumOfEveryChoice) {
    std::mt19937 random(14);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int n = 0; n < 60; ++n) {
        const int span = uniform(2, 6);
        std::vector<std::string> table;
        std::int32_t on = uniform(13000, 14000), off = uniform(13000, 14000);
        for (int d = 0; d <= span; ++d) {
            if (d > 0) on += uniform(-200, 200), off += uniform(-200, 200);
            if (d == 0 || d == span || uniform(0, 1) == 1) {
                table.push_back(FormatInt(d) + ";" + *VoltageText(on) + ";" + *VoltageText(off));
            }
        }
        const std::string header = Build(table).header;
        CorrectionTable t;
        Recompute(t, test::Views(table), "", "");
        auto value = [&](const std::int32_t (&column)[kTableEntries], std::uint16_t base, int d) {
            return d == 0 ? std::int32_t{base} : column[d - 1];
        };
        // Each column picks its inner points from a subset of the inner degrees; a line stands
        // wherever either column has one.
        const int inner = span - 1;
        std::size_t fewest = 99;
        for (unsigned onSet = 0; onSet < (1u << inner); ++onSet) {
            for (unsigned offSet = 0; offSet < (1u << inner); ++offSet) {
                std::vector<std::string> lines;
                for (int d = 0; d <= span; ++d) {
                    const bool inside = d > 0 && d < span;
                    const bool hasOn = !inside || (onSet >> (d - 1) & 1), hasOff = !inside || (offSet >> (d - 1) & 1);
                    if (!hasOn && !hasOff) continue;
                    std::string line = FormatInt(d) + ";";
                    if (hasOn) line += *VoltageText(value(t.VOnTable, t.VBaseOn, d));
                    if (hasOff) line += ";" + *VoltageText(value(t.VOffTable, t.VBaseOff, d));
                    lines.push_back(line);
                }
                if (lines.size() >= fewest) continue;
                const std::vector<std::string_view> views(lines.begin(), lines.end());
                CorrectionTable candidate;
                const auto result = Recompute(candidate, views, "22.12.2026", "06:00:00");
                if (result.ok() && !CompareHeaders(result.output, header)) fewest = lines.size();
            }
        }
        const RecoveredTable recovered = RecoverTable(header);
        ASSERT_TRUE(recovered.ok) << recovered.reason;
        EXPECT_EQ(recovered.lines.size(), fewest) << JoinLines(table, "\n") << "\nrecovered:\n" << recovered.Text();
    }
}

// The sample's header with one line replaced (line numbers from 1).
std::string Edited(std::size_t number, std::string_view line) {
    const Built sample = Build(test::SampleLines());
    auto lines = SplitLines(sample.header, FinalLineEnd::AddsNothing);
    std::vector<std::string> edited(lines.begin(), lines.end());
    if (line == "<delete>") {
        edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(number - 1));
    } else {
        edited[number - 1] = line;
    }
    return JoinLines(edited, "\r\n");
}

TEST(Recover, BrokenHeadersSayWhy) {
    struct Case {
        const char* name;
        std::string header;
        std::size_t line;
        std::string reason;
    };
    // A header that is consistent in itself, but whose switch-on curve touches 0 mV between
    // two points, which no walk does.
    std::string impossible;
    {
        CorrectionTable t;
        Recompute(t, test::Views(test::SampleLines()), "", "");
        t.VOnTable[10] = 0;
        BuildDeltaTables(t, t.VBaseOn, t.VBaseOff);
        impossible = BuildHeaderText(t, "", "");
    }
    const Case cases[] = {
        {"a difference edited", Edited(21, "  -17,-18,-18,-18,-18,-18,-18,-18,-18,-18,  // -29..-20\xB0" "C"), 33,
         "line 33: the comment row disagrees with VBASE_ON and the differences: they give 14483 at -29 \xB0" "C, the row says 14482"},
        {"a threshold edited",
         Edited(56, "  16170,16140,16110,16080,16050,16020,15990,15960,15930,15901,  // -29..-20\xB0" "C"), 56,
         "line 56: the comment row disagrees with VBASE_OFF and the differences: they give 15900 at -20 \xB0" "C, the row says 15901"},
        {"DATA_NO out of range", Edited(18, "#define DATA_NO 93"), 18, "line 18: DATA_NO 93 is out of range (1 to 80)"},
        {"DATA_NO zero", Edited(18, "#define DATA_NO  0"), 18, "line 18: DATA_NO 0 is out of range (1 to 80)"},
        {"ZERO_OFFSET out of range", Edited(17, "#define ZERO_OFFSET 120"), 17,
         "line 17: ZERO_OFFSET 120 is out of range (-919 to 99 with DATA_NO 80)"},
        {"ZERO_OFFSET not a number", Edited(17, "#define ZERO_OFFSET thirty"), 17,
         "line 17: not a whole number after '#define ZERO_OFFSET': '#define ZERO_OFFSET thirty'"},
        {"VBASE_ON without its U", Edited(19, "#define VBASE_ON 14500"), 19,
         "line 19: the number after '#define VBASE_ON ' lacks its 'U': '#define VBASE_ON 14500'"},
        {"DATA_NO followed by a word", Edited(18, "#define DATA_NO 80 degrees"), 18,
         "line 18: something follows the number after '#define DATA_NO': '#define DATA_NO 80 degrees'"},
        {"a megabyte line is quoted in part", Edited(20, std::string(1 << 20, 'x')), 20,
         "line 20: expected 'PROGMEM const int8_t DV_ON_DATA[DATA_NO]={', found '" + std::string(80, 'x') + "...'"},
        {"VBASE_ON beyond 16 bits", Edited(19, "#define VBASE_ON 70000U // @ -30\xB0" "C"), 19,
         "line 19: VBASE_ON 70000 is out of range (0 to 65535)"},
        {"the base in the comment edited",
         Edited(32, "  VBASE_ON=14501                                                // -30\xB0" "C"), 32,
         "line 32: VBASE_ON=14501 in the comment disagrees with '#define VBASE_ON 14500U' in line 19"},
        {"a row short of a value", Edited(22, "  -18,-18,-18,-18,-18,-18,-18,-18,-18,  // -19..-10\xB0" "C"), 22,
         "line 22: a row of DV_ON_DATA holds 9 values, not 10 (DATA_NO 80)"},
        {"a row with a word", Edited(22, "  -18,-18,-18,-18,-18,-18,-18,-18,-18,x,  // -19..-10\xB0" "C"), 22,
         "line 22: a row of DV_ON_DATA holds something that is not a number: "
         "'  -18,-18,-18,-18,-18,-18,-18,-18,-18,x,  // -19..-10\xB0" "C'"},
        {"the end of an array deleted", Edited(29, "<delete>"), 29, "line 29: expected '};', found '/*'"},
        {"the banner edited", Edited(4, "// for battery model: AGM 12 V"), 4,
         "line 4: no table gives this line: found '// for battery model: AGM 12 V', a table's header has "
         "'// for battery model:'"},
        {"the range in a row comment edited", Edited(21, "  -18,-18,-18,-18,-18,-18,-18,-18,-18,-18,  // -30..-20\xB0" "C"), 21,
         "line 21: no table gives this line: found '  -18,-18,-18,-18,-18,-18,-18,-18,-18,-18,  // -30..-20\xB0" "C', "
         "a table's header has '  -18,-18,-18,-18,-18,-18,-18,-18,-18,-18,  // -29..-20\xB0" "C'"},
        {"a table instead of a header", "-30;14.500;16.200\n50;13.4;13.800\n", 0,
         "no '#define ZERO_OFFSET' line: not a header that Vorlix writes"},
        {"thresholds no walk gives", impossible, 19,
         "line 19: no table gives these thresholds (each point a whole millivolt in the units of a 12 V, 6 V or 2 V "
         "table, at most 81 points)"},
    };
    for (const auto& c : cases) {
        const RecoveredTable recovered = RecoverTable(c.header);
        EXPECT_FALSE(recovered.ok) << c.name;
        EXPECT_EQ(recovered.line, c.line) << c.name;
        EXPECT_EQ(recovered.reason, c.reason) << c.name;
        EXPECT_TRUE(recovered.lines.empty()) << c.name;
    }
}

// An editor that re-saves the header as UTF-8 turns each degree sign into two bytes; the
// numbers are intact, so the table still comes back.
TEST(Recover, HeaderResavedAsUtf8) {
    const Built sample = Build(test::SampleLines());
    std::string utf8;
    for (const char c : sample.header) utf8 += c == '\xB0' ? std::string("\xC2\xB0") : std::string(1, c);
    const RecoveredTable recovered = RecoverTable(utf8);
    ASSERT_TRUE(recovered.ok) << recovered.reason;
    EXPECT_EQ(recovered.Text(), RecoverTable(sample.header).Text());
}

TEST(Recover, CompareIgnoresTheDateLineAndTheKindOfLineEnds) {
    const std::string a = "one\r\ndate A\r\nthree\r\nfour";
    EXPECT_FALSE(CompareHeaders(a, "one\ndate B\nthree\nfour\n").has_value());
    EXPECT_FALSE(CompareHeaders(a, "one\rdate B\rthree\rfour").has_value());
    const auto changed = CompareHeaders(a, "one\ndate A\nthree!\nfour");
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->line, 3u);
    EXPECT_EQ(changed->expected, "three");
    EXPECT_EQ(changed->found, "three!");
    const auto shorter = CompareHeaders(a, "one\ndate A\nthree");
    ASSERT_TRUE(shorter.has_value());
    EXPECT_EQ(shorter->line, 4u);
    EXPECT_TRUE(shorter->foundMissing);
    const auto longer = CompareHeaders(a, a + "\r\n\r\n");
    ASSERT_TRUE(longer.has_value()) << "an empty line after the last is a line";
    EXPECT_EQ(longer->line, 5u);
    EXPECT_TRUE(longer->expectedMissing);
}

TEST(Recover, VoltageTexts) {
    struct Case {
        std::int64_t millivolts;
        const char* text;  // nullptr: no text of six characters reads back as it
    };
    const Case cases[] = {
        {13445, "13.445"}, {2450, "2.450"}, {5, "0.005"}, {99999, "99.999"}, {100000, "100"},
        {123000, "123"},   {1000000, "1000"}, {12000000, "12000"}, {2147000000, "2147e3"}, {123456, nullptr}, {0, nullptr},
        {2147483000, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = VoltageText(c.millivolts);
        if (c.text == nullptr) {
            EXPECT_FALSE(text.has_value()) << c.millivolts;
        } else {
            EXPECT_EQ(text.value_or("(none)"), c.text) << c.millivolts;
        }
    }
}

}  // namespace
}  // namespace vorlix
