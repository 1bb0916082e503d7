// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recover.h"

#include <optional>

#include "engine/battery.h"
#include "engine/excerpt.h"
#include "engine/fewest_points.h"
#include "engine/header_reader.h"
#include "engine/header_text.h"
#include "engine/recompute.h"
#include "engine/text.h"

namespace vorlix {

std::string RecoveredTable::Text() const {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

RecoveredTable RecoverTable(std::string_view given) {
    const SingleByteHeader singleByte(given);
    const std::string_view header = singleByte.Text();
    RecoveredTable result;
    auto fail = [&](const HeaderFailure& failure) {
        result.ok = false;
        result.line = failure.line;
        result.reason = failure.Located();
        result.lines.clear();
        return result;
    };

    HeaderNumbers numbers;
    if (const auto failure = ReadHeaderNumbers(header, numbers)) return fail(*failure);

    // Each factor reads the header's numbers as a table of its own battery; the fewest points
    // win, the 12 V reading on a tie.
    Stretches stretches;
    std::optional<HeaderDifference> firstDifference;
    for (auto battery = kBatteries.rbegin(); battery != kBatteries.rend(); ++battery) {
        const std::int32_t vf = battery->voltFactor;
        auto lines = FewestLines(numbers, vf, stretches);
        if (!lines || (result.ok && lines->size() >= result.lines.size())) continue;
        const std::vector<std::string_view> views(lines->begin(), lines->end());
        CorrectionTable table;
        const auto again = Recompute(table, views, "", "");
        if (!again.ok()) continue;
        const auto difference = CompareHeaders(again.output, header);
        if (!difference) {
            result.ok = true;
            result.lines = std::move(*lines);
            result.voltFactor = vf;
        } else if (!firstDifference) {
            firstDifference = difference;
        }
    }
    if (result.ok) return result;
    if (firstDifference) {
        const std::string found = firstDifference->foundMissing ? "(end of file)" : QuotedExcerpt(firstDifference->found);
        const std::string expected = firstDifference->expectedMissing ? "the end of the file" : QuotedExcerpt(firstDifference->expected);
        return fail({firstDifference->line, "no table gives this line: found " + found + ", a table's header has " + expected});
    }
    return fail({numbers.on.baseLine, "no table gives these thresholds (each point a whole millivolt in the units of "
                                      "a 12 V, 6 V or 2 V table, at most 81 points)"});
}

}  // namespace vorlix
