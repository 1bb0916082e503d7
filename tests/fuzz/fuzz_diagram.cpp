// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a diagram size, a run of marker moves and clicks, and a loaded table file:
// the recompute, then the paint after every move as the window repaints. Besides the
// sanitizers' findings, every paint is read back: a table in error shows the notice alone; a
// valid one keeps its plot inside the paint box, stands the marker's stem at MarkerX and draws
// one readout block; the marker stays on the plot and its steps' states follow it; the
// tooltip on the marker's column reads what the legend and the readouts show. A valid table is
// painted once more with a comparison's reference (its own thresholds, and the same moved 7
// degrees and 500 mV up): the reference adds dashed lines inside the plot and nothing else.
//
// Input: width, height and two bytes the paint does not read (two bytes each, little end
// first; the two keep every recorded case's layout), the number of marker steps (the low four
// bits of one byte), that many steps, then the table text. A step byte is 0 for F9 (right), 1
// for F8 (left), and otherwise a click at that share of the width.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/canvas.h"
#include "diagram/diagram.h"
#include "diagram/hover.h"
#include "diagram/layout.h"
#include "diagram/reference.h"
#include "engine/compare.h"
#include "engine/recompute.h"
#include "engine/text.h"
#include "tests/support/recording_canvas.h"

#include "expect.h"

using namespace vorlix;
using test::Op;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int Size() { return (Byte() | Byte() << 8) & 0x0FFF; }  // up to 4095 pixels
};

bool Inside(const Op& op, int width, int height) {
    return op.x >= 0 && op.x <= width && op.y >= 0 && op.y <= height;
}

void CheckNotice(const test::RecordingCanvas& canvas, const std::optional<int>& drawn, const ViewState& before,
                 const ViewState& after) {
    EXPECT(!drawn.has_value());
    EXPECT(canvas.ops.size() == 1, static_cast<long long>(canvas.ops.size()));
    EXPECT(canvas.ops[0] == test::TextOp(25, 20, "Diagram No Avaiable..", kWhite));
    EXPECT(after.ScaleX == before.ScaleX && after.ScaleY == before.ScaleY);
    EXPECT(after.MarkerIndex == before.MarkerIndex && after.MarkerX == before.MarkerX, after.MarkerIndex,
           after.MarkerX);
}

void CheckPlot(const test::RecordingCanvas& canvas, const std::optional<int>& drawn, const CorrectionTable& table,
               const ViewState& view, int width, int height) {
    EXPECT(drawn.has_value() && *drawn == height, drawn.value_or(-1), height);
    EXPECT(view.MarkerIndex <= table.DataNo, view.MarkerIndex, table.DataNo);

    // The marker's stem, from the top border down to one row above the bottom grid line.
    EXPECT(test::ContainsRun(canvas.ops, {test::MoveOp(view.MarkerX, 40), test::LineOp(view.MarkerX, height - 31, kWhite)}),
           view.MarkerX);

    // One readout block: its captions once each, three readouts a row, each row coloured once.
    const std::string_view degrees = kDegrees;
    int temperatures = 0, batteries = 0, offCaptions = 0, onCaptions = 0;
    int upper = 0, lower = 0, upperRed = 0, lowerGreen = 0;
    for (const Op& op : canvas.Texts()) {
        const std::string_view text = op.text;
        temperatures += text.starts_with("Temp:");
        batteries += text.starts_with("Cell*");
        offCaptions += text == "vOff: ";
        onCaptions += text == "vOn:  ";
        if (!text.ends_with(std::string("mV/") + std::string(degrees))) continue;
        if (op.y == 3) {
            ++upper;
            upperRed += op.colour == kRed;
            EXPECT(op.colour == kRed || op.colour == kGray);
        } else {
            EXPECT(op.y == 20, op.y);
            ++lower;
            lowerGreen += op.colour == kGreen;
            EXPECT(op.colour == kGreen || op.colour == kGray);
        }
    }
    EXPECT(temperatures == 1 && batteries == 1 && offCaptions == 1 && onCaptions == 1, temperatures, batteries);
    EXPECT(upper == 3 && lower == 3, upper, lower);
    EXPECT(upperRed == 1 && lowerGreen == 1, upperRed, lowerGreen);

    // Inside the paint box, once the plot has a size: the grid, its ticks and labels, the
    // marker, the crosses, and every point of the curves that the table gives. Not a curve's
    // start (a first point without a value starts at 0 V, off the axis), the dotted lines'
    // rows (from per-degree values, a cut base included), nor the legend beyond the first
    // texts, which runs on past a narrow box.
    if (width < 85 || height < 70) return;
    for (const Op& op : canvas.ops) {
        if (op.kind == Op::Text) {
            if (op.y != 3 && op.y != 20) EXPECT(Inside(op, width, height), op.x, op.y);  // an axis label
        } else if (op.style == PenStyle::Dotted) {
            EXPECT(op.x >= 0 && op.x <= width, op.x);
        } else if (op.colour == kGreen || op.colour == kRed) {
            if (op.kind == Op::Line) EXPECT(Inside(op, width, height), op.x, op.y);
        } else {
            EXPECT(Inside(op, width, height), op.x, op.y);
        }
    }
}

// The pointer on the marker's column: the tooltip reads the legend's degree and the 12 V
// readouts of both rows, as the paint just drew them. Where columns fall on one pixel (less
// than a pixel per degree) the pointer cannot tell them apart, so only then is it skipped.
void CheckHover(const test::RecordingCanvas& canvas, const CorrectionTable& table, const ViewState& view,
                int height) {
    const int column = ColumnAt(table, view, view.MarkerX, 40, height).value_or(-1);
    EXPECT(column >= -1 && column <= table.DataNo, column, table.DataNo);
    if (view.ScaleX < 1 || height < 70) return;
    EXPECT(column == view.MarkerIndex, column, view.MarkerIndex);
    std::string legend, off, on;  // the temperature text and the last readout of each row
    for (const Op& op : canvas.Texts()) {
        if (op.text.starts_with("Temp:")) legend = op.text;
        if (op.y == 3 && op.text.ends_with(std::string("mV/") + std::string(kDegrees))) off = op.text;
        if (op.y == 20 && op.text.ends_with(std::string("mV/") + std::string(kDegrees))) on = op.text;
    }
    const std::string hover = HoverText(table, column);
    EXPECT(legend.ends_with(' ') && hover.starts_with(legend.substr(0, legend.size() - 1) + "\n12V: "));
    EXPECT(hover.find("vOff " + off + ", vOn " + on) != std::string::npos);
}

// The paint with `reference` is the plain paint with the reference's dashed lines put in,
// each of them inside the plot.
void CheckReference(const test::RecordingCanvas& plain, const CorrectionTable& table, const ViewState& view,
                    const FirmwareThresholds& reference, int width, int height) {
    test::RecordingCanvas canvas;
    ViewState again = view;
    PaintDiagram(canvas, table, again, width, height, &reference);
    const PlotArea area = PlotAreaOf(again, height);
    std::vector<Op> rest;
    for (const Op& op : canvas.ops) {
        if (op.kind == Op::Text || (op.colour != kReferenceGreen && op.colour != kReferenceRed)) {
            rest.push_back(op);
            continue;
        }
        EXPECT(op.kind == Op::Move || op.style == PenStyle::Dashed);
        EXPECT(op.x >= area.left && op.x <= area.right && op.y >= area.top && op.y <= area.bottom, op.x, op.y);
    }
    // A reference within the table's degrees leaves the plain paint; one reaching beyond them
    // widens the plot to take them in.
    const PlotSpan span = PlotSpanOf(table, &reference);
    EXPECT(again.Span == span && span.first <= 0 && span.last >= table.DataNo, span.first, span.last);
    EXPECT(span.first == std::min(0, reference.minTemp - table.MinTemp), span.first);
    if (span == PlotSpanOf(table, nullptr))
        EXPECT(rest == plain.ops, static_cast<long long>(rest.size()), static_cast<long long>(plain.ops.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const int width = in.Size();
    const int height = in.Size();
    in.Size();
    const int stepCount = in.Byte() & 0x0F;
    std::uint8_t steps[15];
    for (int i = 0; i < stepCount; ++i) steps[i] = in.Byte();

    const std::string_view text(reinterpret_cast<const char*>(in.data), in.size);
    const auto lines = SplitLines(text, FinalLineEnd::AddsEmptyLine);
    CorrectionTable table;
    const RecomputeResult result = Recompute(table, lines, "22.12.2026", "03:04:05");

    std::vector<FirmwareThresholds> references;
    if (result.ok()) {
        references.push_back(FirmwareReading(table));
        FirmwareThresholds moved = references.back();
        moved.minTemp += 7;
        for (auto* side : {&moved.on, &moved.off})
            for (std::int32_t& value : *side) value += 500;
        references.push_back(moved);
    }

    ViewState view;
    auto paint = [&] {
        test::RecordingCanvas canvas;
        const ViewState before = view;
        const std::optional<int> drawn = PaintDiagram(canvas, table, view, width, height);
        for (const Op& op : canvas.Texts()) EXPECT(op.text.find('\0') == std::string::npos);
        if (result.ok()) {
            CheckPlot(canvas, drawn, table, view, width, height);
            CheckHover(canvas, table, view, height);
            for (const FirmwareThresholds& reference : references)
                CheckReference(canvas, table, before, reference, width, height);
        } else {
            CheckNotice(canvas, drawn, before, view);
            EXPECT(!ColumnAt(table, view, view.MarkerX, 40, height));
        }
    };
    paint();
    for (int i = 0; i < stepCount; ++i) {
        if (steps[i] == 0) {
            MoveMarker(view, table, kStepRight);
        } else if (steps[i] == 1) {
            MoveMarker(view, table, kStepLeft);
        } else {
            ClickMarker(view, table, steps[i] * width / 255, width);
        }
        if (result.ok()) {
            EXPECT(view.MarkerIndex <= table.DataNo, view.MarkerIndex, table.DataNo);
            if (steps[i] <= 1) {
                EXPECT(MarkerStepsFor(view, table).left == (view.MarkerIndex != 0), view.MarkerIndex);
                EXPECT(MarkerStepsFor(view, table).right == (view.MarkerIndex != table.DataNo), view.MarkerIndex);
            }
        }
        paint();
    }
    return 0;
}
