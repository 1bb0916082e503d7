// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/voltage_text.h"

#include <limits>

#include "engine/parse.h"
#include "engine/text.h"

namespace vorlix {

std::optional<std::string> VoltageText(std::int64_t millivolts) {
    if (millivolts <= 0 || millivolts > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    std::string text;
    if (millivolts < 100000) {
        text = FormatScaled(millivolts, 3);  // as tables are usually written: 13.445, 2.450
    } else if (millivolts % 1000 == 0) {
        std::int64_t volts = millivolts / 1000;
        int zeros = 0;
        while (volts % 10 == 0) volts /= 10, ++zeros;
        const std::string plain = FormatInt(millivolts / 1000);
        const std::string scientific = FormatInt(volts) + "e" + FormatInt(zeros);
        text = plain.size() <= 6 ? plain : scientific;
    } else {
        return std::nullopt;  // three whole digits leave no room for a decimal point
    }
    std::int32_t back = 0;
    if (ParseVoltage(text, back) != ParseFault::None || back != millivolts) return std::nullopt;
    return text;
}

}  // namespace vorlix
