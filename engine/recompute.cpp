// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recompute.h"

#include <algorithm>

#include "engine/header_text.h"
#include "engine/interpolate.h"
#include "engine/text.h"

namespace vorlix {
namespace {

constexpr std::size_t kWarningReserve = 128;

// Holds references into the table's arrays, so a view must not outlive its table. The two arrays
// are indexed differently: points by input point, below PointCount, and differences by degree,
// below DataNo.
struct ColumnView {
    Column column;
    std::string_view name;   // "switch-on"
    std::string_view macro;  // "VBASE_ON"
    const std::int32_t (&points)[kMaxPoints];
    const std::int32_t (&differences)[kTableEntries];
};

// The degree from which a column's curve comes from given voltages: before its first point
// with a value the walk starts from 0 V, which says nothing about the charger.
bool FirstGiven(const CorrectionTable& t, const std::int32_t (&points)[kMaxPoints], std::int32_t& temperature) {
    for (int i = 0; i < t.PointCount; ++i) {
        // A point that gives no voltage for this column is stored as 0, so only a value above 0
        // counts as given. When none is found, temperature stays as the caller set it.
        if (points[i] > 0) {
            temperature = t.Temps[i];
            return true;
        }
    }
    return false;
}

// Appends one column's warnings in a fixed order: empty column, missing first point, cut base,
// then differences by rising degree. WarningLines joins neighbours in the list, so it depends on
// that last order.
void WarnAbout(const CorrectionTable& t, const ColumnView& c, std::vector<Warning>& warnings) {
    if (std::int32_t from = 0; !FirstGiven(t, c.points, from)) {
        std::string text = "no point gives a ";
        text += c.name;
        text += " voltage: its table is all zeros";
        warnings.push_back({WarningKind::ColumnEmpty, c.column, t.MinTemp, 0, std::move(text)});
        // An empty column also has 0 at its first point; returning here keeps it to one warning
        // instead of two about the same cause.
        return;
    }
    if (c.points[0] == 0) {
        std::string text = "the first point gives no ";
        text += c.name;
        text += " voltage, so that curve starts at 0 V";
        warnings.push_back({WarningKind::FirstPointMissing, c.column, t.MinTemp, 0, std::move(text)});
    }
    // Widened to 64 bits before multiplying, so a large first point cannot overflow and the
    // warning can show the true product. A base of 70000 is reported as written 4464, its low 16
    // bits.
    const std::int64_t base = std::int64_t{c.points[0]} * t.VoltFactor;
    if (base > 0xFFFF) {
        std::string text(c.name);
        text += " base threshold ";
        AppendInt(text, base);
        text += " mV does not fit 16 bits: ";
        text += c.macro;
        text += " is written as ";
        AppendInt(text, base & 0xFFFF);
        warnings.push_back({WarningKind::BaseCut, c.column, t.MinTemp, base, std::move(text)});
    }
    auto outside = [](std::int32_t value) { return value < -128 || value > 127; };
    // Counted first, so that the list grows at most once for this column however steep the table.
    warnings.reserve(warnings.size() + static_cast<std::size_t>(std::count_if(c.differences, c.differences + t.DataNo, outside)));
    for (int k = 0; k < t.DataNo; ++k) {
        const std::int32_t value = c.differences[k];
        if (!outside(value)) continue;
        // Entry k is the step into degree MinTemp + 1 + k, because MinTemp itself has the base and
        // no difference. With MinTemp -10, entry 0 belongs to -9.
        const std::int32_t temperature = t.MinTemp + 1 + k;
        std::string text;
        text.reserve(kWarningReserve);  // one allocation for the whole text
        text += c.name;
        text += " difference at ";
        text += DegreesText(temperature);
        text += " is ";
        AppendInt(text, value);
        text += ", outside int8_t (-128..127): the firmware reads ";
        // Keeps the low byte and reads it as signed, so the text shows the wrapped number: 200
        // becomes -56 and -130 becomes 126.
        AppendInt(text, static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF)));
        warnings.push_back({WarningKind::DifferenceOutOfRange, c.column, temperature, value, std::move(text)});
    }
}

// Compares the scaled thresholds degree by degree and adds at most one warning, which carries the
// first degree concerned and how many there are. It reads VOnTable and VOffTable, so ComputeTables
// must have run on this table.
void WarnAboutCrossing(const CorrectionTable& t, std::vector<Warning>& warnings) {
    std::int32_t onFrom = 0, offFrom = 0;
    if (!FirstGiven(t, t.VOn, onFrom) || !FirstGiven(t, t.VOff, offFrom)) return;
    std::int32_t first = 0;
    std::int64_t count = 0;
    // Starts at -1 to include MinTemp, which has no entry in the per-degree tables.
    for (std::int32_t k = -1; k < t.DataNo; ++k) {
        const std::int32_t temperature = t.MinTemp + 1 + k;
        // Both curves must have reached a given voltage. While switch-off still climbs from 0,
        // nearly any switch-on value would lie above it and raise a false warning.
        if (temperature < onFrom || temperature < offFrom) continue;
        // At MinTemp the scaled first points, not the bases cut to 16 bits.
        const std::int64_t on = k < 0 ? std::int64_t{t.VOn[0]} * t.VoltFactor : t.VOnTable[k];
        const std::int64_t off = k < 0 ? std::int64_t{t.VOff[0]} * t.VoltFactor : t.VOffTable[k];
        // Equal thresholds count as a crossing too.
        if (on < off) continue;
        if (count++ == 0) first = temperature;
    }
    if (count == 0) return;
    std::string text = "switch-on threshold is not below switch-off at ";
    text += DegreesText(first);
    if (count > 1) {
        text += " and ";
        // The first degree is already named, so the rest is count - 1: three degrees read "and 2
        // more degrees".
        AppendInt(text, count - 1);
        text += count == 2 ? " more degree" : " more degrees";
    }
    text += ": the charger would switch off before it switches on";
    warnings.push_back({WarningKind::OnNotBelowOff, Column::SwitchOn, first, count, std::move(text)});
}

}  // namespace

std::vector<std::string> WarningLines(const std::vector<Warning>& warnings) {
    std::vector<std::string> lines;
    const auto joins = [](const Warning& run, const Warning& next) {
        // Only the next warning's kind is tested, since a run is started only from a difference
        // out of range. Such a value is never 0, so comparing "above 0" is enough to keep signs
        // apart.
        return next.kind == WarningKind::DifferenceOutOfRange && next.column == run.column &&
               next.temperature == run.temperature + 1 && (next.value > 0) == (run.value > 0);
    };
    for (std::size_t i = 0; i < warnings.size();) {
        const Warning& first = warnings[i];
        std::size_t end = i + 1;
        std::int64_t farthest = first.value;
        if (first.kind == WarningKind::DifferenceOutOfRange) {
            while (end < warnings.size() && joins(warnings[end - 1], warnings[end])) {
                // A run has one sign, so farthest out means the largest positive or the smallest
                // negative value. Differences 130, 150 and 140 at degrees 5 to 7 give "5..7" and
                // "up to 150".
                if (warnings[end].value > 0 ? warnings[end].value > farthest : warnings[end].value < farthest)
                    farthest = warnings[end].value;
                ++end;
            }
        }
        // A warning that stands alone keeps its own text, which also tells what the firmware
        // reads; the joined line drops that.
        if (end == i + 1) {
            lines.push_back(first.text);
        } else {
            std::string text = first.column == Column::SwitchOn ? "switch-on" : "switch-off";
            text += " difference at ";
            AppendInt(text, first.temperature);
            text += "..";
            text += DegreesText(warnings[end - 1].temperature);
            text += farthest > 0 ? ", up to " : ", down to ";
            AppendInt(text, farthest);
            text += ": outside int8_t (-128..127) at each of these ";
            AppendInt(text, static_cast<std::int64_t>(end - i));
            text += " degrees";
            lines.push_back(std::move(text));
        }
        i = end;
    }
    return lines;
}

RecomputeResult Recompute(CorrectionTable& table, std::span<const std::string_view> lines,
                          std::string_view date, std::string_view time) {
    SpanLines source(lines);
    return Recompute(table, source, date, time);
}

RecomputeResult Recompute(CorrectionTable& table, LineSource& lines, std::string_view date,
                          std::string_view time) {
    RecomputeResult result = RecomputeWithoutHeader(table, lines);
    // The header is built only for a valid table; otherwise output already holds the error report
    // and must not be overwritten.
    if (result.ok()) result.output = BuildHeaderText(table, date, time);
    return result;
}

RecomputeResult RecomputeWithoutHeader(CorrectionTable& table, LineSource& lines) {
    RecomputeResult result;
    result.errorLine = ParseTable(table, lines, &result.outcome);
    if (result.errorLine != 0) {
        // The words name the lines that fail, as the status line does; the report's number
        // may name another (a span too wide can name a line past the last).
        result.reason = result.outcome.Mark(result.errorLine).reason;
        result.output = ErrorReport(result.errorLine);
        return result;
    }
    // Has to come after a successful parse and before the warnings, which read the differences and
    // thresholds per degree. A failed parse returns earlier, so those tables are then not
    // recomputed for the new lines.
    ComputeTables(table);
    WarnAbout(table, {Column::SwitchOn, "switch-on", "VBASE_ON", table.VOn, table.DvOn}, result.warnings);
    WarnAbout(table, {Column::SwitchOff, "switch-off", "VBASE_OFF", table.VOff, table.DvOff}, result.warnings);
    // Comes last because it needs both columns, and so that each column's differences stay
    // together in the list.
    WarnAboutCrossing(table, result.warnings);
    return result;
}

}  // namespace vorlix
