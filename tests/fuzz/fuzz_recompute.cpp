// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a loaded table file, the whole way through the recompute. Besides the
// sanitizers' findings, every accepted table must come out with the record's invariants intact:
// the points and bounds of the parse, the per-degree tables and their differences, and a header
// of the right shape whose arrays hold exactly those differences.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parse.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "engine/text.h"

#include "expect.h"

using namespace vorlix;

namespace {

void CheckParse(const CorrectionTable& t) {
    EXPECT(t.PointCount >= 2 && t.PointCount <= kMaxPoints, t.PointCount);
    EXPECT(t.Temps[0] == t.MinTemp && t.Temps[t.PointCount - 1] == t.MaxTemp, t.MinTemp, t.MaxTemp);
    for (int i = 0; i < t.PointCount; ++i) {
        EXPECT(t.Temps[i] >= kLowestTemperature && t.Temps[i] <= kHighestTemperature, i, t.Temps[i]);
        EXPECT(i == 0 || t.Temps[i] > t.Temps[i - 1], i, t.Temps[i]);
        EXPECT(t.VOn[i] >= 0 && t.VOff[i] >= 0, t.VOn[i], t.VOff[i]);
    }
    EXPECT(t.DataNo == t.MaxTemp - t.MinTemp, t.DataNo);
    EXPECT(t.DataNo >= 1 && t.DataNo <= kMaxSpan, t.DataNo);
    EXPECT(t.IndexBias == -t.MinTemp - 1, t.IndexBias);
    EXPECT(t.VoltageSpan != 0);

    // The voltages as read. The fill step of the walk may have copied one into the last
    // point; a copy changes neither bound.
    std::int64_t low = 0, high = 0;
    bool any = false;
    for (int i = 0; i < t.PointCount; ++i) {
        for (const std::int64_t v : {t.VOn[i], t.VOff[i]}) {
            if (v == 0) continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    if (!any) {
        EXPECT(t.MinVoltage == 2147483000 && t.MaxVoltage == 500, t.MinVoltage, t.MaxVoltage);
        EXPECT(t.VoltageSpan == -2147482500 && t.VoltFactor == 6, t.VoltageSpan, t.VoltFactor);
        return;
    }
    // The factor: the smallest of 1, 2 and 6 that brings the highest voltage to the 12 V
    // system (12000 mV or more), and 6 when none does.
    EXPECT(t.VoltFactor == 1 || t.VoltFactor == 2 || t.VoltFactor == 6, t.VoltFactor);
    EXPECT(high * t.VoltFactor >= 12000 || t.VoltFactor == 6, t.VoltFactor, high);
    EXPECT(t.VoltFactor == 1 || high * (t.VoltFactor == 6 ? 2 : 1) < 12000, t.VoltFactor, high);
    // The bounds bracket every voltage read, on the grid of one of the diagram's steps, at
    // most two steps below the lowest and one above the highest.
    EXPECT(t.MinVoltage < low && t.MaxVoltage > high, t.MinVoltage, t.MaxVoltage);
    bool onAGrid = false;
    for (const std::int64_t step : {20, 50, 100, 200, 500}) {
        onAGrid = onAGrid || (t.MinVoltage % step == 0 && t.MaxVoltage % step == 0 && low - t.MinVoltage <= 2 * step &&
                              t.MaxVoltage - high <= step);
    }
    EXPECT(onAGrid, t.MinVoltage, t.MaxVoltage);
    EXPECT(t.VoltageSpan == std::int64_t{t.MaxVoltage} - t.MinVoltage && t.VoltageSpan > 0, t.VoltageSpan);
}

// One column's walk: the segments it runs, each from a start to the next point with a value.
struct Segment {
    std::int64_t fromTemp, fromValue, toTemp, toValue;
};

void CheckColumn(const CorrectionTable& t, const std::int32_t (&points)[kMaxPoints], std::uint16_t base,
                 const std::int32_t (&table)[kTableEntries], const std::int32_t (&differences)[kTableEntries]) {
    EXPECT(base == static_cast<std::uint16_t>(std::int64_t{points[0]} * t.VoltFactor), base, points[0]);

    // Base plus the first k + 1 differences give entry k.
    std::int64_t sum = base;
    for (int k = 0; k < t.DataNo; ++k) {
        sum += differences[k];
        EXPECT(sum == table[k], k, sum);
    }

    std::vector<Segment> segments;
    std::int64_t temp = t.Temps[0], value = base;
    for (int i = 0; i < t.PointCount; ++i) {
        const std::int64_t target = std::int64_t{points[i]} * t.VoltFactor;
        if (target <= 0) continue;
        segments.push_back({temp, value, t.Temps[i], target});
        temp = t.Temps[i];
        value = target;
    }
    if (segments.empty()) {
        // No point gives this voltage: the table is zeros rather than an older table.
        for (int k = 0; k < t.DataNo; ++k) EXPECT(table[k] == 0 && differences[k] == 0, k, table[k]);
        return;
    }
    // The last point always has a value once the fill step ran.
    EXPECT(temp == t.MaxTemp, temp, t.MaxTemp);

    for (int k = 0; k < t.DataNo; ++k) {
        const std::int64_t degree = std::int64_t{t.MinTemp} + 1 + k;
        const std::int64_t v = table[k];
        // A degree is recorded by the segment that ends on it or runs over it, and at a point's
        // own temperature possibly overwritten by the steep start of the next one.
        bool within = false;
        for (const Segment& s : segments) {
            if (degree < s.fromTemp || degree > s.toTemp || s.fromTemp == s.toTemp) continue;
            within = within || (v >= std::min(s.fromValue, s.toValue) && v <= std::max(s.fromValue, s.toValue));
            // Across a gentle segment every inner degree is the straight line rounded to the
            // nearest unit, an exact half towards the segment's end.
            const std::int64_t n = s.toTemp - s.fromTemp;
            const std::int64_t rise = s.toValue - s.fromValue;
            const std::int64_t ay = rise >= 0 ? rise : -rise;
            if (250 * n > ay && degree > s.fromTemp && degree < s.toTemp) {
                const std::int64_t j = degree - s.fromTemp;
                const std::int64_t offset = (2 * ay * j + n) / (2 * n);
                EXPECT(v == s.fromValue + (rise >= 0 ? offset : -offset), degree, v);
            }
        }
        EXPECT(within, degree, v);
    }
}

std::int64_t ReadInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT(error == std::errc() && end != text.data() && end == text.data() + text.size(),
           static_cast<long long>(text.size()));
    return value;
}

// The rows of one table in the header, between the line that begins with `opening` and the
// line `closing`: the differences as the firmware's compiler sees them, or the thresholds of
// the comment block below them.
void CheckRows(const std::vector<std::string_view>& lines, std::string_view opening, std::string_view closing,
               const std::int32_t (&values)[kTableEntries], int dataNo) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](auto l) { return l.starts_with(opening); });
    EXPECT(at != lines.end());
    const int rows = (dataNo + 9) / 10;
    EXPECT(lines.end() - at > rows + 1);
    EXPECT(at[rows + 1] == closing);
    int k = 0;
    for (int row = 1; row <= rows; ++row) {
        std::string_view line = at[row];
        const auto comment = line.find("//");
        EXPECT(comment != std::string_view::npos, row);
        line = line.substr(0, comment);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        while (!line.empty()) {
            const auto comma = line.find(',');
            EXPECT(k < dataNo, k, dataNo);
            EXPECT(ReadInt(line.substr(0, comma)) == values[k], k, values[k]);
            ++k;
            line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        }
    }
    EXPECT(k == dataNo, k, dataNo);
}

void CheckHeader(const CorrectionTable& t, const RecomputeResult& result) {
    const std::string& text = result.output;
    EXPECT(!text.empty() && text.back() == '\r');
    EXPECT(text.find('\n') == std::string::npos);
    const auto lines = SplitLines(text, FinalLineEnd::AddsNothing);
    const int rows = (t.DataNo + 9) / 10;
    EXPECT(static_cast<long long>(lines.size()) == 39 + 4 * rows, static_cast<long long>(lines.size()), rows);

    // What the firmware compiles: the sizes, the bases and the differences.
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT(has("#define ZERO_OFFSET " + FormatInt(-std::int64_t{t.MinTemp}, 2)), t.MinTemp);
    EXPECT(has("#define DATA_NO " + FormatInt(t.DataNo, 2)), t.DataNo);
    const std::string vbaseOn = "#define VBASE_ON " + FormatInt(t.VBaseOn, 5) + "U // @ ";
    const std::string vbaseOff = "#define VBASE_OFF " + FormatInt(t.VBaseOff, 5) + "U // @ ";
    EXPECT(std::any_of(lines.begin(), lines.end(), [&](auto l) { return l.starts_with(vbaseOn); }));
    EXPECT(std::any_of(lines.begin(), lines.end(), [&](auto l) { return l.starts_with(vbaseOff); }));
    CheckRows(lines, "PROGMEM const int8_t DV_ON_DATA[DATA_NO]={", "};", t.DvOn, t.DataNo);
    CheckRows(lines, "PROGMEM const int8_t DV_OFF_DATA[DATA_NO]={", "};", t.DvOff, t.DataNo);
    CheckRows(lines, "  VBASE_ON=" + FormatInt(t.VBaseOn, 5) + " ", "*/", t.VOnTable, t.DataNo);
    CheckRows(lines, "  VBASE_OFF=" + FormatInt(t.VBaseOff, 5) + " ", "*/", t.VOffTable, t.DataNo);

    // Every difference the firmware would read wrongly is warned about (--strict relies on it).
    long long outside = 0;
    for (int k = 0; k < t.DataNo; ++k) {
        outside += t.DvOn[k] < -128 || t.DvOn[k] > 127;
        outside += t.DvOff[k] < -128 || t.DvOff[k] > 127;
    }
    const auto warned = std::count_if(result.warnings.begin(), result.warnings.end(),
                                      [](const Warning& w) { return w.kind == WarningKind::DifferenceOutOfRange; });
    EXPECT(warned == outside, static_cast<long long>(warned), outside);
}

}  // namespace

// The window keeps one record for the whole run and recomputes it on every keystroke, first
// from the sample table: what a recompute yields must not depend on what the record held.
void CheckAfterSample(std::span<const std::string_view> lines, const CorrectionTable& fresh,
                      const RecomputeResult& freshResult) {
    static const CorrectionTable afterSample = [] {
        CorrectionTable t;
        Recompute(t, kSampleTable, "22.12.2026", "03:04:05");
        return t;
    }();
    CorrectionTable table = afterSample;
    const RecomputeResult result = Recompute(table, lines, "22.12.2026", "03:04:05");
    EXPECT(result.errorLine == freshResult.errorLine, static_cast<long long>(result.errorLine));
    EXPECT(result.output == freshResult.output);
    if (!result.ok()) return;
    for (int k = 0; k < table.DataNo; ++k) {
        EXPECT(table.VOnTable[k] == fresh.VOnTable[k] && table.DvOn[k] == fresh.DvOn[k], k);
        EXPECT(table.VOffTable[k] == fresh.VOffTable[k] && table.DvOff[k] == fresh.DvOff[k], k);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = SplitLines(text, FinalLineEnd::AddsEmptyLine);
    CorrectionTable table;
    const RecomputeResult result = Recompute(table, lines, "22.12.2026", "03:04:05");
    CheckAfterSample(lines, table, result);
    if (!result.ok()) {
        EXPECT(result.errorLine <= lines.size() + 1, static_cast<long long>(result.errorLine));
        EXPECT(result.output == ErrorReport(result.errorLine));
        EXPECT(result.warnings.empty());
        return 0;
    }
    CheckParse(table);
    CheckColumn(table, table.VOn, table.VBaseOn, table.VOnTable, table.DvOn);
    CheckColumn(table, table.VOff, table.VBaseOff, table.VOffTable, table.DvOff);
    CheckHeader(table, result);
    return 0;
}
