// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the input table text into the correction table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/correction_table.h"
#include "engine/lines.h"

namespace vorlix {

// Why a parse failed, for the status line and the command-line tool. The error report
// itself only ever names the line.
enum class ParseFault : std::uint8_t {
    None,
    TemperatureTooLong,       // more than 3 characters
    TemperatureNotNumber,     // empty, or not a whole decimal or hexadecimal number
    TemperatureNotRising,     // not greater than the previous point
    VoltageTooLong,           // more than 6 characters
    VoltageDotTooLate,        // first "." at the fourth character or later
    VoltageNotNumber,
    VoltageNegative,
    VoltageTooLarge,          // its millivolts do not fit a signed 32-bit integer
    TooManyFields,            // more than three fields
    TooManyPoints,            // an 82nd point
    SpanTooWide,              // more than 80 degrees between the lowest and highest point
    SingleTemperature,        // only one distinct temperature
    TooFewPoints,             // fewer than two points before the parse ended
};

// The plain-words reason ("temperature not greater than the previous point").
std::string_view FaultText(ParseFault fault);

// Two faults, because the line reported is not always the line that failed: a check of the
// whole table (too few points, one temperature) runs after the lines and overrides it.
struct ParseOutcome {
    ParseFault fault = ParseFault::None;  // what decided ErrorLine: a line's fault or the table's
    std::size_t failedLine = 0;           // the line that failed, 0 when none did
    ParseFault lineFault = ParseFault::None;  // why that line failed

    // "line 3: temperature not greater than the previous point"; empty when valid.
    std::string Describe(std::size_t errorLine) const;
};

// Validation of single fields; each yields the fault, ParseFault::None when the field passes.
// `previous` is the last accepted point's temperature, or nullptr before the first point.
ParseFault ParseTemperature(std::string_view field, const std::int32_t* previous, std::int32_t& value);
ParseFault ParseVoltage(std::string_view field, std::int32_t& millivolts);

enum class Column : std::uint8_t { Temperature, SwitchOn, SwitchOff };

// Where StoreField puts a field: the column of the candidate point, the bounds it widens and
// the value that widens neither. Named members, so that bounds and column cannot change places
// unseen: StoreField(v, {.column = on, .low = t.MinVoltage, .high = t.MaxVoltage, .sentinel = 0}).
struct FieldTarget {
    std::int32_t& column;
    std::int32_t& low;
    std::int32_t& high;
    std::int32_t sentinel;
};

// Writes `value` into the column of the candidate point, and widens [low, high] by it unless
// it equals the sentinel.
void StoreField(std::int32_t value, const FieldTarget& target);

// The grid step, in millivolts, by which the parse moves both voltage bounds outward, for the
// span between the lowest and the highest voltage read.
std::int32_t VoltageStep(std::int32_t span);

// Rebuilds every field it owns from the lines (line 1 first) and yields ErrorLine:
// 0 for a usable table, otherwise the line to report. Leaves VBaseOn, VBaseOff and the four
// per-degree tables alone.
std::size_t ParseTable(CorrectionTable& table, LineSource& lines, ParseOutcome* outcome = nullptr);
std::size_t ParseTable(CorrectionTable& table, std::span<const std::string_view> lines,
                       ParseOutcome* outcome = nullptr);

// "[Error] in line: (3)"
std::string ErrorReport(std::size_t errorLine);

}  // namespace vorlix
