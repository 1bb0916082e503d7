// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clock.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "cli/messages.h"

namespace vorlix::cli {

bool ReadClock(Stamp& stamp) {
    std::time_t now = std::time(nullptr);
    const std::tm* moment = nullptr;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
        const std::string_view text(epoch);
        long long seconds = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            Message("SOURCE_DATE_EPOCH is not a whole number of seconds: " + std::string(text));
            return false;
        }
        now = static_cast<std::time_t>(seconds);
        moment = std::gmtime(&now);
    } else {
        moment = std::localtime(&now);
    }
    if (moment == nullptr) {
        Message("cannot read the clock");
        return false;
    }
    char buffer[256];
    const std::tm copy = *moment;
    // A reproducible build gives the same bytes on every machine: the C locale's forms then,
    // spelt out, as Windows has no way to choose that locale from outside.
    const bool reproducible = std::getenv("SOURCE_DATE_EPOCH") != nullptr;
    stamp.date = Utf8ToLatin1(std::string_view(buffer, std::strftime(buffer, sizeof buffer, reproducible ? "%m/%d/%y" : "%x", &copy)));
    stamp.time = Utf8ToLatin1(std::string_view(buffer, std::strftime(buffer, sizeof buffer, reproducible ? "%H:%M:%S" : "%X", &copy)));
    return true;
}

}  // namespace vorlix::cli
