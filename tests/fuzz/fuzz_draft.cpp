// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A compensation rule's text through the rule reader and the drafter: whatever it drafts
// parses without error or warning, as the chosen battery, and keeps to the rule's values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/battery.h"
#include "engine/draft.h"
#include "engine/recompute.h"
#include "engine/text.h"
#include "expect.h"

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CompensationRule rule;
    if (!ParseRule(text, rule).empty()) return 0;
    const DraftResult draft = DraftTable(rule);
    EXPECT(draft.ok() != draft.table.empty());  // a table, or a reason
    if (!draft.ok()) return 0;

    const auto lines = SplitLines(draft.table, FinalLineEnd::AddsNothing);
    EXPECT(lines.size() >= 2 && lines.size() <= 4, static_cast<long long>(lines.size()));
    CorrectionTable table;
    const RecomputeResult result = Recompute(table, lines, "d", "t");
    EXPECT(result.ok(), static_cast<long long>(result.errorLine));
    EXPECT(result.warnings.empty(), static_cast<long long>(result.warnings.size()));
    const int factor = BatteryOfCells(rule.cells)->voltFactor;
    EXPECT(table.VoltFactor == factor, table.VoltFactor, factor);
    EXPECT(table.MinTemp == rule.range.low && table.MaxTemp == rule.range.high, table.MinTemp, table.MaxTemp);
    // Half a millivolt of the table, scaled, plus half a millivolt of the walk's rounding.
    const std::int64_t bound = 500 * factor + 500;
    for (std::int32_t t = rule.range.low; t <= rule.range.high; ++t) {
        const int k = t - rule.range.low - 1;
        const std::int64_t on = k < 0 ? table.VBaseOn : table.VOnTable[k];
        const std::int64_t off = k < 0 ? table.VBaseOff : table.VOffTable[k];
        const std::int64_t dOn = on * 1000 - RuleMicrovolts(rule, true, t) * factor;
        const std::int64_t dOff = off * 1000 - RuleMicrovolts(rule, false, t) * factor;
        EXPECT(dOn >= -bound && dOn <= bound, t, dOn);
        EXPECT(dOff >= -bound && dOff <= bound, t, dOff);
        EXPECT(on < off, t, on - off);
    }
    return 0;
}
