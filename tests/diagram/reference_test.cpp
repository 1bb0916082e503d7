// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of a comparison in the diagram: dashed, darker, under the current curves, in
// the current table's scales and cut off at the plot's edges; nothing of it without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram.h"
#include "diagram/hover.h"
#include "diagram/paper.h"
#include "diagram/reference.h"
#include "engine/compare.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "tests/support/recording_canvas.h"

namespace vorlix {
namespace {

using test::ContainsRun;
using test::LineOp;
using test::MoveOp;
using test::Op;
using test::TextOp;
using test::RecordingCanvas;

CorrectionTable TableOf(std::vector<std::string_view> lines) {
    CorrectionTable table;
    Recompute(table, lines, "date", "time");
    return table;
}

CorrectionTable SampleTable() { return TableOf({kSampleTable.begin(), kSampleTable.end()}); }

// The contrast of two colours as the accessibility guidelines reckon it, from 1 to 21.
double Contrast(Colour a, Colour b) {
    const auto luminance = [](Colour c) {
        const auto linear = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The reference's dashes stand out from the ground, at least 3:1, on the screen's black and on
// paper's white, and stay apart from the current curves there.
TEST(ReferenceColours, VisibleOnScreenAndPaperAndApartFromTheCurves) {
    for (const ColourMap map : {ColourMap(ScreenColour), ColourMap(PaperColour)}) {
        const Colour ground = map(kBlack);
        for (const Colour reference : {kReferenceGreen, kReferenceRed}) {
            EXPECT_GE(Contrast(map(reference), ground), 3.0);
            for (const Colour curve : {kGreen, kRed}) {
                const Colour a = map(reference), b = map(curve);
                const int distance = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                EXPECT_GE(distance, 100) << int(a.r) << "," << int(a.g) << "," << int(a.b);
            }
        }
    }
}

std::vector<Op> Paint(const CorrectionTable& table, const FirmwareThresholds* reference) {
    RecordingCanvas canvas;
    ViewState view;
    PaintDiagram(canvas, table, view, 725, 200, reference);
    return canvas.ops;
}

bool IsReference(const Op& op) { return op.colour == kReferenceGreen || op.colour == kReferenceRed; }

TEST(Reference, DrawsDashedUnderTheCurvesAndAddsNothingElse) {
    const CorrectionTable table = SampleTable();
    const FirmwareThresholds reference = FirmwareReading(table);
    const std::vector<Op> plain = Paint(table, nullptr);
    const std::vector<Op> compared = Paint(table, &reference);

    // Taking the reference's operations out leaves the plain paint, in its order.
    std::vector<Op> rest;
    std::size_t first = compared.size(), last = 0;
    for (std::size_t i = 0; i < compared.size(); ++i) {
        if (IsReference(compared[i])) {
            first = std::min(first, i);
            last = i;
            if (compared[i].kind == Op::Line) {
                EXPECT_EQ(compared[i].style, PenStyle::Dashed) << compared[i];
            }
        } else {
            rest.push_back(compared[i]);
        }
    }
    ASSERT_LT(first, compared.size());
    EXPECT_EQ(rest, plain);
    for (const Op& op : plain) EXPECT_FALSE(IsReference(op)) << "no reference, none of its colours";

    // After the marker's dotted levels, before the current curves.
    const auto green = std::find(compared.begin(), compared.end(), LineOp(25, 118, kGreen));
    ASSERT_NE(green, compared.end());
    EXPECT_LT(last, static_cast<std::size_t>(green - compared.begin()));
    EXPECT_TRUE(ContainsRun({compared.begin() + static_cast<std::ptrdiff_t>(first) - 2, compared.end()},
                            {MoveOp(25, 44), LineOp(665, 44, kGray, PenStyle::Dotted)}));

    // One vertex a degree, on the current curve's own pixels where the table has its points.
    EXPECT_TRUE(ContainsRun(compared, {MoveOp(25, 118), LineOp(33, 119, kReferenceGreen, PenStyle::Dashed)}));
    EXPECT_TRUE(ContainsRun(compared, {LineOp(425, 157, kReferenceGreen, PenStyle::Dashed),
                                       LineOp(433, 158, kReferenceGreen, PenStyle::Dashed)}));
    EXPECT_NE(std::find(compared.begin(), compared.end(), LineOp(665, 166, kReferenceGreen, PenStyle::Dashed)),
              compared.end());
    EXPECT_NE(std::find(compared.begin(), compared.end(), LineOp(665, 148, kReferenceRed, PenStyle::Dashed)),
              compared.end());
    const auto moves = std::count_if(compared.begin() + static_cast<std::ptrdiff_t>(first),
                                     compared.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                     [](const Op& op) { return op.kind == Op::Move; });
    EXPECT_EQ(moves, 2) << "each curve one unbroken polyline, so that its dashes run on";
}

// The green curve's operations: the current one's (solid) or the reference's (dashed), its
// move included.
std::vector<Op> GreenOps(const std::vector<Op>& ops, bool reference) {
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind != Op::Text && op.colour == (reference ? kReferenceGreen : kGreen)) out.push_back(op);
    return out;
}

// A 2 V cell's table of the same header lies on the 12 V table's curve, in that table's units,
// and the other way round.
TEST(Reference, FallsWhereItsThresholdsLieInTheCurrentScales) {
    const CorrectionTable battery = TableOf({"-30;15.000;16.200", "50;13.800;14.100"});
    const CorrectionTable cell = TableOf({"-30;2.500;2.700", "50;2.300;2.350"});
    for (const auto& [table, other] : {std::pair{&battery, &cell}, std::pair{&cell, &battery}}) {
        const FirmwareThresholds reference = FirmwareReading(*other);
        const std::vector<Op> ops = Paint(*table, &reference);
        const std::vector<Op> current = GreenOps(ops, false), dashed = GreenOps(ops, true);
        ASSERT_EQ(dashed.size(), 81u) << "a move and a line a degree";
        EXPECT_EQ(dashed.front(), MoveOp(current[1].x, current[1].y)) << "the first point";
        EXPECT_EQ(dashed.back().x, current.back().x);
        EXPECT_EQ(dashed.back().y, current.back().y) << "the last point";
    }
}

// A reference that reaches beyond the current voltages is cut at the plot's top and bottom
// edges; the plot widens to take in its degrees.
TEST(Reference, IsClippedToThePlot) {
    const CorrectionTable table = TableOf({"0;13.600;14.000", "40;13.400;13.800"});
    const CorrectionTable wider = TableOf({"-20;14.400;15.900", "20;13.500;13.900", "60;12.000;13.000"});
    const FirmwareThresholds reference = FirmwareReading(wider);
    RecordingCanvas canvas;
    ViewState view;
    PaintDiagram(canvas, table, view, 725, 200, &reference);
    EXPECT_EQ(view.Span, (PlotSpan{.first = -20, .last = 60}));
    int lines = 0, atTop = 0, atBottom = 0;
    for (const Op& op : canvas.ops) {
        if (!IsReference(op)) continue;
        EXPECT_GE(op.x, 25) << op;
        EXPECT_LE(op.x, 665) << op;
        EXPECT_GE(op.y, 40) << op;
        EXPECT_LE(op.y, 170) << op;
        lines += op.kind == Op::Line;
        atTop += op.y == 40;
        atBottom += op.y == 170;
    }
    EXPECT_GT(lines, 20);
    EXPECT_GT(atTop, 0) << "the reference's voltages above the axis meet its top";
    EXPECT_GT(atBottom, 0) << "and those below it its bottom";

    // Wholly below the current degrees: the plot spans both, the gap between them included.
    const CorrectionTable far = TableOf({"-60;13.600;14.000", "-30;13.400;13.800"});
    const FirmwareThresholds away = FirmwareReading(far);
    RecordingCanvas apart;
    PaintDiagram(apart, table, view, 725, 200, &away);
    EXPECT_EQ(view.Span, (PlotSpan{.first = -60, .last = 40}));
    EXPECT_TRUE(ContainsRun(apart.ops, {MoveOp(25, 125), LineOp(31, 127, kReferenceGreen, PenStyle::Dashed)}))
        << "-60 degrees at the left edge, 6.4 pixels a degree";
}

// Degrees only the reference has are drawn: a -20..50 table against a -30..50 reference spans
// -30..50, its axis, its reference and its layers alike, while the marker, the clicks and the
// current curves keep to the table's own degrees. Without the reference the span is the table's.
TEST(Reference, ThePlotSpansTheReferencesDegreesToo) {
    const CorrectionTable table = TableOf({"-20;14.400;16.000", "20;13.600;14.700", "50;13.400;13.800"});
    const CorrectionTable older = TableOf({"-30;14.500;16.000", "20;13.600;14.700", "50;13.400;13.800"});
    const FirmwareThresholds reference = FirmwareReading(older);
    ASSERT_EQ(PlotSpanOf(table, nullptr), (PlotSpan{.first = 0, .last = 70}));
    ASSERT_EQ(PlotSpanOf(table, &reference), (PlotSpan{.first = -10, .last = 70}));

    RecordingCanvas canvas;
    ViewState view;
    PaintDiagram(canvas, table, view, 725, 200, &reference);
    EXPECT_EQ(view.ScaleX, 8) << "640 pixels over 80 degrees";
    // The axis: a line a degree from -30 at the left edge to 50 at the right, labelled every fifth.
    std::vector<std::string> labels;
    for (const Op& op : canvas.Texts())
        if (op.y == 180) labels.push_back(op.text);
    ASSERT_EQ(labels.size(), 17u);
    EXPECT_EQ(labels.front(), "-30");
    EXPECT_EQ(labels.back(), "50");
    EXPECT_TRUE(ContainsRun(canvas.ops, {TextOp(28, 180, "-30", kWhite), MoveOp(25, 40), LineOp(25, 170, kDarkGray)}));
    EXPECT_TRUE(ContainsRun(canvas.ops, {TextOp(108, 180, "-20", kWhite), MoveOp(105, 40)}));

    // The reference's -30..-21: dashed, left of where the current curves begin at -20.
    int before = 0;
    for (const Op& op : canvas.ops)
        if (IsReference(op) && op.kind == Op::Line && op.x < 105) ++before;
    EXPECT_EQ(before, 18) << "of both curves, nine segments each before the one that ends at -20";
    const std::vector<Op> current = GreenOps(canvas.ops, false);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.front().kind, Op::Move);
    EXPECT_EQ(current.front().x, 105);
    EXPECT_EQ(current.back().x, 665);

    // The marker stands on the table's first degree, and neither a step nor a click takes it
    // to a degree the table does not have.
    EXPECT_EQ(view.MarkerX, 105);
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(100, 40), LineOp(110, 40, kWhite)}));
    MoveMarker(view, table, kStepLeft);
    EXPECT_EQ(view.MarkerIndex, 0);
    ClickMarker(view, table, 30, 725);
    EXPECT_EQ(view.MarkerIndex, 0);
    ClickMarker(view, table, 200, 725);
    EXPECT_EQ(view.MarkerIndex, 12) << "the first column beyond the click: -8 degrees at 201";

    // The pointer over the reference's own degrees reads their temperature.
    EXPECT_EQ(ColumnAt(table, view, 25, 100, 200), -10);
    EXPECT_EQ(ColumnAt(table, view, 24, 100, 200), std::nullopt);
    EXPECT_EQ(HoverText(table, -10), "Temp:-30\xB0" "C");
    EXPECT_EQ(ColumnAt(table, view, 665, 100, 200), 70);

    // The layers the window keeps give the same paint, and a new span is a new grid.
    RecordingCanvas layered;
    ViewState again;
    PaintGrid(layered, table, 725, 200, &reference);
    PaintOverGrid(layered, table, again, 725, 200, &reference);
    EXPECT_EQ(layered.ops, canvas.ops);
    EXPECT_NE(GridLayoutOf(table, 725, 200, &reference), GridLayoutOf(table, 725, 200, nullptr));
    const DiagramShapes shapes = ShapesOf(table, view, 725, 200, &reference);
    EXPECT_EQ(shapes.on.front().x, 105);
    EXPECT_EQ(shapes.levelEnd, 665);

    // Without it, the table's own span, its first degree at the left edge.
    RecordingCanvas plain;
    PaintDiagram(plain, table, view, 725, 200, nullptr);
    EXPECT_EQ(view.Span, (PlotSpan{.first = 0, .last = 70}));
    EXPECT_TRUE(ContainsRun(plain.ops, {TextOp(28, 180, "-20", kWhite), MoveOp(25, 40)}));
}

// The tooltip's lines while comparing: now, was, and the change, in volts of the 12 V battery.
TEST(ReferenceHoverText, GivesEachThresholdNowAndInTheReference) {
    const CorrectionTable sample = SampleTable();
    const CorrectionTable moved = TableOf({"-30;14.500;16.200", " 20;13.65", " 25;13.53 ", " 30;13.48", " 35;13.445 ",
                                           " 40;13.42", " 45;13.405;", " 50;13.4;13.800"});
    const Comparison comparison = CompareThresholds(FirmwareReading(sample), FirmwareReading(moved));
    EXPECT_EQ(ReferenceHoverText(comparison, 20), "\nvOff 14.700 V, was 14.700 V (+0 mV)\nvOn 13.650 V, was 13.600 V (+50 mV)");
    EXPECT_EQ(ReferenceHoverText(comparison, -30), "\nvOff 16.200 V, was 16.200 V (+0 mV)\nvOn 14.500 V, was 14.500 V (+0 mV)");
    EXPECT_EQ(ReferenceHoverText(comparison, 51), "") << "no such degree";

    const CorrectionTable narrow = TableOf({"0;13.600;14.000", "10;13.500;13.900"});
    const Comparison wider = CompareThresholds(FirmwareReading(narrow), FirmwareReading(TableOf({"-5;13.7;14.1", "10;13.5;13.9"})));
    EXPECT_EQ(ReferenceHoverText(wider, -5), "\nvOff 14.100 V, was -\nvOn 13.700 V, was -") << "beyond the reference";
}

}  // namespace
}  // namespace vorlix
