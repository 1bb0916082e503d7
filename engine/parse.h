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
    // The lines of the first and the last point read, which give MinTemp and MaxTemp.
    std::size_t firstPointLine = 0;
    std::size_t lastPointLine = 0;
    std::int32_t firstTemperature = 0;
    std::int32_t lastTemperature = 0;

    // "line 3: temperature not greater than the previous point"; empty when valid.
    std::string Describe(std::size_t errorLine) const;
    // The line to mark in the editor, and why, in words about that line: the line that failed
    // where one did, the two lines that make too wide a span (the later one marked). The
    // error report may name another line (too few points before a failure, a span past the
    // last line); that stays as it is.
    struct Marked {
        std::size_t line = 0;
        std::string reason;
    };
    Marked Mark(std::size_t errorLine) const;
};

// The fields' limits. A temperature has at most three characters, so it lies between -99 and
// 999 degrees; a voltage at most six, so "99.999" is the most that three decimals can write.
inline constexpr std::size_t kTemperatureCharacters = 3;
inline constexpr std::size_t kVoltageCharacters = 6;
inline constexpr std::int32_t kLowestTemperature = -99;
inline constexpr std::int32_t kHighestTemperature = 999;
inline constexpr std::int64_t kMaxThreeDecimalMillivolts = 99999;

// Validation of single fields; each yields the fault, ParseFault::None when the field passes.
// `previous` is the last accepted point's temperature, or nullptr before the first point.
ParseFault ParseTemperature(std::string_view field, const std::int32_t* previous, std::int32_t& value);
ParseFault ParseVoltage(std::string_view field, std::int32_t& millivolts);

enum class Column : std::uint8_t { Temperature, SwitchOn, SwitchOff };

// The voltage grid, one row per step: the parse moves both voltage bounds outward by the step
// of the span between the lowest and the highest voltage read (raw), and the diagram draws its
// lines at the step of the span between the bounds so moved (widened). A raw span up to
// `rawSpanUpTo` widens to at most `spanUpTo`, so both pick the same step and the bounds lie on
// the diagram's grid. Any other span (0, negative, beyond the last row) has the step 500;
// a single distinct voltage (raw span 0) thus widens to 1000 and gets the diagram's 20.
struct VoltageGridStep {
    std::int32_t step;  // millivolts
    std::int32_t rawSpanUpTo;
    std::int32_t spanUpTo;
};
inline constexpr VoltageGridStep kVoltageGridSteps[] = {
    {.step = 20, .rawSpanUpTo = 960, .spanUpTo = 1000},
    {.step = 50, .rawSpanUpTo = 1900, .spanUpTo = 2000},
    {.step = 100, .rawSpanUpTo = 4800, .spanUpTo = 5000},
    {.step = 200, .rawSpanUpTo = 9600, .spanUpTo = 10000},
};
inline constexpr std::int32_t kWidestVoltageStep = 500;

// The step by which the parse moves both voltage bounds outward, for the raw span.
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
