// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The batteries a table can describe. The parse picks one from the table's highest voltage;
// the per-degree tables, the header and the readouts hold every value times its factor, so
// that they always describe a 12 V battery (the "12 V system").
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlix {

struct Battery {
    std::int32_t voltFactor;    // VoltFactor: the table's millivolts times this are the 12 V system's
    std::int32_t nominalVolts;  // 2, 6, 12
    std::int32_t cells;         // of 2 V each
    // The highest voltages that the parse reads as this battery: from the floor up to, and not
    // including, the ceiling (millivolts).
    std::int64_t floorMillivolts;
    std::int64_t ceilingMillivolts;
    std::string_view name;  // with its article: "a 6 V battery"
};

// Smallest first: the order of the diagram's readouts.
inline constexpr std::array<Battery, 3> kBatteries = {{
    {.voltFactor = 6, .nominalVolts = 2, .cells = 1, .floorMillivolts = 0, .ceilingMillivolts = 6000,
     .name = "a 2 V cell"},
    {.voltFactor = 2, .nominalVolts = 6, .cells = 3, .floorMillivolts = 6000, .ceilingMillivolts = 12000,
     .name = "a 6 V battery"},
    {.voltFactor = 1, .nominalVolts = 12, .cells = 6, .floorMillivolts = 12000,
     .ceilingMillivolts = std::int64_t{1} << 31, .name = "a 12 V battery"},
}};

// The battery the parse reads a table as whose highest voltage is `millivolts` (0 when it
// gives none: a 2 V cell).
constexpr const Battery& BatteryForHighest(std::int64_t millivolts) {
    for (const Battery& battery : kBatteries)
        if (millivolts < battery.ceilingMillivolts) return battery;
    return kBatteries.back();
}

// The battery of a factor the parse gives (1, 2 or 6); a table no parse has filled reads as
// the 2 V cell.
constexpr const Battery& BatteryOfFactor(std::int64_t voltFactor) {
    for (const Battery& battery : kBatteries)
        if (battery.voltFactor == voltFactor) return battery;
    return kBatteries.front();
}

// The battery of `cells` cells (1, 3 or 6); nullptr for any other count.
constexpr const Battery* BatteryOfCells(std::int64_t cells) {
    for (const Battery& battery : kBatteries)
        if (battery.cells == cells) return &battery;
    return nullptr;
}

}  // namespace vorlix
