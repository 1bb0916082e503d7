// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a header opened to get its table back, and as a table whose header must
// give a table back. A recovered table must build the header it came from (the date line
// aside), and never have more points than a table that gave that header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/header_text.h"
#include "engine/recompute.h"
#include "engine/recover.h"
#include "engine/text.h"

#include "expect.h"

using namespace vorlix;

namespace {

// Yields the recovered table's point count; aborts unless it builds `header` again.
int CheckRecovered(const RecoveredTable& recovered, std::string_view header) {
    EXPECT(recovered.reason.empty() && recovered.line == 0);
    EXPECT(recovered.lines.size() >= 2 && recovered.lines.size() <= kMaxPoints, recovered.lines.size());
    const std::vector<std::string_view> lines(recovered.lines.begin(), recovered.lines.end());
    CorrectionTable table;
    const auto again = Recompute(table, lines, "22.12.2026", "06:00:00");
    EXPECT(again.ok(), again.errorLine);
    const auto difference = CompareHeaders(again.output, header);
    EXPECT(!difference, difference ? difference->line : 0);
    EXPECT(static_cast<std::size_t>(table.PointCount) == recovered.lines.size(), table.PointCount);
    return table.PointCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const RecoveredTable fromBytes = RecoverTable(bytes);
    if (fromBytes.ok) {
        CheckRecovered(fromBytes, bytes);
    } else {
        EXPECT(!fromBytes.reason.empty() && fromBytes.lines.empty());
    }

    const auto lines = SplitLines(bytes, FinalLineEnd::AddsEmptyLine);
    CorrectionTable table;
    const auto result = Recompute(table, lines, "01/01/70", "00:00:00");
    if (!result.ok()) return 0;
    const RecoveredTable recovered = RecoverTable(result.output);
    EXPECT(recovered.ok, recovered.line);
    EXPECT(CheckRecovered(recovered, result.output) <= table.PointCount, table.PointCount);
    return 0;
}
