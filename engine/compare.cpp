// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compare.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <tuple>

#include "engine/lines.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// The firmware's reading of one difference: the low byte of what the array's initialiser holds,
// as a signed byte; added to a 16-bit sum that wraps.
std::uint16_t Step(std::uint16_t sum, std::int64_t difference) {
    // The cast to unsigned keeps the low eight bits of a negative number too, and the signed byte
    // then gives them back their sign: 200 is 0xC8 and counts as -56, -300 ends in 0xD4 and counts
    // as -44, while -128 to 127 pass unchanged.
    const auto byte = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint64_t>(difference) & 0xFF));
    return static_cast<std::uint16_t>(sum + byte);
}

// The base belongs to the lowest degree and each difference leads to the next one, so n
// differences give n + 1 values: 13600 with -20 and -30 gives 13600, 13580, 13550. No differences
// leave the base alone.
template <class Difference>
std::vector<std::int32_t> Thresholds(std::int64_t base, std::span<const Difference> differences) {
    std::vector<std::int32_t> values;
    values.reserve(differences.size() + 1);
    // The base wraps to 16 bits like every later sum, so 70000 starts at 4464. The results are
    // stored as 32-bit values, which lets later subtractions go negative.
    auto sum = static_cast<std::uint16_t>(base);
    values.push_back(sum);
    for (const Difference difference : differences) {
        sum = Step(sum, difference);
        values.push_back(sum);
    }
    return values;
}

void AppendValue(std::string& out, const std::optional<std::int32_t>& value) {
    if (value) AppendInt(out, *value);
    else out += '-';
}

void AppendSigned(std::string& out, std::int64_t value) {
    if (value >= 0) out += '+';
    AppendInt(out, value);
}

// "on 13600 -> 13650 mV (+50)", the difference only where both sides have a value.
void AppendSide(std::string& out, std::string_view name, const std::optional<std::int32_t>& old,
                const std::optional<std::int32_t>& now) {
    out += name;
    out += ' ';
    AppendValue(out, old);
    out += " -> ";
    AppendValue(out, now);
    out += " mV";
    if (old && now) {
        out += " (";
        AppendSigned(out, std::int64_t{*now} - *old);
        out += ')';
    }
}

std::string Line(const DegreeComparison& degree) {
    std::string out;
    AppendInt(out, degree.temperature, 3);
    out += ' ';
    out += kDegrees;
    out += ": ";
    AppendSide(out, "on", degree.oldOn, degree.newOn);
    out += ", ";
    AppendSide(out, "off", degree.oldOff, degree.newOff);
    return out;
}

// `values` must be the on or off list of `side` itself, whose first entry belongs to minTemp: with
// minTemp -20, the value at -18 is entry 2. The range test has to come first, as a temperature
// below minTemp would turn into a huge index.
std::optional<std::int32_t> ValueAt(const std::vector<std::int32_t>& values, const FirmwareThresholds& side,
                                    std::int32_t temperature) {
    if (!side.Covers(temperature)) return std::nullopt;
    return values[static_cast<std::size_t>(temperature - side.minTemp)];
}

}  // namespace

// Needs a table whose recomputation succeeded: DataNo sets how many entries of the two arrays are
// read, and whatever lies behind them is ignored.
FirmwareThresholds FirmwareReading(const CorrectionTable& table) {
    const auto n = static_cast<std::size_t>(table.DataNo);
    return {.minTemp = table.MinTemp,
            .on = Thresholds(table.VBaseOn, std::span<const std::int32_t>(table.DvOn, n)),
            .off = Thresholds(table.VBaseOff, std::span<const std::int32_t>(table.DvOff, n))};
}

FirmwareThresholds FirmwareReading(const HeaderThresholds& header) {
    return {.minTemp = header.minTemp,
            .on = Thresholds(header.baseOn, std::span<const std::int64_t>(header.dvOn)),
            .off = Thresholds(header.baseOff, std::span<const std::int64_t>(header.dvOff))};
}

bool IsHeaderFile(std::string_view name, std::string_view bytes) {
    const bool named = name.ends_with(".h") || name.ends_with(".H");
    // A UTF-8 byte-order mark before the banner (an editor's "UTF-8 with BOM") is no table's
    // first character: standard input then reads as the same file named .h does.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Compared as unsigned, bytes from 128 up count as characters; as negative chars they would be
    // skipped like blanks. Blank or empty text has no first character, so the name alone decides.
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
    return named || (first != bytes.end() && (*first == '/' || *first == '#'));
}

// Thresholds are filled in only after a successful read; otherwise the outcome stays in `numbers`
// for a header or in `recomputed` for a table.
ComparisonSide ReadComparisonSide(std::string_view name, std::string_view bytes) {
    ComparisonSide side;
    side.header = IsHeaderFile(name, bytes);
    if (side.header) {
        side.numbers = ReadHeaderThresholds(bytes);
        if (side.numbers.ok) side.thresholds = FirmwareReading(side.numbers);
        return side;
    }
    TextLines lines(bytes);
    CorrectionTable table;
    side.recomputed = Recompute(table, lines, "", "");
    if (side.recomputed.ok()) side.thresholds = FirmwareReading(table);
    return side;
}

// The binary search relies on the rising order in which CompareThresholds adds the degrees. It
// stops at the first degree not below the one asked for, hence the equality test: between 10 and
// 12, a search for 11 stops at 12 and yields null. The pointer leads into `degrees` and lasts only
// as long as that vector is unchanged.
const DegreeComparison* Comparison::At(std::int32_t temperature) const {
    const auto found = std::lower_bound(degrees.begin(), degrees.end(), temperature,
                                        [](const DegreeComparison& d, std::int32_t t) { return d.temperature < t; });
    return found != degrees.end() && found->temperature == temperature ? &*found : nullptr;
}

Comparison CompareThresholds(const FirmwareThresholds& old, const FirmwareThresholds& now) {
    Comparison result;
    // Two ranges that do not meet leave the degrees between them out of the union.
    for (std::int32_t t = std::min(old.minTemp, now.minTemp); t <= std::max(old.MaxTemp(), now.MaxTemp()); ++t) {
        if (!old.Covers(t) && !now.Covers(t)) continue;
        DegreeComparison& degree = result.degrees.emplace_back();
        degree.temperature = t;
        degree.oldOn = ValueAt(old.on, old, t);
        degree.oldOff = ValueAt(old.off, old, t);
        degree.newOn = ValueAt(now.on, now, t);
        degree.newOff = ValueAt(now.off, now, t);
        // An equal degree stays in `degrees`, where At finds it and the summary's total counts it,
        // but gets no line.
        if (!degree.Differs()) continue;
        result.lines.push_back(Line(degree));
        // A degree missing on one side has its line but no change to measure, and the dereferences
        // below need all four values.
        if (!degree.InBoth()) continue;
        // Rising temperatures, switch-on before switch-off: only a strictly larger move replaces.
        for (const auto& [column, before, after] : {std::tuple{Column::SwitchOn, *degree.oldOn, *degree.newOn},
                                                    std::tuple{Column::SwitchOff, *degree.oldOff, *degree.newOff}}) {
            const std::int32_t change = after - before;
            if (change == 0) continue;
            // Sizes are compared without sign, but the change keeps its own: after +50, a -50
            // changes nothing and a -60 takes its place.
            if (!result.largest || std::abs(change) > std::abs(result.largest->change))
                result.largest = ThresholdChange{.change = change, .column = column, .temperature = t};
        }
    }

    AppendInt(result.summary, static_cast<std::int64_t>(result.lines.size()));
    result.summary += " of ";
    AppendInt(result.summary, static_cast<std::int64_t>(result.degrees.size()));
    result.summary += " degrees differ";
    if (result.largest) {
        result.summary += "; largest change ";
        AppendSigned(result.summary, result.largest->change);
        result.summary += result.largest->column == Column::SwitchOn ? " mV (switch-on at " : " mV (switch-off at ";
        AppendInt(result.summary, result.largest->temperature);
        result.summary += ' ';
        result.summary += kDegrees;
        result.summary += ')';
    }
    return result;
}

}  // namespace vorlix
