// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole way from the input lines to the header text, shared by the window and the
// command-line tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/correction_table.h"
#include "engine/parse.h"

namespace vorlix {

// Things a valid table does that the firmware will not like; the header is still built
// exactly as it stands.
enum class WarningKind : std::uint8_t {
    DifferenceOutOfRange,  // a per-degree difference outside int8_t
    BaseCut,               // a base threshold above 65535 mV, cut to 16 bits
    FirstPointMissing,     // the first point gives no voltage for a column: the curve starts at 0 V
    ColumnEmpty,           // no point gives a voltage for a column
    OnNotBelowOff,         // at some degree switch-on is not below switch-off: the charger
                           // would switch off before it switches on
};

struct Warning {
    WarningKind kind;
    Column column;               // SwitchOn or SwitchOff
    std::int32_t temperature;    // the degree concerned (MinTemp for the bases), the first one
    std::int64_t value;          // the difference, the scaled base before the cut, or the
                                 // number of degrees where switch-on is not below switch-off
    std::string text;            // plain words, single-byte text
};

struct RecomputeResult {
    std::size_t errorLine = 0;      // 0: valid table, header built
    ParseOutcome outcome;
    std::string reason;             // plain words for the error; empty when valid
    std::vector<Warning> warnings;  // only for a valid table
    std::string output;             // the header (lines ended by CR), or the error report

    bool ok() const { return errorLine == 0; }
};

// Parses, and for a valid table computes the per-degree tables and builds the header.
// The warnings as lines for a list the user reads (the status line's tooltip): one line for each
// warning, except that differences out of range at a run of neighbouring degrees, of one column
// and one sign, share one line that names the run and the difference farthest out.
std::vector<std::string> WarningLines(const std::vector<Warning>& warnings);

RecomputeResult Recompute(CorrectionTable& table, LineSource& lines, std::string_view date,
                          std::string_view time);
// As Recompute, but a valid table's output is left empty: its header is BuildHeaderText's
// (engine/header_text.h) of the table as this leaves it, for a caller that has something to show
// before the header.
RecomputeResult RecomputeWithoutHeader(CorrectionTable& table, LineSource& lines);
RecomputeResult Recompute(CorrectionTable& table, std::span<const std::string_view> lines,
                          std::string_view date, std::string_view time);

}  // namespace vorlix
