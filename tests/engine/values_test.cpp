// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-degree values as CSV and JSON: the exact text, and the same thresholds the
// comparison reads from every example table, wrapped differences included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/lines.h"
#include "engine/recompute.h"
#include "engine/values.h"
#include "helpers.h"

namespace vorlix {
namespace {

FirmwareThresholds TableReading(std::string_view text) {
    ComparisonSide side = ReadComparisonSide("table.txt", text);
    EXPECT_TRUE(side.ok()) << side.reason();
    return side.thresholds;
}

TEST(ValuesText, CsvAndJsonOfAShortTable) {
    // -2 to 1 degrees: 12.000 V falling 1 mV a degree; 13.0 V rising 2 mV a degree.
    const FirmwareThresholds values = TableReading("-2;12.000;13.000\n1;11.997;13.006\n");
    EXPECT_EQ(ValuesText(values, ValuesFormat::Csv),
              "degree_c,switch_on_mv,switch_off_mv\n"
              "-2,12000,13000\n"
              "-1,11999,13002\n"
              "0,11998,13004\n"
              "1,11997,13006\n");
    EXPECT_EQ(ValuesText(values, ValuesFormat::Json),
              "[\n"
              "  {\"degree_c\": -2, \"switch_on_mv\": 12000, \"switch_off_mv\": 13000},\n"
              "  {\"degree_c\": -1, \"switch_on_mv\": 11999, \"switch_off_mv\": 13002},\n"
              "  {\"degree_c\": 0, \"switch_on_mv\": 11998, \"switch_off_mv\": 13004},\n"
              "  {\"degree_c\": 1, \"switch_on_mv\": 11997, \"switch_off_mv\": 13006}\n"
              "]\n");
}

// Every example against what the comparison reads of it beside a table that shares no degree:
// each of its degrees then has the new side only, the firmware's reading.
TEST(ValuesText, EqualsTheComparisonsReadingOfEveryExample) {
    const FirmwareThresholds elsewhere = TableReading("900;13.000;14.000\n901;13.000;14.000\n");
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const FirmwareThresholds values = TableReading(text);
        std::string expected = "degree_c,switch_on_mv,switch_off_mv\n";
        for (const DegreeComparison& degree : CompareThresholds(elsewhere, values).degrees) {
            if (!degree.newOn) continue;
            expected += std::to_string(degree.temperature) + "," + std::to_string(*degree.newOn) + "," +
                        std::to_string(*degree.newOff) + "\n";
        }
        EXPECT_EQ(ValuesText(values, ValuesFormat::Csv), expected) << entry.path();
        ++tables;
    }
    EXPECT_GE(tables, 9);
}

// A difference beyond int8_t: the values are what the firmware sums, not the interpolation.
TEST(ValuesText, ShowTheFirmwaresWrappedSum) {
    CorrectionTable table;
    const std::vector<std::string> lines = {"10;13.000;14.000", "11;13.200;14.001"};
    const auto views = test::Views(lines);
    ASSERT_TRUE(Recompute(table, views, "", "").ok());
    const std::string csv = ValuesText(FirmwareReading(table), ValuesFormat::Csv);
    // +200 mV is written as 200, which the firmware reads as the int8_t -56.
    EXPECT_EQ(csv, "degree_c,switch_on_mv,switch_off_mv\n10,13000,14000\n11,12944,14001\n");
}

}  // namespace
}  // namespace vorlix
