// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parse.h"
#include "helpers.h"

namespace vorlix {
namespace {

using test::Parse;

TEST(ParseTable, SampleTable) {
    CorrectionTable t;
    ASSERT_EQ(Parse(t, test::SampleLines()), 0u);
    EXPECT_EQ(t.PointCount, 8);
    const std::int32_t temps[] = {-30, 20, 25, 30, 35, 40, 45, 50};
    const std::int32_t on[] = {14500, 13600, 13530, 13480, 13445, 13420, 13405, 13400};
    const std::int32_t off[] = {16200, 0, 0, 0, 0, 0, 0, 13800};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t.Temps[i], temps[i]) << i;
        EXPECT_EQ(t.VOn[i], on[i]) << i;
        EXPECT_EQ(t.VOff[i], off[i]) << i;
    }
    EXPECT_EQ(t.MinTemp, -30);
    EXPECT_EQ(t.MaxTemp, 50);
    EXPECT_EQ(t.DataNo, 80);
    EXPECT_EQ(t.IndexBias, 29);
    EXPECT_EQ(t.VoltFactor, 1);
    EXPECT_EQ(t.MinVoltage, 13300);
    EXPECT_EQ(t.MaxVoltage, 16300);
    EXPECT_EQ(t.VoltageSpan, 3000);
}

// Lines, and the line that the error report must name (0: accepted).
struct LineCase {
    const char* name;
    std::vector<std::string> lines;
    std::size_t errorLine;
};

std::vector<std::string> TwoThen(std::string third) { return {"20;13.5;14", "30;13.4", std::move(third)}; }

std::vector<std::string> OneLinePerDegree(int from, int to) {
    std::vector<std::string> lines;
    for (int t = from; t <= to; ++t) lines.push_back(std::to_string(t) + ";13.5");
    return lines;
}

TEST(ParseTable, ErrorLines) {
    const LineCase cases[] = {
        {"empty editor", {}, 1},
        {"blank lines only", {"", " \t ", ""}, 1},
        {"single point", {"20;13.5;14"}, 1},
        {"two points", {"20;13.5;14", "30;13.4;13.9"}, 0},
        {"not rising", TwoThen("25;13.45"), 3},
        {"equal temperature", TwoThen("30;13.3"), 3},
        {"temperature of four characters", TwoThen("-100;13"), 3},
        {"voltage of seven characters", TwoThen("40;13.4567"), 3},
        {"dot at the fourth character", TwoThen("40;123.4"), 3},
        {"signed dot at the fourth character", TwoThen("40;+13.5"), 3},
        {"comma is no separator", TwoThen("40;13,5"), 3},
        {"comma alone", TwoThen(","), 3},
        {"semicolon alone", TwoThen(";"), 3},
        {"negative voltage", TwoThen("40;-1"), 3},
        {"negative after rounding", TwoThen("40;-.0006"), 3},
        {"four fields", TwoThen("40;13.3;13.8;1"), 3},
        {"four fields, last empty", TwoThen("40;13.3;13.8;"), 0},
        {"fourth field is still tested", TwoThen("40;13.3;13.8;x"), 3},
        {"sign and dot", TwoThen("40;+1.5"), 0},
        {"large voltage", TwoThen("40;1234"), 0},
        {"one point before the failure", {"20;13.5;14", "", "abc"}, 1},
        {"one point before a negative voltage", {"20;13.5;14", "30;-1"}, 1},
        {"final semicolon opens no field", {"20;13.5;14;", "30;13.4"}, 0},
        {"two final semicolons make four fields", {"20;13.5;14;;", "30;13.4", "31;1"}, 1},
        {"81 degrees", {"-40;14", "41;13"}, 3},
        {"81 degrees and an empty line", {"-40;14", "41;13", ""}, 4},
        {"80 degrees and an empty line", {"-40;14", "40;13", ""}, 0},
        {"81 points", OneLinePerDegree(-40, 40), 0},
        {"heading line", {"Temp;VOn;VOff", "20;13", "30;13"}, 1},
        {"blank inside the temperature", TwoThen("- 5;13"), 3},
        {"hex prefix alone", TwoThen("$"), 3},
        {"hex x prefix alone", TwoThen("x"), 3},
        {"0x prefix alone", TwoThen("0x"), 3},
        {"sign alone", TwoThen("-"), 3},
        {"voltage too large for 32 bits", TwoThen("40;1E9"), 3},
        {"voltage too large for extended precision", TwoThen("40;1E5000"), 3},
        {"voltage 5E9", TwoThen("40;5E9"), 3},
        {"exponent without digits", TwoThen("40;1e+"), 0},
        {"exponent alone", TwoThen("40;e5"), 3},
        {"two dots", TwoThen("40;1.2.3"), 3},
        {"tabs around fields", {"\t20 ;\t13.5 ; 14\t", " 30\t;13.4"}, 0},
        {"control characters are stripped", {"\x01" "20;13.5\x1f", "30;13.4"}, 0},
        {"temperatures only", {"20", "30"}, 0},
    };
    for (const auto& c : cases) {
        CorrectionTable t;
        EXPECT_EQ(Parse(t, c.lines), c.errorLine) << c.name;
    }

    auto lines = OneLinePerDegree(-40, 40);
    lines.push_back("41;13.5");
    CorrectionTable t;
    EXPECT_EQ(Parse(t, lines), 82u) << "an 82nd point";
    lines.back() = "";
    EXPECT_EQ(Parse(t, lines), 0u) << "a further empty line";
    EXPECT_EQ(t.PointCount, 81);
    EXPECT_EQ(t.DataNo, 80);
}

TEST(ParseTable, LineNumbersBeyond255AreReportedAsTheyAre) {
    for (const std::size_t failing : {256u, 300u, 512u, 1000u}) {
        std::vector<std::string> lines = {"20;13.5", "30;13.4"};
        lines.resize(failing - 1);
        lines.push_back("abc");
        CorrectionTable t;
        EXPECT_EQ(Parse(t, lines), failing);
        // A span too wide with no failing line names the line after the last one.
        lines.back() = "";
        lines[1] = "200;13";
        EXPECT_EQ(Parse(t, lines), failing + 1);
    }
}

TEST(ParseTable, DerivedValues) {
    CorrectionTable t;
    ASSERT_EQ(Parse(t, {"20;13.5;14", "30;13.4;13.9"}), 0u);
    EXPECT_EQ(t.DataNo, 10);
    EXPECT_EQ(t.IndexBias, -21);
    EXPECT_EQ(t.MinVoltage, 13380);
    EXPECT_EQ(t.MaxVoltage, 14020);
    EXPECT_EQ(t.VoltageSpan, 640);
    EXPECT_EQ(t.VoltFactor, 1);

    ASSERT_EQ(Parse(t, {"20;13.5", "30;13.5"}), 0u);
    EXPECT_EQ(t.MinVoltage, 13000);
    EXPECT_EQ(t.MaxVoltage, 14000);
}

TEST(ParseTable, NoVoltageAnywhere) {
    CorrectionTable t;
    ASSERT_EQ(Parse(t, {"20", "30"}), 0u);
    EXPECT_EQ(t.VoltFactor, 6);
    EXPECT_EQ(t.MinVoltage, 2147483000);
    EXPECT_EQ(t.MaxVoltage, 500);
    EXPECT_EQ(t.VoltageSpan, -2147482500);
}

TEST(ParseTable, EmptyTableWrapsLikeTwosComplement) {
    CorrectionTable t;
    EXPECT_EQ(Parse(t, {}), 1u);
    EXPECT_EQ(t.DataNo, 2147483521);
    EXPECT_EQ(t.IndexBias, -2147483647 - 1);
    EXPECT_EQ(t.MinVoltage, 2147483000);
}

TEST(ParseTable, RoundingStepBrackets) {
    struct Case {
        const char* second;
        std::int32_t min, max;
    };
    // '20;13' first and a second line at 30 degrees.
    const Case cases[] = {
        {"30;13.96", 12980, 13980},   // step 20
        {"30;13.961", 12950, 14000},  // step 50
        {"30;14.9", 12950, 14950},
        {"30;14.901", 12900, 15000},  // step 100
        {"30;17.8", 12900, 17900},
        {"30;17.801", 12800, 18000},  // step 200
        {"30;22.6", 12800, 22800},
        {"30;22.601", 12500, 23000},  // step 500
    };
    for (const auto& c : cases) {
        CorrectionTable t;
        ASSERT_EQ(Parse(t, {"20;13", c.second}), 0u) << c.second;
        EXPECT_EQ(t.MinVoltage, c.min) << c.second;
        EXPECT_EQ(t.MaxVoltage, c.max) << c.second;
    }
    CorrectionTable t;
    ASSERT_EQ(Parse(t, {"20;0.031", "30;0.5"}), 0u);
    EXPECT_EQ(t.MinVoltage, 0) << "a low bound moves one step down";
    ASSERT_EQ(Parse(t, {"20;0.031", "30;10"}), 0u);
    EXPECT_EQ(t.MinVoltage, -500) << "the low bound may become negative";
}

// Whatever the voltages, the widened span stays in the row of the step that widened it, so the
// diagram, which picks its step by the widened span, draws its lowest and highest lines on the
// bounds. A single distinct voltage is the one exception (500 widens it to 1000, a row of 20).
TEST(ParseTable, WidenedSpanKeepsItsGridStep) {
    auto volts = [](std::int32_t millivolts) {
        return std::to_string(millivolts / 1000) + "." + std::to_string(millivolts % 1000 + 1000).substr(1);
    };
    for (const std::int32_t low : {13000, 13019, 13499}) {
        for (std::int32_t raw = 1; raw <= 10100; ++raw) {
            CorrectionTable t;
            ASSERT_EQ(Parse(t, {"20;" + volts(low), "30;" + volts(low + raw)}), 0u);
            const std::int32_t step = VoltageStep(raw);
            std::int32_t gridStep = kWidestVoltageStep;
            for (const VoltageGridStep& row : kVoltageGridSteps) {
                if (t.VoltageSpan <= row.spanUpTo) {
                    gridStep = row.step;
                    break;
                }
            }
            ASSERT_EQ(gridStep, step) << "low " << low << " raw span " << raw << " widened " << t.VoltageSpan;
            ASSERT_EQ(t.MinVoltage % step, 0);
            ASSERT_EQ(t.MaxVoltage % step, 0);
        }
    }
}

TEST(ParseTable, VoltFactorFromTheHighestVoltage) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 1}, {"11.999", 2}, {"6", 2}, {"5.999", 6}};
    for (const auto& [volts, factor] : cases) {
        CorrectionTable t;
        ASSERT_EQ(Parse(t, {std::string("20;") + volts, "30;1"}), 0u);
        EXPECT_EQ(t.VoltFactor, factor) << volts;
    }
}

TEST(ParseTable, FailedLineWidensTheBoundsItPassed) {
    CorrectionTable t;
    ASSERT_EQ(Parse(t, {"20;13", "30;13", "90;14;x"}), 3u);
    EXPECT_EQ(t.MaxTemp, 90);
    EXPECT_EQ(t.DataNo, 70);
    EXPECT_EQ(t.PointCount, 2);
    EXPECT_EQ(t.MaxVoltage, 14000 - 14000 % 50 + 50);
    // And a failed line that widens the span past 80 degrees is still the line named.
    EXPECT_EQ(Parse(t, {"20;13", "30;13", "200;x"}), 3u);
}

TEST(ParseTable, LeavesComputedFieldsAlone) {
    CorrectionTable t;
    t.VBaseOn = 1234;
    t.VOffTable[5] = 77;
    t.DvOn[0] = 9;
    ASSERT_EQ(Parse(t, test::SampleLines()), 0u);
    EXPECT_EQ(t.VBaseOn, 1234);
    EXPECT_EQ(t.VOffTable[5], 77);
    EXPECT_EQ(t.DvOn[0], 9);
}

TEST(ParseVoltage, Conversions) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"13.445", 13445}, {"13.6", 13600}, {"13", 13000},   {"1234", 1234000}, {"+1.5", 1500},
        {".5", 500},       {"5.", 5000},    {"1e1", 10000},  {"1e", 1000},      {"1E+", 1000},
        {"1e-", 1000},     {".", 0},        {"-.", 0},       {"-0", 0},         {"0.0005", 0},
        {"-.0004", 0},     {"1.2345", 1234}, {"9.9995", 10000}, {"0.0315", 31}, {"0e9999", 0},
        {"1e-999", 0},     {".e5", 0},      {"2147E3", 2147000000},
        {"+.", 0},         {"007", 7000},
    };
    for (const auto& [text, expected] : cases) {
        std::int32_t mv = -7;
        EXPECT_EQ(ParseVoltage(text, mv), ParseFault::None) << text;
        EXPECT_EQ(mv, expected) << text;
    }
}

TEST(ParseVoltage, Rejections) {
    const std::pair<const char*, ParseFault> cases[] = {
        {"13.4567", ParseFault::VoltageTooLong}, {"123.4", ParseFault::VoltageDotTooLate},
        {"+13.5", ParseFault::VoltageDotTooLate}, {"13,5", ParseFault::VoltageNotNumber},
        {"-1", ParseFault::VoltageNegative},      {"-.0006", ParseFault::VoltageNegative},
        {"1E9", ParseFault::VoltageTooLarge},     {"5E9", ParseFault::VoltageTooLarge},
        {"1E500", ParseFault::VoltageTooLarge},   {"1e9999", ParseFault::VoltageNotNumber},
        {"2.15E6", ParseFault::VoltageTooLarge},  {"e", ParseFault::VoltageNotNumber},
        {"-", ParseFault::VoltageNotNumber},      {"1e5e", ParseFault::VoltageNotNumber},
        {"inf", ParseFault::VoltageNotNumber},    {"0x1", ParseFault::VoltageNotNumber},
        {"1 5", ParseFault::VoltageNotNumber},    {"++1", ParseFault::VoltageNotNumber},
    };
    for (const auto& [text, fault] : cases) {
        std::int32_t mv = 0;
        EXPECT_EQ(ParseVoltage(text, mv), fault) << text;
    }
}

TEST(ParseTemperature, Forms) {
    const std::pair<const char*, std::int32_t> accepted[] = {
        {"$A", 10}, {"x1F", 31}, {"X1f", 31}, {"-$F", -15}, {"+5", 5}, {"010", 10},
        {"$FF", 255}, {"0x1", 1}, {"0XF", 15}, {"-99", -99}, {"999", 999}, {"0", 0}};
    for (const auto& [text, expected] : accepted) {
        std::int32_t value = 0;
        EXPECT_EQ(ParseTemperature(text, nullptr, value), ParseFault::None) << text;
        EXPECT_EQ(value, expected) << text;
    }
    const std::pair<const char*, ParseFault> rejected[] = {
        {"", ParseFault::TemperatureNotNumber},    {"$", ParseFault::TemperatureNotNumber},
        {"0x", ParseFault::TemperatureNotNumber},  {"-x", ParseFault::TemperatureNotNumber},
        {"1.5", ParseFault::TemperatureNotNumber}, {"$G", ParseFault::TemperatureNotNumber},
        {"1e1", ParseFault::TemperatureNotNumber}, {"-100", ParseFault::TemperatureTooLong},
        {"0x10", ParseFault::TemperatureTooLong},  {"+-1", ParseFault::TemperatureNotNumber},
    };
    for (const auto& [text, fault] : rejected) {
        std::int32_t value = 0;
        EXPECT_EQ(ParseTemperature(text, nullptr, value), fault) << text;
    }
}

TEST(ParseTable, ReasonsInPlainWords) {
    struct Case {
        std::vector<std::string> lines;
        const char* reason;
    };
    const Case cases[] = {
        {TwoThen("25;13.45"), "line 3: temperature not greater than the previous point"},
        {TwoThen("40;13.3;13.8;1"), "line 3: more than three fields"},
        {TwoThen("40;13,5"), "line 3: voltage is not a number"},
        {{"abc"}, "line 1: temperature is not a whole number"},
        {{"20;13.5;14"}, "line 1: fewer than two points"},
        {{"20;13.5;14", "", "abc"},
         "line 1: fewer than two points before line 3, which fails: temperature is not a whole number"},
        {{"-40;14", "41;13"}, "line 3: temperatures span more than 80 degrees"},
    };
    for (const auto& c : cases) {
        CorrectionTable t;
        ParseOutcome outcome;
        const auto line = Parse(t, c.lines, &outcome);
        EXPECT_EQ(outcome.Describe(line), c.reason);
    }
}

// The status line speaks of the line the margin marks; the report's line stays as it is.
TEST(ParseTable, MarkedLineAndItsReason) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t reported, marked;
        const char* reason;
    };
    const Case cases[] = {
        {TwoThen("25;13.45"), 3, 3, "line 3: temperature not greater than the previous point"},
        // The span lies past the last line (the report names line 4 of three): the two lines
        // whose temperatures make it, the later one marked.
        {{"-30;14.5;16.2", "20;13.6", "60;13.4"}, 4, 3, "lines 1 and 3: temperatures -30 and 60 span more than 80 degrees"},
        {{"", "-40;14", "", "41;13", ""}, 6, 4, "lines 2 and 4: temperatures -40 and 41 span more than 80 degrees"},
        // Too few points before a failing line: the report names line 1, the mark and the
        // words the line that failed.
        {{"-30;14.5;16.2", "20;13.x"}, 1, 2,
         "line 2: voltage is not a number; so the table has fewer than two points and the header names line 1"},
        {{"20;13.5;14", "", "20;13.4"}, 1, 3,
         "line 3: temperature not greater than the previous point; so the table has fewer than two points and the "
         "header names line 1"},
        {{"20;13.5;14"}, 1, 1, "line 1: fewer than two points"},
    };
    for (const auto& c : cases) {
        CorrectionTable t;
        ParseOutcome outcome;
        const auto line = Parse(t, c.lines, &outcome);
        EXPECT_EQ(line, c.reported) << c.reason;
        const ParseOutcome::Marked marked = outcome.Mark(line);
        EXPECT_EQ(marked.line, c.marked) << c.reason;
        EXPECT_EQ(marked.reason, c.reason);
    }
}

TEST(ErrorReport, Text) {
    EXPECT_EQ(ErrorReport(3), "[Error] in line: (3)");
    EXPECT_EQ(ErrorReport(256), "[Error] in line: (256)");
}

}  // namespace
}  // namespace vorlix
