// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The C header for the charger's firmware.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace vorlix
