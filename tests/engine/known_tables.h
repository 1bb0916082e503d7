// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tables whose per-degree values the engine's tests pin down, in one list:
// interpolate_test.cpp checks their entries, walk_test.cpp runs the literal walk on every one.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "helpers.h"

namespace vorlix::test {

struct KnownTable {
    std::string_view name;
    std::vector<std::string> lines;
    // The switch-on entries and their differences, where the case is small enough to give them
    // whole (points already scaled: factor 1 unless a point is below 12 V).
    std::vector<std::int32_t> on = {};
    std::vector<std::int32_t> dvOn = {};
};

inline const std::vector<KnownTable>& KnownTables() {
    static const std::vector<KnownTable> tables = {
        {"sample", SampleLines()},
        {"fractional slope", {"20;13.600", "23;13.610"}, {13603, 13607, 13610}, {3, 4, 3}},
        {"exact half upwards", {"20;13.600", "22;13.601"}, {13601, 13601}, {1, 0}},
        {"exact half downwards", {"20;13.601", "22;13.600"}, {13600, 13600}, {-1, 0}},
        {"steep segment after a point", {"-1;12", "0;12", "1;14"}, {12003, 14000}, {3, 1997}},
        {"steep first segment", {"0;12", "1;14"}, {14000}, {2000}},
        {"falling steep segment", {"0;14", "1;12"}, {12000}, {-2000}},
        {"one degree", {"20;13.600", "21;13.595"}, {13595}, {-5}},
        {"factor two", {"-30;7.250;8.100", "50;6.700;6.900"}},
        {"missing last switch-off", {"-30;14.500;16.200", "50;13.400"}},
        {"missing first switch-on", {"-30;;16.200", "20;13.600", "50;13.400;13.800"}},
        {"base above 16 bits", {"0;70", "1;70"}},
        {"no switch-off at all", {"-30;14.5", "50;13.4"}},
        {"temperatures only", {"20", "30"}},
        {"widest span", {"-40;14", "40;13"}},
        {"one degree, falling a volt", {"5;14", "6;13"}},
        {"one huge point", {"-30;14.500;16.200", " 20;13.6", " 40;999999", " 50;13.4;13.800"}},
    };
    return tables;
}

inline const std::vector<std::string>& KnownLines(std::string_view name) {
    for (const auto& table : KnownTables())
        if (table.name == name) return table.lines;
    std::abort();  // a test names a table the list does not hold
}

}  // namespace vorlix::test
