// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/describe.h"

#include <cstdint>

#include "diagram/diagram.h"
#include "diagram/format.h"
#include "engine/text.h"

namespace vorlix {

// Column 0 takes its thresholds from the table's base values, later columns from its per-degree
// arrays.
std::string MarkerDescription(const CorrectionTable& table, int column) {
    // The same values, and the same rounding, as the marker's readouts.
    const ColumnThresholds level = ThresholdsAt(table, column);
    std::string text;
    // With IndexBias 29, column 0 gives 0 - 29 - 1 = -30; 64 bits keep the subtraction from
    // overflowing.
    AppendInt(text, std::int64_t{column} - table.IndexBias - 1);
    text += ' ';
    text += kDegrees;
    text += ':';
    // Thresholds are millivolts of the 12 V system: 14500 with factor 2 reads 7.250 V.
    const auto battery = [&](std::int32_t factor) {
        text += " switch-off ";
        text += FormatFixed(Extended(level.off) / (factor * 1000), 3);
        text += " V, switch-on ";
        text += FormatFixed(Extended(level.on) / (factor * 1000), 3);
        text += " V";
    };
    battery(1);
    // Factor 1 would only repeat the 12 V figures; factor 2 adds a 12 / 2 = 6 V battery.
    if (table.VoltFactor != 1) {
        text += "; ";
        AppendInt(text, 12 / table.VoltFactor);
        text += " V battery:";
        battery(table.VoltFactor);
    }
    return text;
}

}  // namespace vorlix
