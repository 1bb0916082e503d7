// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draft.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/battery.h"
#include "engine/correction_table.h"
#include "engine/parse.h"
#include "engine/recompute.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// Turns a battery's temperature-compensation rule into a table text, and reads such a rule from a
// line of key=value items. ParseRule cuts the line at its commas, has ReadDecimal turn each figure
// into an exact scaled integer and fills the gaps from a preset, whose own rule is text in the
// same form. DraftTable first has CheckFigures bound the rule, then evaluates it with
// RuleMicrovolts, rounds to millivolts, writes the rows and runs them back through Recompute
// before handing them out. Refusals travel as plain text: an empty reason means success. No state
// is kept between calls; the presets are constant.
std::string Volts(std::int64_t millivolts) { return FormatScaled(millivolts, 3) + " V"; }

std::string_view ThresholdName(bool on) { return on ? "switch-on" : "switch-off"; }

std::string_view BatteryName(int voltFactor) { return BatteryOfFactor(voltFactor).name; }

// The factor the parse gives a table whose highest voltage is `millivolts`.
int ParsedVoltFactor(std::int64_t millivolts) { return BatteryForHighest(millivolts).voltFactor; }

// Half away from zero; the drafted voltages are positive, so in effect half up.
std::int64_t RoundToMillivolts(std::int64_t microvolts) {
    // Integer division drops the remainder toward zero, so the negative side is rounded on its
    // magnitude: 2250500 gives 2251 and -1500 gives -2. Negative values do arrive here, since
    // DraftTable rounds a threshold before it tests its sign.
    return microvolts >= 0 ? (microvolts + 500) / 1000 : -((-microvolts + 500) / 1000);
}

// Strips blanks and tabs only, and returns a view into the caller's text, which must outlive it. A
// text of nothing but blanks becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// Only the form is judged here: an inverted window such as 40..5 is read as it stands and left to
// CheckFigures. `window` is untouched on failure.
bool ParseWindow(std::string_view text, TemperatureWindow& window) {
    // The cut is at the first "..", so "-20..50" gives "-20" and "50", while "5...40" leaves ".40"
    // on the right, which is no whole number and fails.
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) return false;
    std::int64_t low = 0, high = 0;
    if (!ParseDecimal(Trim(text.substr(0, dots)), 0, kFigureLimit, low) ||
        !ParseDecimal(Trim(text.substr(dots + 2)), 0, kFigureLimit, high))
        return false;
    // kFigureLimit is 1e9, below the 32-bit maximum, so neither cast can lose anything.
    window = {static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)};
    return true;
}

// Yields the first objection, or an empty text. The order matters: later steps, here and in
// DraftTable, rely on the bounds that earlier ones set.
std::string CheckFigures(const CompensationRule& rule) {
    if (rule.cells != 1 && rule.cells != 3 && rule.cells != 6)
        return "a battery has 1, 3 or 6 cells (a 2 V cell, a 6 V or a 12 V battery), not " + FormatInt(rule.cells);
    if (rule.reference < kLowestTemperature || rule.reference > kHighestTemperature)
        return "the reference temperature " + DegreesText(rule.reference) + " lies outside -99..999 " +
               std::string(kDegrees);
    for (const bool on : {true, false}) {
        const ThresholdRule& t = on ? rule.on : rule.off;
        // Keeps the arithmetic of RuleMicrovolts within 64 bits: with 6 cells, figures of at most
        // 1e9 and a distance of at most 1098 degrees from the reference, the sum stays below 7e12.
        if (t.cellMicrovolts < -kFigureLimit || t.cellMicrovolts > kFigureLimit ||
            t.microvoltsPerDegree < -kFigureLimit || t.microvoltsPerDegree > kFigureLimit)
            return std::string("the ") + std::string(ThresholdName(on)) + " figures are beyond any battery's";
    }
    const TemperatureWindow& range = rule.range;
    // Both ends are held against both limits because their order is not known yet; an inverted
    // range could otherwise slip one far-off end past the test.
    if (range.low < kLowestTemperature || range.high > kHighestTemperature || range.high < kLowestTemperature ||
        range.low > kHighestTemperature)
        return "the table's temperatures run from -99 to 999 " + std::string(kDegrees);
    const std::int64_t span = std::int64_t{range.high} - range.low;
    // Equal ends are refused too, so a draft has at least two points.
    if (span < 1)
        return "the range's highest temperature (" + DegreesText(range.high) + ") is not above its lowest (" +
               DegreesText(range.low) + ")";
    // A span of 80 degrees is 81 whole degrees, just the room of the per-degree tables: -20..60
    // passes, -20..61 does not.
    if (span > kMaxSpan) return "the range spans " + FormatInt(span) + " degrees; a table spans at most 80";
    if (rule.hold) {
        const TemperatureWindow& hold = *rule.hold;
        const std::string window = FormatInt(hold.low) + ".." + FormatInt(hold.high);
        // std::clamp in RuleMicrovolts has undefined behaviour when its low bound exceeds its high
        // one, so this must be refused before any evaluation.
        if (hold.low > hold.high)
            return "the hold window " + window + " is inverted: its low edge lies above its high edge";
        // The window must share at least one degree with the range. A clamped temperature then
        // stays inside the range; with range -20..50 and hold 60..70 every degree would take the
        // value at 60.
        if (hold.high < range.low || hold.low > range.high)
            return "the hold window " + window + " lies outside the range " + FormatInt(range.low) + ".." +
                   FormatInt(range.high);
    }
    return {};
}

}  // namespace

int CellsVoltFactor(int cells) {
    const Battery* battery = BatteryOfCells(cells);
    return battery != nullptr ? battery->voltFactor : 0;
}

// Works on the whole battery. With 6 cells, 2.25 V and -3 mV per cell and reference 25, t = -20
// gives 6 * 2250000 + (-18000) * (-45) = 14310000, or 14.31 V. The hold window must not be
// inverted.
std::int64_t RuleMicrovolts(const CompensationRule& rule, bool on, std::int32_t t) {
    if (rule.hold) t = std::clamp(t, rule.hold->low, rule.hold->high);
    const ThresholdRule& threshold = on ? rule.on : rule.off;
    // A per-battery coefficient already counts every cell, so -18000 is used as it is, where -3000
    // per cell is first multiplied by 6.
    const std::int64_t coefficient = threshold.perBattery ? threshold.microvoltsPerDegree
                                                          : rule.cells * threshold.microvoltsPerDegree;
    return rule.cells * threshold.cellMicrovolts + coefficient * (std::int64_t{t} - rule.reference);
}

// Each check returns at the first refusal, and `table` is filled only at the very end, so a
// refused result carries a reason and no text.
DraftResult DraftTable(const CompensationRule& rule) {
    DraftResult result;
    if (std::string reason = CheckFigures(rule); !reason.empty()) {
        result.reason = std::move(reason);
        return result;
    }

    // The rule is straight between the hold window's edges and flat outside them, so these
    // points are all the interpolation needs.
    std::vector<std::int32_t> points = {rule.range.low};
    if (rule.hold) {
        // The two comparisons keep the points strictly rising and free of duplicates. Range
        // -20..50 with hold 0..40 gives -20, 0, 40, 50; hold 5..5 adds 5 once; an edge on or
        // beyond an end of the range adds nothing.
        for (const std::int32_t edge : {rule.hold->low, rule.hold->high})
            if (edge > points.back() && edge < rule.range.high) points.push_back(edge);
    }
    points.push_back(rule.range.high);

    struct Point {
        std::int32_t temperature;
        std::int64_t on, off;  // millivolts of the whole battery
    };
    std::vector<Point> rows;
    // Gathered over both thresholds. A straight piece has its extremes at its ends, so the highest
    // value at the points is the highest of the whole table; the same holds for the two voltage
    // limits tested below.
    std::int64_t highest = 0;
    for (const std::int32_t t : points) {
        Point row{t, RoundToMillivolts(RuleMicrovolts(rule, true, t)),
                  RoundToMillivolts(RuleMicrovolts(rule, false, t))};
        for (const bool on : {true, false}) {
            const std::int64_t mv = on ? row.on : row.off;
            const std::string name = "the " + std::string(ThresholdName(on)) + " threshold at " + DegreesText(t);
            // Tested after rounding: a threshold of 400 microvolts counts as 0 V and is refused.
            if (mv <= 0) {
                result.reason = name + " is at or below 0 V (" + Volts(mv) + ")";
                return result;
            }
            if (mv > kMaxThreeDecimalMillivolts) {
                result.reason =
                    name + ", " + Volts(mv) + ", does not fit the table's six characters (at most 99.999 V)";
                return result;
            }
            highest = std::max(highest, mv);
        }
        rows.push_back(row);
    }

    // Straight pieces can cross between points: look at every whole degree.
    for (std::int32_t t = rule.range.low; t <= rule.range.high; ++t) {
        const std::int64_t on = RuleMicrovolts(rule, true, t);
        const std::int64_t off = RuleMicrovolts(rule, false, t);
        // Compared in exact microvolts, with equality refused as well. Rounding serves the message
        // only, so two thresholds less than a millivolt apart may be printed as the same voltage.
        // The scan rises, so the lowest offending temperature is the one named.
        if (on >= off) {
            result.reason = "switch-on (" + Volts(RoundToMillivolts(on)) + ") is not below switch-off (" +
                            Volts(RoundToMillivolts(off)) + ") at " + DegreesText(t) +
                            ": the charger would switch off before it switches on";
            return result;
        }
    }

    // The parse infers the battery from the highest voltage alone, so a rule for one battery can
    // give a table that reads as another.
    const int wanted = CellsVoltFactor(rule.cells);
    if (const int parsed = ParsedVoltFactor(highest); parsed != wanted) {
        result.reason = "the highest voltage, " + Volts(highest) + ", ";
        // The factor is 6 / cells, so a larger one means a smaller battery. Six cells want 1;
        // should their highest voltage read as a 6 V battery, with factor 2, it is too low and the
        // message says "is below 12 V". A smaller factor than wanted means the voltage is too
        // high.
        result.reason += parsed > wanted ? (wanted == 1 ? "is below 12 V" : "is below 6 V")
                                         : (wanted == 6 ? "is 6 V or more" : "is 12 V or more");
        result.reason += ": the table would be read as " + std::string(BatteryName(parsed)) + ", not as " +
                         std::string(BatteryName(wanted));
        return result;
    }

    std::string text;
    for (const Point& row : rows) {
        AppendInt(text, row.temperature, 3);
        text += ';';
        text += FormatScaled(row.on, 3);
        text += ';';
        text += FormatScaled(row.off, 3);
        text += '\n';
    }

    // The table must come out of the parse as drafted: no error, no warning, the battery's factor.
    const auto lines = SplitLines(text, FinalLineEnd::AddsNothing);
    // A reference into the result, so the recompute fills `parsed` directly. After a refusal below
    // it may hold the rejected table, hence callers go by ok() first.
    CorrectionTable& table = result.parsed;
    const RecomputeResult check = Recompute(table, lines, "", "");
    if (!check.ok()) {
        result.reason = "the drafted table does not parse: " + check.reason;
        return result;
    }
    if (!check.warnings.empty()) {
        result.reason = "the drafted table would warn: " + check.warnings.front().text;
        return result;
    }
    // Asks the table as actually read; the test before the text was written only predicted the
    // factor from the highest voltage.
    if (table.VoltFactor != wanted) {
        result.reason = "the table would be read as " + std::string(BatteryName(table.VoltFactor));
        return result;
    }
    result.table = std::move(text);
    return result;
}

// For callers that need no distinction between the faults; `value` keeps its old content when the
// result is false.
bool ParseDecimal(std::string_view text, int decimals, std::int64_t limit, std::int64_t& value) {
    return ReadDecimal(text, decimals, limit, value) == DecimalFault::None;
}

// Digits are gathered as one integer while decimals are counted, then zeros pad it to the unit:
// "2.25" with 6 decimals gathers 225, then grows by four zeros to 2250000. `value` is written on
// success only.
DecimalFault ReadDecimal(std::string_view text, int decimals, std::int64_t limit, std::int64_t& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t whole = 0;
    int digits = 0, fraction = 0;
    bool dot = false, tooMany = false, tooLarge = false;
    // The whole text is read before a verdict: "x" anywhere makes it no number at all.
    for (const char c : text) {
        // Only the first dot is taken; a second one falls through to the digit test and makes the
        // text no number.
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (c < '0' || c > '9') return DecimalFault::NotANumber;
        ++digits;
        // The remaining characters are still checked, but no longer accumulated, so a very long
        // number cannot overflow. `limit` itself must leave room for one more decimal digit in 64
        // bits.
        if (tooLarge) continue;
        if (dot) {
            // Decimals beyond the unit are allowed only as trailing zeros.
            if (fraction == decimals) {
                // With no decimals allowed, "6.0" passes as 6 and "6.5" is a fault.
                if (c != '0') tooMany = true;
                continue;
            }
            ++fraction;
        }
        whole = whole * 10 + (c - '0');
        if (whole > limit) tooLarge = true;
    }
    // Catches the empty text, a lone sign and a lone dot. "5." and ".5" have a digit and pass.
    if (digits == 0) return DecimalFault::NotANumber;
    if (tooLarge) return DecimalFault::TooLarge;
    if (tooMany) return DecimalFault::TooManyDecimals;
    for (; fraction < decimals; ++fraction) {
        whole *= 10;
        // The limit applies to the scaled value: with 6 decimals and a limit of 1e9, "1000" is
        // accepted and "1001" is too large.
        if (whole > limit) return DecimalFault::TooLarge;
    }
    value = negative ? -whole : whole;
    return DecimalFault::None;
}

namespace {

// The switch-off threshold is the voltage that ends the charge (absorption, bulk, cyclic or
// equalize charge), the switch-on threshold the one the battery rests at before the charge
// must start again (float).
constexpr std::array<Preset, 4> kPresets = {{
    {"flooded-deep-cycle",
     "12 V flooded deep-cycle lead-acid: off at absorption (14.8 V), back on at float (13.2 V), "
     "at 25 \xB0" "C, for -20..45 \xB0" "C",
     "cells=6,ref=25,on=2.2,on-coef=-5.04,off=2.4667,off-coef=-5.04,range=-20..45",
     "a flooded deep-cycle battery maker's technical manual: absorption 14.8 V and float 13.2 V for 12 V "
     "at 77 \xB0" "F (25 \xB0" "C), 0.028 V per cell per 10 \xB0" "F (5.04 mV/\xB0" "C), operating "
     "-20..+45 \xB0" "C"},
    {"gel",
     "12 V gel: off at bulk (2.40 V/cell), back on at float (2.25 V/cell), at 25 \xB0" "C",
     "cells=6,ref=25,on=2.25,on-coef=-5,off=2.4,off-coef=-5,range=-20..50",
     "a gel battery maker's technical manual: bulk 2.40 V/cell, float 2.25 V/cell, 5.0 mV/\xB0" "C per "
     "cell around 25 \xB0" "C (the range is Vorlix's default)"},
    {"vrla-standby",
     "12 V sealed lead-acid (VRLA) in standby use: off at the cyclic charge's lowest (2.40 V/cell), "
     "back on at float (2.275 V/cell), at 20 \xB0" "C",
     "cells=6,ref=20,on=2.275,on-coef=-3,off=2.4,off-coef=-3,range=-20..50",
     "a sealed lead-acid (VRLA) maker's technical manual: float 2.275 \xB1 0.005 V/cell at 20 \xB0" "C, "
     "\xB1" "3 mV/\xB0" "C per cell, cyclic 2.40..2.50 V/cell, compensation compulsory above 40 \xB0" "C "
     "(the float's coefficient serves both; the range is Vorlix's default)"},
    {"vrla-window",
     "12 V VRLA on a charger that compensates from 5 to 40 \xB0" "C only: off at equalize "
     "(2.35 V/cell), back on at float (2.25 V/cell), at 25 \xB0" "C",
     "cells=6,ref=25,on=2.25,on-coef=-3,off=2.35,off-coef=-5,range=-20..50,hold=5..40",
     "a battery charger maker's manual, VRLA setting: float 2.25 V/cell at -3 mV/\xB0" "C, equalize "
     "2.35 V/cell at -5 mV/\xB0" "C, no compensation below 5 \xB0" "C or above 40 \xB0" "C (the reference, "
     "25 \xB0" "C, and the range are Vorlix's defaults)"},
}};

std::string PresetNames() {
    std::string names;
    for (const Preset& preset : kPresets) {
        if (!names.empty()) names += ", ";
        names += preset.name;
    }
    return names;
}

}  // namespace

std::span<const Preset> Presets() { return kPresets; }

// Names match exactly, case included. The pointer leads into the constant array, so it stays valid
// and is not the caller's to free.
const Preset* FindPreset(std::string_view name) {
    for (const Preset& preset : kPresets)
        if (preset.name == name) return &preset;
    return nullptr;
}

// Reads all items first and settles presets and missing keys afterwards, so the order of the keys
// has no effect on the rule. Figures are judged by form and size only: "cells=4" is accepted here
// and refused by DraftTable.
std::string ParseRule(std::string_view text, CompensationRule& rule) {
    // The order must match kNames, since a name's position there is cast to its Key. kKeys comes
    // last and serves as the count.
    enum Key { kCells, kRef, kOn, kOnCoef, kOnCoefBattery, kOff, kOffCoef, kOffCoefBattery, kRange, kHold, kPreset, kKeys };
    static constexpr std::array<std::string_view, kKeys> kNames = {
        "cells", "ref", "on", "on-coef", "on-coef-battery", "off", "off-coef", "off-coef-battery", "range", "hold", "preset"};
    // Drives the duplicate test, the choice between given and preset figures, and the search for
    // missing keys.
    std::array<bool, kKeys> seen{};
    CompensationRule parsed;
    parsed.hold.reset();
    const Preset* preset = nullptr;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma the count is npos and the rest of the text is taken. A trailing comma
        // leaves an empty last item, which fails as no key=value.
        const std::string_view item = Trim(text.substr(0, comma));
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return "expected key=value, found " + Quoted(item);
        const std::string_view name = Trim(item.substr(0, equals));
        const std::string_view value = Trim(item.substr(equals + 1));
        const auto found = std::find(kNames.begin(), kNames.end(), name);
        if (found == kNames.end())
            return "unknown key " + Quoted(name) +
                   " (keys: cells, ref, on, on-coef, on-coef-battery, off, off-coef, off-coef-battery, range, hold, "
                   "preset)";
        const auto key = static_cast<Key>(found - kNames.begin());
        if (seen[key]) return Quoted(name) + " is given twice";
        seen[key] = true;
        std::int64_t number = 0;
        const std::string bad = Quoted(name) + " is not ";
        // A figure of sound form but beyond any battery is no "not a ..." case.
        const auto figure = [&](int decimals, const std::string& what) -> std::string {
            switch (ReadDecimal(value, decimals, kFigureLimit, number)) {
            case DecimalFault::None:
                return {};
            case DecimalFault::TooLarge:
                return Quoted(name) + " is too large for any battery: " + Quoted(value);
            default:
                return bad + what + ": " + Quoted(value);
            }
        };
        std::string reason;
        switch (key) {
        case kCells:
        case kRef:
            reason = figure(0, key == kCells ? "a number of cells" : "a whole number of degrees");
            if (!reason.empty()) return reason;
            if (key == kCells)
                parsed.cells = static_cast<int>(number);
            else
                parsed.reference = static_cast<std::int32_t>(number);
            break;
        case kOn:
        case kOff:
            reason = figure(6, "a voltage per cell in volts, at most 6 decimals");
            if (!reason.empty()) return reason;
            (key == kOn ? parsed.on : parsed.off).cellMicrovolts = number;
            break;
        case kOnCoef:
        case kOffCoef:
        case kOnCoefBattery:
        case kOffCoefBattery: {
            const bool perBattery = key == kOnCoefBattery || key == kOffCoefBattery;
            const bool on = key == kOnCoef || key == kOnCoefBattery;
            reason = figure(3, "a coefficient in mV/" + std::string(kDegrees) +
                                   (perBattery ? " for the whole battery" : " per cell") + ", at most 3 decimals");
            if (!reason.empty()) return reason;
            // The current key was marked as seen above, so the clash is found whichever of the two
            // forms comes second.
            if (seen[on ? kOnCoef : kOffCoef] && seen[on ? kOnCoefBattery : kOffCoefBattery])
                return std::string(on ? "\"on-coef\" and \"on-coef-battery\"" : "\"off-coef\" and \"off-coef-battery\"") +
                       " both give the " + std::string(ThresholdName(on)) + " coefficient: give one of them";
            ThresholdRule& threshold = on ? parsed.on : parsed.off;
            threshold.microvoltsPerDegree = number;
            // The flag belongs to the figure and must be set along with it: the same number means
            // a coefficient six times as large for 6 cells when taken per cell.
            threshold.perBattery = perBattery;
            break;
        }
        case kRange:
        case kHold: {
            TemperatureWindow window;
            if (!ParseWindow(value, window)) return bad + "LOW..HIGH in whole degrees: " + Quoted(value);
            if (key == kRange)
                parsed.range = window;
            else
                parsed.hold = window;
            break;
        }
        case kPreset:
            // Only remembered here and applied after the loop, so "off=2.45,preset=gel" equals
            // "preset=gel,off=2.45".
            preset = FindPreset(value);
            if (preset == nullptr) return "unknown preset " + Quoted(value) + " (presets: " + PresetNames() + ")";
            break;
        // Never reached, as an unknown name has already returned; it completes the switch over the
        // enum.
        case kKeys:
            break;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (preset != nullptr) {
        // The preset's figures wherever the text gives none.
        CompensationRule base;
        // The preset texts name no preset themselves, so this recursion goes one level deep. A new
        // preset must keep to that and give every required key.
        ParseRule(preset->rule, base);
        if (!seen[kCells]) parsed.cells = base.cells;
        if (!seen[kRef]) parsed.reference = base.reference;
        for (const bool on : {true, false}) {
            ThresholdRule& threshold = on ? parsed.on : parsed.off;
            const ThresholdRule& given = on ? base.on : base.off;
            if (!seen[on ? kOn : kOff]) threshold.cellMicrovolts = given.cellMicrovolts;
            // Either form of the coefficient shuts out the preset's.
            // "preset=gel,on-coef-battery=-18" keeps -18000 for the whole battery, together with
            // the preset's 2.25 V per cell.
            if (!seen[on ? kOnCoef : kOffCoef] && !seen[on ? kOnCoefBattery : kOffCoefBattery]) {
                threshold.microvoltsPerDegree = given.microvoltsPerDegree;
                threshold.perBattery = given.perBattery;
            }
        }
        if (!seen[kRange]) parsed.range = base.range;
        // Without a hold key the preset's window stays. To undo the 5..40 of vrla-window, give a
        // hold that covers the whole range.
        if (!seen[kHold]) parsed.hold = base.hold;
    } else {
        // The order of this list decides which missing key is reported first. Hold is not in it,
        // being optional: left out, no window applies.
        for (const Key key : {kCells, kRef, kOn, kOnCoef, kOff, kOffCoef, kRange}) {
            if (key == kOnCoef && !seen[kOnCoef] && !seen[kOnCoefBattery])
                return "missing \"on-coef\" (or \"on-coef-battery\")";
            if (key == kOffCoef && !seen[kOffCoef] && !seen[kOffCoefBattery])
                return "missing \"off-coef\" (or \"off-coef-battery\")";
            if (key != kOnCoef && key != kOffCoef && !seen[key]) return "missing " + Quoted(kNames[key]);
        }
    }
    // The one place where the caller's rule is written; every failure above leaves it as it was.
    rule = parsed;
    return {};
}

}  // namespace vorlix
