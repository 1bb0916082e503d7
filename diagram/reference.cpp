// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/reference.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "diagram/format.h"
#include "diagram/layout.h"
#include "engine/text.h"

namespace vorlix {
namespace {

struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

// The part of the segment a-b inside the area (Liang and Barsky), its ends rounded back to
// pixels, which stay inside as the edges are whole pixels; none when it misses the area.
std::optional<std::pair<Point, Point>> Clip(Point a, Point b, const PlotArea& area) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - area.left, double(area.right) - a.x, double(a.y) - area.top,
                         double(area.bottom) - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;  // parallel to this edge, outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    const auto at = [&](double t) {
        return Point{static_cast<int>(std::lround(a.x + t * dx)), static_cast<int>(std::lround(a.y + t * dy))};
    };
    return std::pair{t0 == 0 ? a : at(t0), t1 == 1 ? b : at(t1)};
}

void DrawCurve(Canvas& canvas, const CorrectionTable& table, const ViewState& view, const PlotArea& area,
               std::int32_t minTemp, const std::vector<std::int32_t>& values) {
    std::vector<Point> vertices;
    vertices.reserve(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::int64_t column = std::int64_t{minTemp} + static_cast<std::int64_t>(k) - table.MinTemp;
        vertices.push_back({PlotColumn(view, column), PlotRow(table, view, Extended(values[k]) / table.VoltFactor)});
    }
    // A polyline as long as it stays inside, so that its dashes run on from segment to segment.
    std::optional<Point> at;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const auto part = Clip(vertices[i - 1], vertices[i], area);
        if (!part) continue;
        if (at != part->first) canvas.MoveTo(part->first.x, part->first.y);
        canvas.LineTo(part->second.x, part->second.y);
        at = part->second;
    }
}

void AppendVolts(std::string& out, std::int32_t millivolts) {
    out += FormatFixed(Extended(millivolts) / 1000, 3);
    out += " V";
}

// "vOn 13.650 V, was 13.600 V (+50 mV)"; a reference without the degree says so.
void AppendThreshold(std::string& out, std::string_view name, const std::optional<std::int32_t>& now,
                     const std::optional<std::int32_t>& was) {
    out += '\n';
    out += name;
    out += ' ';
    if (now) AppendVolts(out, *now);
    else out += '-';
    out += ", was ";
    if (!was) {
        out += '-';
        return;
    }
    AppendVolts(out, *was);
    if (!now) return;
    const std::int64_t change = std::int64_t{*now} - *was;
    out += " (";
    if (change >= 0) out += '+';
    AppendInt(out, change);
    out += " mV)";
}

}  // namespace

std::string ReferenceHoverText(const Comparison& comparison, std::int32_t temperature) {
    const DegreeComparison* degree = comparison.At(temperature);
    if (degree == nullptr) return {};
    std::string text;
    AppendThreshold(text, "vOff", degree->newOff, degree->oldOff);
    AppendThreshold(text, "vOn", degree->newOn, degree->oldOn);
    return text;
}

void DrawReference(Canvas& canvas, const CorrectionTable& table, const ViewState& view,
                   const FirmwareThresholds& reference, int height) {
    const PlotArea area = PlotAreaOf(view, height);
    canvas.SetPenStyle(PenStyle::Dashed);
    canvas.SetPenColour(kReferenceGreen);
    DrawCurve(canvas, table, view, area, reference.minTemp, reference.on);
    canvas.SetPenColour(kReferenceRed);
    DrawCurve(canvas, table, view, area, reference.minTemp, reference.off);
}

}  // namespace vorlix
