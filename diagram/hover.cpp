// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/hover.h"

#include <cstdint>

#include "diagram/diagram.h"
#include "diagram/texts.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// The readout's text without the gap that separates it from the next one.
std::string Readout(std::int32_t voltage, std::int32_t difference, std::int32_t factor) {
    std::string text = ReadoutText({.voltage = voltage, .difference = difference, .factor = factor, .voltFactor = 0});
    text.resize(text.size() - kReadoutGap.size());
    return text;
}

}  // namespace

std::string HoverText(const CorrectionTable& table, int column) {
    std::string text(kTemperatureCaption);
    AppendInt(text, std::int64_t{column} - table.IndexBias - 1, 3);
    text += kDegrees;
    if (column < 0 || column > table.DataNo) return text;
    // The same values as the marker's readouts.
    const ColumnThresholds level = ThresholdsAt(table, column);
    const auto battery = [&](std::int32_t factor) {
        text += '\n';
        AppendInt(text, BatteryOfFactor(factor).nominalVolts);
        text += "V: vOff ";
        text += Readout(level.off, level.offDifference, factor);
        text += ", vOn ";
        text += Readout(level.on, level.onDifference, factor);
    };
    battery(1);
    if (table.VoltFactor != 1) battery(table.VoltFactor);
    return text;
}

}  // namespace vorlix
