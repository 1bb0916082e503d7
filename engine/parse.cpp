// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/parse.h"

#include <limits>

#include "engine/battery.h"
#include "engine/extended.h"
#include "engine/text.h"

namespace vorlix {
namespace {

constexpr std::int32_t kNoTemperature = -128;
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The tables' derived values are 32-bit two's-complement results; form them wide and wrap,
// so that an empty table (no temperature, no voltage) has its defined values without overflow.
std::int32_t Wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::string_view Strip(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
void StoreField(std::int32_t value, const FieldTarget& target) {
    target.column = value;
    if (value == target.sentinel) return;
    if (value < target.low) target.low = value;
    if (value > target.high) target.high = value;
}

}  // namespace

std::string_view FaultText(ParseFault fault) {
    switch (fault) {
        case ParseFault::None: return "";
        case ParseFault::TemperatureTooLong: return "temperature longer than 3 characters";
        case ParseFault::TemperatureNotNumber: return "temperature is not a whole number";
        case ParseFault::TemperatureNotRising: return "temperature not greater than the previous point";
        case ParseFault::VoltageTooLong: return "voltage longer than 6 characters";
        case ParseFault::VoltageDotTooLate: return "decimal point of a voltage after the third character";
        case ParseFault::VoltageNotNumber: return "voltage is not a number";
        case ParseFault::VoltageNegative: return "voltage is negative";
        case ParseFault::VoltageTooLarge: return "voltage too large";
        case ParseFault::TooManyFields: return "more than three fields";
        case ParseFault::TooManyPoints: return "more than 81 points";
        case ParseFault::SpanTooWide: return "temperatures span more than 80 degrees";
        case ParseFault::SingleTemperature: return "only one temperature";
        case ParseFault::TooFewPoints: return "fewer than two points";
    }
    return "";
}

std::string ParseOutcome::Describe(std::size_t errorLine) const {
    if (errorLine == 0) return {};
    std::string text = "line ";
    AppendInt(text, static_cast<std::int64_t>(errorLine));
    text += ": ";
    if (failedLine == errorLine) {
        text += FaultText(lineFault);
        return text;
    }
    text += FaultText(fault);
    // The report names line 1 when too few points stood before the failure; say where it was.
    if (failedLine != 0) {
        text += " before line ";
        AppendInt(text, static_cast<std::int64_t>(failedLine));
        text += ", which fails: ";
        text += FaultText(lineFault);
    }
    return text;
}

ParseOutcome::Marked ParseOutcome::Mark(std::size_t errorLine) const {
    if (errorLine == 0) return {};
    Marked marked;
    if (failedLine != 0) {
        marked.line = failedLine;
        marked.reason = "line ";
        AppendInt(marked.reason, static_cast<std::int64_t>(failedLine));
        marked.reason += ": ";
        marked.reason += FaultText(lineFault);
        if (failedLine != errorLine) {
            // Too few points, or one temperature, stood before it.
            marked.reason += "; so the table has ";
            marked.reason += FaultText(fault);
            marked.reason += " and the header names line ";
            AppendInt(marked.reason, static_cast<std::int64_t>(errorLine));
        }
        return marked;
    }
    if (fault == ParseFault::SpanTooWide) {
        marked.line = lastPointLine;
        marked.reason = "lines ";
        AppendInt(marked.reason, static_cast<std::int64_t>(firstPointLine));
        marked.reason += " and ";
        AppendInt(marked.reason, static_cast<std::int64_t>(lastPointLine));
        marked.reason += ": temperatures ";
        AppendInt(marked.reason, firstTemperature);
        marked.reason += " and ";
        AppendInt(marked.reason, lastTemperature);
        marked.reason += " span more than ";
        AppendInt(marked.reason, kMaxSpan);
        marked.reason += " degrees";
        return marked;
    }
    marked.line = errorLine;
    marked.reason = Describe(errorLine);
    return marked;
}

ParseFault ParseTemperature(std::string_view field, const std::int32_t* previous, std::int32_t& value) {
    if (field.size() > kTemperatureCharacters) return ParseFault::TemperatureTooLong;
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    int base = 10;
    if (!field.empty() && (field[0] == '$' || field[0] == 'x' || field[0] == 'X')) {
        base = 16;
        field.remove_prefix(1);
    } else if (field.size() >= 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
        base = 16;
        field.remove_prefix(2);
    }
    if (field.empty()) return ParseFault::TemperatureNotNumber;  // a sign or a prefix alone
    std::int32_t number = 0;
    for (const char c : field) {
        const int digit = base == 16 ? HexValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) return ParseFault::TemperatureNotNumber;
        number = number * base + digit;  // at most three digits: no overflow
    }
    if (negative) number = -number;
    if (previous != nullptr && number <= *previous) return ParseFault::TemperatureNotRising;
    value = number;
    return ParseFault::None;
}

ParseFault ParseVoltage(std::string_view field, std::int32_t& millivolts) {
    if (field.empty()) {
        millivolts = 0;
        return ParseFault::None;
    }
    if (field.size() > kVoltageCharacters) return ParseFault::VoltageTooLong;
    const auto dot = field.find('.');
    if (dot != std::string_view::npos && dot >= 3) return ParseFault::VoltageDotTooLate;

    // [sign] digits [. digits] [(e|E) [sign] digits], a digit or the "." required.
    std::size_t i = 0;
    bool negative = false;
    if (field[i] == '+' || field[i] == '-') negative = field[i++] == '-';
    auto digitsFrom = [&](std::size_t from) {
        std::size_t to = from;
        while (to < field.size() && IsDigit(field[to])) ++to;
        i = to;
        return field.substr(from, to - from);
    };
    const std::string_view whole = digitsFrom(i);
    bool hasDot = false;
    std::string_view fraction;
    if (i < field.size() && field[i] == '.') {
        hasDot = true;
        fraction = digitsFrom(i + 1);
    }
    if (whole.empty() && fraction.empty() && !hasDot) return ParseFault::VoltageNotNumber;
    char exponentSign = '+';
    std::string_view exponent;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        ++i;
        if (i < field.size() && (field[i] == '+' || field[i] == '-')) exponentSign = field[i++];
        exponent = digitsFrom(i);
    }
    if (i != field.size()) return ParseFault::VoltageNotNumber;

    // The text's value as one decimal integer and a power of ten: at most six digits, and
    // an exponent of at most four.
    std::uint64_t digits = 0;
    for (const char c : whole) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    for (const char c : fraction) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    std::int32_t power = 0;
    for (const char c : exponent) power = power * 10 + (c - '0');
    if (exponentSign == '-') power = -power;
    power -= static_cast<std::int32_t>(fraction.size());

    // Its nearest extended value; too large for extended precision: no number. (Six
    // characters cannot underflow.)
    Extended volts = Extended::FromDecimal(digits, power);
    if (!volts.IsFinite()) return ParseFault::VoltageNotNumber;
    if (negative) volts = -volts;
    const Extended product = volts * 1000;
    if (!product.IsFinite()) return ParseFault::VoltageTooLarge;
    const Extended rounded = RoundHalfEven(product);
    if (rounded < 0) return ParseFault::VoltageNegative;
    if (rounded > kInt32Max) return ParseFault::VoltageTooLarge;
    millivolts = RoundToInt32(rounded);
    return ParseFault::None;
}

std::int32_t VoltageStep(std::int32_t span) {
    // The same rows as the diagram's grid (GridStepFor), by the raw span.
    if (span < 1) return kWidestVoltageStep;
    for (const VoltageGridStep& row : kVoltageGridSteps)
        if (span <= row.rawSpanUpTo) return row.step;
    return kWidestVoltageStep;
}

std::size_t ParseTable(CorrectionTable& t, std::span<const std::string_view> lines, ParseOutcome* outcome) {
    SpanLines source(lines);
    return ParseTable(t, source, outcome);
}

std::size_t ParseTable(CorrectionTable& t, LineSource& lines, ParseOutcome* outcome) {
    t.ErrorLine = 0;
    t.PointCount = 0;
    t.DataNo = 0;
    t.VoltageSpan = 0;
    t.MinTemp = kInt32Max;
    t.MaxTemp = kNoTemperature;
    t.MinVoltage = kInt32Max;
    t.MaxVoltage = 0;

    ParseOutcome result;
    // Blank lines are neither points nor errors, so the source may pass over them; they still
    // count in the numbering.
    std::string_view text;
    for (std::size_t index = lines.NextLine(0, text); index != LineSource::kNone;
         index = lines.NextLine(index + 1, text)) {
        const std::size_t number = index + 1;
        std::string_view rest = Strip(text);
        std::int32_t temperature = kNoTemperature, on = 0, off = 0;
        std::size_t fields = 0;
        ParseFault fault = ParseFault::None;
        while (!rest.empty()) {
            std::string_view field;
            const auto semicolon = rest.find(';');
            if (semicolon != std::string_view::npos) {
                field = Strip(rest.substr(0, semicolon));
                rest = rest.substr(semicolon + 1);
            } else {
                field = Strip(rest);
                rest = {};
            }
            std::int32_t value = 0;
            if (fields == 0) {
                const std::int32_t* previous = t.PointCount > 0 ? &t.Temps[t.PointCount - 1] : nullptr;
                fault = ParseTemperature(field, previous, value);
                if (fault == ParseFault::None)
                    StoreField(value, {.column = temperature, .low = t.MinTemp, .high = t.MaxTemp,
                                       .sentinel = kNoTemperature});
            } else {
                fault = ParseVoltage(field, value);
                // A fourth or later field is tested but not stored.
                if (fault == ParseFault::None && fields == 1)
                    StoreField(value, {.column = on, .low = t.MinVoltage, .high = t.MaxVoltage, .sentinel = 0});
                if (fault == ParseFault::None && fields == 2)
                    StoreField(value, {.column = off, .low = t.MinVoltage, .high = t.MaxVoltage, .sentinel = 0});
            }
            if (fault != ParseFault::None) break;
            ++fields;
        }
        if (fault == ParseFault::None && fields > 3) fault = ParseFault::TooManyFields;
        const bool counts = temperature > kNoTemperature || on > 0 || off > 0;
        if (fault == ParseFault::None && counts && t.PointCount == kMaxPoints) fault = ParseFault::TooManyPoints;
        if (fault != ParseFault::None) {
            t.ErrorLine = number;
            result.failedLine = number;
            result.lineFault = result.fault = fault;
            break;
        }
        if (counts) {
            if (t.PointCount == 0) {
                result.firstPointLine = number;
                result.firstTemperature = temperature;
            }
            result.lastPointLine = number;
            result.lastTemperature = temperature;
            t.Temps[t.PointCount] = temperature;
            t.VOn[t.PointCount] = on;
            t.VOff[t.PointCount] = off;
            ++t.PointCount;
        }
    }

    t.VoltFactor = BatteryForHighest(t.MaxVoltage).voltFactor;
    t.DataNo = Wrap32(std::int64_t{t.MaxTemp} - t.MinTemp);
    const std::int32_t span = Wrap32(std::int64_t{t.MaxVoltage} - t.MinVoltage);
    const std::int32_t step = VoltageStep(span);
    // Both bounds move one whole step outward, also when they already lie on the grid.
    t.MinVoltage = Wrap32(std::int64_t{t.MinVoltage} - t.MinVoltage % step - step);
    t.MaxVoltage = Wrap32(std::int64_t{t.MaxVoltage} - t.MaxVoltage % step + step);
    t.VoltageSpan = Wrap32(std::int64_t{t.MaxVoltage} - t.MinVoltage);
    t.IndexBias = Wrap32(-std::int64_t{t.MinTemp} - 1);

    // A span too wide keeps the failed line, if any, as the one to report; when every line
    // was read the fault lies past the last line, so the report names line n + 1.
    if (t.DataNo > kMaxSpan) {
        // The line count is asked for only here, when the parse has read every line.
        t.ErrorLine = result.failedLine != 0 ? result.failedLine : lines.Count() + 1;
        if (result.failedLine == 0) result.fault = ParseFault::SpanTooWide;
    }
    if (t.DataNo == 0) {
        t.ErrorLine = 1;
        result.fault = ParseFault::SingleTemperature;
    }
    if (t.PointCount < 2) {
        t.ErrorLine = 1;
        result.fault = ParseFault::TooFewPoints;
    }
    if (t.ErrorLine == 0) result = {};
    if (outcome != nullptr) *outcome = result;
    return t.ErrorLine;
}

std::string ErrorReport(std::size_t errorLine) {
    std::string text = "[Error] in line: (";
    AppendInt(text, static_cast<std::int64_t>(errorLine));
    text += ')';
    return text;
}

}  // namespace vorlix
