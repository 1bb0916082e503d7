// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The C header for the charger's firmware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/correction_table.h"

namespace vorlix {

inline constexpr std::string_view kApplicationName = "Vorlix";

// One per-degree table as rows of ten values: differences (absolute = false) in "%3d",
// thresholds in "%5d", each row closed by a comment naming its ten degrees.
std::string FormatDataRows(const CorrectionTable& table, const std::int32_t (&values)[kTableEntries],
                           bool absolute);

// The whole header; every line ends in a lone CR, the degree sign is the byte 0xB0.
// `date` and `time` are the caller's clock texts (read the date first).
std::string BuildHeaderText(const CorrectionTable& table, std::string_view date, std::string_view time);

// A header's lines as an editor holds them: cut at CR, LF and CR LF, and a line end after the
// last line is no line.
std::vector<std::string_view> HeaderLines(std::string_view text);

// The export form, as both the window and vorlix-header write a header: its lines with CR LF
// between them and nothing after the last.
std::string ExportedHeader(const std::vector<std::string_view>& lines);

// The first line where two header texts differ, counted from 1. The date line (line 2) is not
// compared, CR LF, LF and CR compare equal, and a line end after the last line is no line.
// A line that one text lacks reads as empty, with `missing` telling which side lacks it.
struct HeaderDifference {
    std::size_t line = 0;
    std::string expected, found;
    bool expectedMissing = false, foundMissing = false;
};
std::optional<HeaderDifference> CompareHeaders(std::string_view expected, std::string_view found);

}  // namespace vorlix
