// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/changed_boxes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "diagram/texts.h"

namespace vorlix {

using namespace layout;

namespace {

bool SameReference(const std::optional<FirmwareThresholds>& a, const std::optional<FirmwareThresholds>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->minTemp == b->minTemp && a->on == b->on && a->off == b->off);
}

// As the paint lays out a curve and its crosses.
std::vector<DiagramShapes::Corner> CornersOf(const CorrectionTable& table, const ViewState& view,
                                             const std::int32_t (&values)[kMaxPoints]) {
    std::vector<DiagramShapes::Corner> corners{{PlotColumn(view, 0), PlotRow(table, view, values[0]), false}};
    for (int i = 0; i < table.PointCount; ++i) {
        if (values[i] > 0)
            corners.push_back({PlotColumn(view, std::int64_t{table.Temps[i]} - table.Temps[0]),
                               PlotRow(table, view, values[i]), i >= 1 && i <= table.PointCount - 2});
    }
    return corners;
}

void Extend(Box& box, int x, int y, int reach) {
    // A corner far off the area (PlotRow holds it at the 32-bit limits) lies just past it here.
    constexpr int kFar = 1 << 24;
    x = std::clamp(x, -kFar, kFar);
    y = std::clamp(y, -kFar, kFar);
    box.left = std::min(box.left, x - reach);
    box.right = std::max(box.right, x + reach);
    box.top = std::min(box.top, y - reach);
    box.bottom = std::max(box.bottom, y + reach);
}

// A curve's corners from the last one both paints share before the change to the first one
// they share after it, in each paint: the segments that moved, with their crosses.
void CurveBoxes(const std::vector<DiagramShapes::Corner>& a, const std::vector<DiagramShapes::Corner>& b,
                std::vector<Box>& boxes) {
    if (a == b) return;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    for (const auto* corners : {&a, &b}) {
        if (corners->empty()) continue;
        const std::size_t first = head == 0 ? 0 : head - 1;
        const std::size_t last = std::min(corners->size() - 1, corners->size() - tail);
        Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (std::size_t i = first; i <= last; ++i) Extend(box, (*corners)[i].x, (*corners)[i].y, kCrossBoxReach);
        boxes.push_back(box);
    }
}

}  // namespace

DiagramShapes ShapesOf(const CorrectionTable& table, const ViewState& painted, int width, int height,
                       const FirmwareThresholds* reference) {
    DiagramShapes shapes;
    if (table.ErrorLine != 0 || width <= 0 || height <= 0) return shapes;
    ViewState view = painted;
    SetPlotScales(table, view, width, height, reference);
    shapes.valid = true;
    shapes.layout = GridLayoutOf(table, width, height, reference);
    shapes.voltFactor = table.VoltFactor;
    if (reference) shapes.reference = *reference;
    shapes.on = CornersOf(table, view, table.VOn);
    shapes.off = CornersOf(table, view, table.VOff);
    shapes.markerIndex = HeldMarker(view.MarkerIndex, table);
    shapes.markerX = PlotColumn(view, shapes.markerIndex);
    shapes.readouts = ThresholdsAt(table, shapes.markerIndex);
    const LevelRows rows = LevelRowsOf(table, view, shapes.readouts);
    shapes.levelOn = rows.on;
    shapes.levelOff = rows.off;
    shapes.levelEnd = rows.end;
    return shapes;
}

std::optional<std::vector<Box>> ChangedBoxes(const DiagramShapes& before, const DiagramShapes& after, int width,
                                             int height, int dpi) {
    std::vector<Box> boxes;
    if (!before.valid && !after.valid) return boxes;  // the same notice
    if (before.valid != after.valid || before.layout != after.layout || before.voltFactor != after.voltFactor ||
        !SameReference(before.reference, after.reference))
        return std::nullopt;
    CurveBoxes(before.on, after.on, boxes);
    CurveBoxes(before.off, after.off, boxes);
    if (before.markerX != after.markerX) {
        // The marker from its top bar to its bottom one.
        for (const int x : {before.markerX, after.markerX})
            boxes.push_back({x - kMarkerHalfWidth, kTop, x + kMarkerHalfWidth, MarkerBottom(height)});
    }
    if (before.markerX != after.markerX || before.levelOn != after.levelOn || before.levelOff != after.levelOff) {
        // A dotted level's dots start at the marker, so a level whose start moved moves all its dots.
        const int left = std::min(before.markerX, after.markerX);
        const int right = std::max(before.levelEnd, after.levelEnd);
        for (const int y : {before.levelOn, before.levelOff, after.levelOn, after.levelOff})
            boxes.push_back({left, y, right, y});
    }
    const ColumnThresholds& a = before.readouts;
    const ColumnThresholds& b = after.readouts;
    if (before.markerIndex != after.markerIndex || a.on != b.on || a.onDifference != b.onDifference ||
        a.off != b.off || a.offDifference != b.offDifference) {
        // The legend's two rows of text, each at most twice its size in points high, in pixels.
        const int rows = kLowerRow + (2 * kFontSize * dpi + 71) / 72;
        boxes.push_back({0, 0, width - 1, rows});
    }
    return boxes;
}

}  // namespace vorlix
