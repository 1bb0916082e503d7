// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the engine tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/correction_table.h"
#include "engine/parse.h"
#include "engine/sample.h"

namespace vorlix::test {

inline std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

inline std::size_t Parse(CorrectionTable& table, const std::vector<std::string>& lines,
                         ParseOutcome* outcome = nullptr) {
    const auto views = Views(lines);
    return ParseTable(table, views, outcome);
}

inline std::vector<std::string> SampleLines() { return {kSampleTable.begin(), kSampleTable.end()}; }

}  // namespace vorlix::test
