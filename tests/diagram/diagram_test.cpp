// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram.h"
#include "diagram/format.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "tests/support/recording_canvas.h"

namespace vorlix {
namespace {

using test::ContainsRun;
using test::kCharWidth;
using test::LineOp;
using test::MoveOp;
using test::Op;
using test::RecordingCanvas;
using test::TextOp;

// A single byte, so that a text's size() is also its number of characters and the expected x
// positions can be worked out as kCharWidth times size(). It stands apart from the "C" that
// follows it because a hex escape takes in every hex digit after it: "\xB0C" would be read as one
// escape.
constexpr std::string_view kDeg = "\xB0";

// Fills a table through the real Recompute, so the painting tests run on what a parse leaves
// behind. The result is not checked here: a test whose lines might be refused has to look at
// ErrorLine itself.
CorrectionTable TableOf(std::vector<std::string_view> lines) {
    CorrectionTable table;
    Recompute(table, lines, "date", "time");
    return table;
}

CorrectionTable SampleTable() { return TableOf({kSampleTable.begin(), kSampleTable.end()}); }

// The expected text of a readout from its voltage and difference; the caller supplies the padding
// blanks, as in "2.700V   0.0".
std::string Readout(std::string_view text) { return std::string(text) + "mV/" + std::string(kDeg) + "C"; }

// Painting writes the scales and the marker's place back into view, which is why it is taken by
// reference and can be inspected afterwards. The defaults give a plot from x = 25 to 665 (width -
// 60) and from y = 40 to 170 (height - 30), the numbers most expectations below are built on.
RecordingCanvas Paint(const CorrectionTable& table, ViewState& view, int width = 725, int height = 200) {
    RecordingCanvas canvas;
    PaintDiagram(canvas, table, view, width, height);
    return canvas;
}

// Picks a column of labels by its exact x, in drawing order. At width 725 the voltage labels start
// at 683, that is width - 42.
std::vector<Op> TextsAt(const RecordingCanvas& canvas, int x) {
    std::vector<Op> out;
    for (const Op& op : canvas.Texts())
        if (op.x == x) out.push_back(op);
    return out;
}

// The 5-pixel tick at the right end of each horizontal grid line marks it uniquely.
std::vector<int> HorizontalGridRows(const RecordingCanvas& canvas, int width) {
    std::vector<int> rows;
    for (const Op& op : canvas.ops)
        if (op.kind == Op::Line && op.x == width - 55 && op.colour == kGray) rows.push_back(op.y);
    return rows;
}

// The sample runs from -30 to 50 degrees and its axis from 13300 to 16300 mV. A column lies at 25
// + 8 * (degree + 30), so 20 degrees is at 425; a row lies at 40 + (16300 - mV) * 130 / 3000, so
// 14500 mV gives 40 + 78 = 118.
TEST(PaintDiagram, SamplePlot) {
    const CorrectionTable table = SampleTable();
    ViewState view;
    RecordingCanvas canvas;
    EXPECT_EQ(PaintDiagram(canvas, table, view, 725, 200), 200);

    // 640 pixels between x = 25 and 665, shared by 80 degrees.
    EXPECT_EQ(view.ScaleX, 8);
    EXPECT_EQ(view.ScaleY, Extended(130) / 3000);
    EXPECT_EQ(view.MarkerX, 25);
    EXPECT_EQ(canvas.penWidth, 1);
    for (const std::string& font : canvas.fontsAtText) EXPECT_EQ(font, "courier 12");

    // Every fifth degree has a label, three pixels right of its column: k = 5 is -25 degrees, with
    // its column at 65 and its text at 68.
    std::vector<Op> temperatureLabels;
    for (int k = 0; k <= 80; k += 5) temperatureLabels.push_back(TextOp(28 + 8 * k, 180, std::to_string(k - 30), kWhite));
    std::vector<Op> labels;
    for (const Op& op : canvas.Texts())
        if (op.y == 180) labels.push_back(op);
    EXPECT_EQ(labels, temperatureLabels);

    // Each column: its label first, then the grid line and a tick that reaches H - 10 at
    // multiples of 10, H - 20 at the other multiples of 5 and H - 25 elsewhere.
    EXPECT_TRUE(ContainsRun(canvas.ops, {TextOp(28, 180, "-30", kWhite), MoveOp(25, 40), LineOp(25, 170, kDarkGray),
                                         LineOp(25, 190, kGray), LineOp(25, 180, kGray), LineOp(25, 175, kGray),
                                         MoveOp(33, 40), LineOp(33, 170, kDarkGray), LineOp(33, 175, kGray)}));
    EXPECT_TRUE(ContainsRun(canvas.ops, {TextOp(68, 180, "-25", kWhite), MoveOp(65, 40), LineOp(65, 170, kDarkGray),
                                         LineOp(65, 180, kGray), LineOp(65, 175, kGray)}));

    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(665, 40), LineOp(665, 170, kDarkGray), LineOp(665, 190, kGray),
                                         LineOp(665, 180, kGray), LineOp(665, 175, kGray),
                                         MoveOp(25, 40), LineOp(665, 40, kDarkGray)}))
        << "the last column, then the top border";

    // One label for each 500 mV, eight pixels above its grid row: 13500 mV is 2800 below the top,
    // 121.33 pixels, so its row is 161 and its text is at 153.
    const std::vector<Op> voltageLabels = {
        TextOp(683, 153, "13.5", kWhite), TextOp(683, 132, "14.0", kWhite), TextOp(683, 110, "14.5", kWhite),
        TextOp(683, 88, "15.0", kWhite),  TextOp(683, 67, "15.5", kWhite),  TextOp(683, 45, "16.0", kWhite)};
    EXPECT_EQ(TextsAt(canvas, 683), voltageLabels);
    const std::vector<int> rows = HorizontalGridRows(canvas, 725);
    ASSERT_EQ(rows.size(), 31u);  // 13300 ... 16300 in steps of 100
    EXPECT_EQ(rows.front(), 170);
    EXPECT_EQ(rows.back(), 40);
    // A labelled row carries on from the 5-pixel tick at 670 to a longer one at 680 before its
    // text is written. HorizontalGridRows relies on the first tick being drawn on its own.
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(25, 161), LineOp(665, 161, kDarkGray), LineOp(670, 161, kGray),
                                         LineOp(680, 161, kGray), TextOp(683, 153, "13.5", kWhite)}));

    // The dotted lines run from the marker's column to the right end at the marked degree's two
    // voltages, 14500 mV (row 118) and 16200 mV (row 44).
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(25, 118), LineOp(665, 118, kGray, PenStyle::Dotted),
                                         MoveOp(25, 44), LineOp(665, 44, kGray, PenStyle::Dotted)}));
    // Each curve starts with a move and a line to the same place, since its first point is drawn
    // like the others. The red curve goes straight from -30 to 50 degrees: the inner points have
    // no switch-off value and must not pull it down to zero.
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(25, 118), LineOp(25, 118, kGreen), LineOp(425, 157, kGreen),
                                         LineOp(465, 160, kGreen), LineOp(505, 162, kGreen), LineOp(545, 164, kGreen),
                                         LineOp(585, 165, kGreen), LineOp(625, 165, kGreen), LineOp(665, 166, kGreen),
                                         MoveOp(25, 44), LineOp(25, 44, kRed), LineOp(665, 148, kRed)}));
    // The arms reach 2 pixels down and 3 up from the point at (425, 157), so the cross is not
    // symmetrical.
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(427, 159), LineOp(422, 154, kWhite),
                                         MoveOp(423, 159), LineOp(428, 154, kWhite)}))
        << "the cross at 20 degrees";
    int whiteLines = 0;
    for (const Op& op : canvas.ops) whiteLines += op.kind == Op::Line && op.colour == kWhite;
    EXPECT_EQ(whiteLines, 2 * 6 + 3) << "a cross for each inner point's switch-on value, none for the empty "
                                        "switch-off values, and the marker's three lines";

    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(20, 40), LineOp(30, 40, kWhite), MoveOp(25, 40),
                                         LineOp(25, 169, kWhite), MoveOp(20, 169), LineOp(30, 169, kWhite)}))
        << "the marker";
}

// The text "Temp:-30°C " has 11 characters and the row names take 6 more, which puts the first
// readout 17 characters right of x = 25. The three columns show the 12 V system value divided by
// 6, 2 and 1: 14500 mV reads 2.417, 7.250 and 14.500 V. Just the column of the battery's own
// voltage is coloured, here the last.
TEST(PaintDiagram, SampleLegendAndReadouts) {
    const CorrectionTable table = SampleTable();
    ViewState view;
    const RecordingCanvas canvas = Paint(table, view);

    const std::string temperature = "Temp:-30" + std::string(kDeg) + "C ";
    const int x0 = 25 + kCharWidth * static_cast<int>(temperature.size()) + kCharWidth * 6;
    const int advance = kCharWidth * 19;  // the lower row's whole text, two trailing blanks included
    const std::vector<Op> expected = {
        TextOp(25, 3, temperature, kWhite),
        TextOp(25, 20, "Cell*6=12V", kWhite),
        TextOp(x0 - 60, 3, "vOff: ", kRed),
        TextOp(x0 - 60, 20, "vOn:  ", kGreen),
        TextOp(x0, 3, Readout("2.700V   0.0"), kGray),
        TextOp(x0, 20, Readout("2.417V   0.0"), kGray),
        TextOp(x0 + advance, 3, Readout("8.100V   0.0"), kGray),
        TextOp(x0 + advance, 20, Readout("7.250V   0.0"), kGray),
        TextOp(x0 + 2 * advance, 3, Readout("16.200V   0.0"), kRed),
        TextOp(x0 + 2 * advance, 20, Readout("14.500V   0.0"), kGreen),
    };
    // The size is asserted before the subtraction, because stepping back ten places from the end
    // of a shorter vector would be undefined.
    const std::vector<Op> texts = canvas.Texts();
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<Op>(texts.end() - static_cast<long>(expected.size()), texts.end()), expected)
        << "the legend and readouts come last, in this order";
}

// The readouts are compared relative to the first one, so a case needs no absolute positions;
// where the first one lies is checked separately from the length of the temperature text.
TEST(PaintDiagram, ReadoutsOfAMarkedDegree) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        std::uint8_t marker;
        std::string temperature, battery;
        std::vector<Op> readouts;  // x relative to the first readout
    };
    const std::string deg(kDeg);
    const int a = kCharWidth * 19;
    // The difference is taken between neighbouring degrees after both are rounded to whole
    // millivolts. In the 2 V case the switch-on value falls by 66.67 mV a degree: 14133 at 4
    // degrees and 14067 at 5 give -66, so -11.0 per cell, where the exact slope would read -11.1.
    // The first degree has no neighbour below it and shows 0.0.
    const std::vector<Case> cases = {
        {"sample at -29", {kSampleTable.begin(), kSampleTable.end()}, 1, "Temp:-29" + deg + "C ", "Cell*6=12V",
         {TextOp(0, 3, Readout("2.695V  -5.0"), kGray), TextOp(0, 20, Readout("2.414V  -3.0"), kGray),
          TextOp(a, 3, Readout("8.085V -15.0"), kGray), TextOp(a, 20, Readout("7.241V  -9.0"), kGray),
          TextOp(2 * a, 3, Readout("16.170V -30.0"), kRed), TextOp(2 * a, 20, Readout("14.482V -18.0"), kGreen)}},
        {"marker beyond DataNo is cut back to MaxTemp", {kSampleTable.begin(), kSampleTable.end()}, 200,
         "Temp: 50" + deg + "C ", "Cell*6=12V",
         {TextOp(0, 3, Readout("2.300V  -5.0"), kGray), TextOp(0, 20, Readout("2.233V  -0.2"), kGray),
          TextOp(a, 3, Readout("6.900V -15.0"), kGray), TextOp(a, 20, Readout("6.700V  -0.5"), kGray),
          TextOp(2 * a, 3, Readout("13.800V -30.0"), kRed), TextOp(2 * a, 20, Readout("13.400V  -1.0"), kGreen)}},
        {"6 V battery colours the middle readouts", {"-30;7.250;8.100", "50;6.700;6.900"}, 0,
         "Temp:-30" + deg + "C ", "Cell*3=6V",
         {TextOp(0, 3, Readout("2.700V   0.0"), kGray), TextOp(0, 20, Readout("2.417V   0.0"), kGray),
          TextOp(a, 3, Readout("8.100V   0.0"), kRed), TextOp(a, 20, Readout("7.250V   0.0"), kGreen),
          TextOp(2 * a, 3, Readout("16.200V   0.0"), kGray), TextOp(2 * a, 20, Readout("14.500V   0.0"), kGray)}},
        {"2 V cell colours the first readouts, width of %3d", {"0;2.4;2.7", "9;2.3;2.6"}, 5,
         "Temp:  5" + deg + "C ", "Cell*1=2V",
         // 14067 and 15867 mV (12 V system) at 5 degrees; 14067 / 6000 = 2.3445 reads 2.345
         {TextOp(0, 3, Readout("2.645V -11.0"), kRed), TextOp(0, 20, Readout("2.345V -11.0"), kGreen),
          TextOp(a, 3, Readout("7.934V -33.0"), kGray), TextOp(a, 20, Readout("7.034V -33.0"), kGray),
          TextOp(2 * a, 3, Readout("15.867V -66.0"), kGray), TextOp(2 * a, 20, Readout("14.067V -66.0"), kGray)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CorrectionTable table = TableOf(c.lines);
        // Painting a refused table would give the notice alone, and every comparison below would
        // then fail for the wrong reason.
        ASSERT_EQ(table.ErrorLine, 0u);
        ViewState view;
        view.MarkerIndex = c.marker;
        const std::vector<Op> texts = Paint(table, view).Texts();
        ASSERT_GE(texts.size(), 10u);
        // Counted from the end, because the number of axis labels before the legend differs
        // between the tables. The last ten texts are temperature, battery, the two row names and
        // six readouts.
        EXPECT_EQ(texts[texts.size() - 10], TextOp(25, 3, c.temperature, kWhite));
        EXPECT_EQ(texts[texts.size() - 9], TextOp(25, 20, c.battery, kWhite));
        const int x0 = texts[texts.size() - 6].x;
        EXPECT_EQ(x0, 25 + kCharWidth * static_cast<int>(c.temperature.size() + 6));
        std::vector<Op> readouts(texts.end() - 6, texts.end());
        for (Op& op : readouts) op.x -= x0;
        EXPECT_EQ(readouts, c.readouts);
    }
}

// An index one past the end is enough to show that the limit is DataNo itself. The corrected index
// is stored in the view, not merely used for this painting.
TEST(PaintDiagram, MarkerCutBackToTheRightEnd) {
    const CorrectionTable table = SampleTable();
    ViewState view;
    view.MarkerIndex = 81;
    const RecordingCanvas canvas = Paint(table, view);
    EXPECT_EQ(view.MarkerIndex, 80);
    EXPECT_EQ(view.MarkerX, 665);
    // At 50 degrees the switch-on value of 13400 mV lies on row 166 and the switch-off value of
    // 13800 mV on row 148.
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(665, 166), LineOp(665, 166, kGray, PenStyle::Dotted),
                                         MoveOp(665, 148), LineOp(665, 148, kGray, PenStyle::Dotted)}))
        << "the dotted lines shrink to nothing at the right end";
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(660, 40), LineOp(670, 40, kWhite)}));
}

// The view is given values that painting this table would replace (the scale would be 8 and the
// marker 80), so finding them unchanged shows that the error is noticed before the view is
// touched. The fractions are exact in binary and can be compared with EXPECT_EQ.
TEST(PaintDiagram, TableInErrorShowsOnlyTheNotice) {
    CorrectionTable table = SampleTable();
    table.ErrorLine = 3;
    ViewState view;
    view.ScaleX = Extended(3) / 2;
    view.ScaleY = Extended(1) / 4;
    view.MarkerIndex = 200;
    view.MarkerX = 77;
    RecordingCanvas canvas;
    EXPECT_EQ(PaintDiagram(canvas, table, view, 725, 200), std::nullopt);
    EXPECT_EQ(canvas.ops, std::vector<Op>{TextOp(25, 20, "Diagram No Avaiable..", kWhite)});
    EXPECT_EQ(canvas.fontsAtText, std::vector<std::string>{"courier 12"});
    EXPECT_EQ(view.ScaleX, Extended(3) / 2);
    EXPECT_EQ(view.ScaleY, Extended(1) / 4);
    EXPECT_EQ(view.MarkerIndex, 200);
    EXPECT_EQ(view.MarkerX, 77);
}

// A table no parse has filled has zeros for its divisors (VoltFactor, DataNo): it must not be
// taken for a valid one.
TEST(PaintDiagram, TableNeverParsedShowsOnlyTheNotice) {
    const CorrectionTable table{};
    ViewState view;
    view.MarkerIndex = 7;
    RecordingCanvas canvas;
    EXPECT_EQ(PaintDiagram(canvas, table, view, 725, 200), std::nullopt);
    EXPECT_EQ(canvas.ops, std::vector<Op>{TextOp(25, 20, "Diagram No Avaiable..", kWhite)});
    EXPECT_EQ(view.MarkerIndex, 7);
    EXPECT_EQ(view.MarkerX, 0);
    EXPECT_EQ(view.ScaleX, 0);
}

// A two-point table over 10 degrees with the given voltage axis, as a parse would leave it.
CorrectionTable AxisTable(std::int32_t minVoltage, std::int32_t maxVoltage) {
    // The fields have to agree with each other, as no parse works them out. Eleven degrees are
    // held as the VBase values for 20 and ten table entries for 21 to 30; IndexBias added to a
    // degree gives its entry, 21 - 21 = 0 up to 30 - 21 = 9. Both curves are flat, 10 mV above the
    // bottom, so that only the axis differs between the cases.
    CorrectionTable t;
    t.ErrorLine = 0;
    t.PointCount = 2;
    t.Temps[0] = 20;
    t.Temps[1] = 30;
    t.MinTemp = 20;
    t.MaxTemp = 30;
    t.VOn[0] = t.VOff[0] = t.VOn[1] = t.VOff[1] = minVoltage + 10;
    t.IndexBias = -21;
    t.DataNo = 10;
    t.MinVoltage = minVoltage;
    t.MaxVoltage = maxVoltage;
    t.VoltageSpan = maxVoltage - minVoltage;
    t.VoltFactor = 1;
    t.VBaseOn = t.VBaseOff = static_cast<std::uint16_t>(minVoltage + 10);
    for (int k = 0; k < 10; ++k) t.VOnTable[k] = t.VOffTable[k] = minVoltage + 10;
    return t;
}

// Each pair of cases sits on both sides of a limit, and the limit itself still belongs to the
// finer step. The number of lines is span / step + 1: a span of 1000 with steps of 20 gives 51,
// while 1001 with steps of 50 gives 21.
TEST(PaintDiagram, GridStepFollowsTheVoltageSpan) {
    struct Case {
        std::int32_t min, max;
        std::size_t lines;
        std::vector<std::string> labels;
    };
    // Labels 100 or 250 mV apart need two decimals, wider ones get one. The last case has an axis
    // through zero: multiples must be found and the sign kept below 0 V, too.
    const std::vector<Case> cases = {
        {13000, 14000, 51, {"13.00", "13.10", "13.20", "13.30", "13.40", "13.50", "13.60", "13.70", "13.80", "13.90", "14.00"}},
        {13000, 14001, 21, {"13.00", "13.25", "13.50", "13.75", "14.00"}},
        {13000, 15000, 41, {"13.00", "13.25", "13.50", "13.75", "14.00", "14.25", "14.50", "14.75", "15.00"}},
        {13000, 15001, 21, {"13.0", "13.5", "14.0", "14.5", "15.0"}},
        {10000, 15000, 51, {"10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0", "13.5", "14.0", "14.5", "15.0"}},
        {10000, 15001, 26, {"10.0", "11.0", "12.0", "13.0", "14.0", "15.0"}},
        {10000, 20000, 51, {"10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0"}},
        {10000, 20001, 21, {"10.0", "12.5", "15.0", "17.5", "20.0"}},
        {-500, 500, 51, {"-0.50", "-0.40", "-0.30", "-0.20", "-0.10", "0.00", "0.10", "0.20", "0.30", "0.40", "0.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.max - c.min);
        ViewState view;
        const RecordingCanvas canvas = Paint(AxisTable(c.min, c.max), view);
        EXPECT_EQ(HorizontalGridRows(canvas, 725).size(), c.lines);
        std::vector<std::string> labels;
        for (const Op& op : TextsAt(canvas, 683)) labels.push_back(op.text);
        EXPECT_EQ(labels, c.labels);
    }
}

// With equal voltages the span would be zero and the vertical scale could not be worked out, so
// the parse leaves an axis of 1000 mV around the value. From 13500 to 14500 mV, 14000 lies at 40 +
// 500 * 130 / 1000 = 105.
TEST(PaintDiagram, EqualVoltagesLieFlatInTheMiddle) {
    const CorrectionTable table = TableOf({"20;14;14", "30;14;14"});
    ASSERT_EQ(table.VoltageSpan, 1000);
    ViewState view;
    const RecordingCanvas canvas = Paint(table, view);
    std::vector<std::string> labels;
    for (const Op& op : TextsAt(canvas, 683)) labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"13.50", "13.60", "13.70", "13.80", "13.90", "14.00", "14.10",
                                                "14.20", "14.30", "14.40", "14.50"}));
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(25, 105), LineOp(25, 105, kGreen), LineOp(665, 105, kGreen),
                                         MoveOp(25, 105), LineOp(25, 105, kRed), LineOp(665, 105, kRed)}));
}

// Adding the offset before rounding would move the halves: 16.5 + 25 = 41.5 goes to 42 instead of
// 41, and 49.5 + 25 = 74.5 to 74 instead of 75.
TEST(PaintDiagram, ColumnsRoundHalvesToEvenBeforeTheOffset) {
    const CorrectionTable table = SampleTable();
    ViewState view;
    const RecordingCanvas canvas = Paint(table, view, 745);  // ScaleX = 660 / 80 = 8.25
    ASSERT_EQ(view.ScaleX, Extended(33) / 4);
    // Column 2 at rnd(16.5) + 25 = 41, column 6 at rnd(49.5) + 25 = 75; the label of column 10
    // (-20) at rnd(82.5) + 28 = 110.
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(41, 40), LineOp(41, 170, kDarkGray)}));
    EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(75, 40), LineOp(75, 170, kDarkGray)}));
    EXPECT_TRUE(ContainsRun(canvas.ops, {TextOp(110, 180, "-20", kWhite), MoveOp(107, 40)}));
}

// Temperatures alone are a valid table, but there is no voltage to build an axis from. The degree
// grid and the marker are still drawn, with 640 / 10 = 64 pixels a degree, hence the marker at 25
// + 4 * 64.
TEST(PaintDiagram, TableWithoutAnyVoltage) {
    const CorrectionTable table = TableOf({"20", "30"});
    ASSERT_EQ(table.ErrorLine, 0u);
    ASSERT_EQ(table.VoltFactor, 6);
    ViewState view;
    view.MarkerIndex = 4;
    const RecordingCanvas canvas = Paint(table, view);
    EXPECT_TRUE(HorizontalGridRows(canvas, 725).empty());
    EXPECT_TRUE(TextsAt(canvas, 683).empty());
    EXPECT_EQ(view.MarkerX, 25 + 256);
    // Zero voltages placed on an axis that does not exist could land far outside the picture, so
    // every row has to stay within its 200 pixels.
    for (const Op& op : canvas.ops) {
        EXPECT_GE(op.y, 0) << op;
        EXPECT_LE(op.y, 200) << op;
    }
    const std::vector<Op> texts = canvas.Texts();
    EXPECT_EQ(texts[texts.size() - 9].text, "Cell*1=2V");
    // VoltFactor is 6, the 2 V cell, so the last readout with its factor of 1 stays grey.
    EXPECT_EQ(texts.back(), TextOp(25 + kCharWidth * 17 + 2 * kCharWidth * 19, 20, Readout("0.000V   0.0"), kGray));
}

// Voltages are rounded with halves away from zero, unlike the columns: 13445 / 2 = 6722.5 reads
// 6.723. The difference takes at least five characters after a blank and grows when it must, as in
// -6722.5. The colour is used only where factor equals voltFactor.
TEST(DrawReadout, TextColourAndWidth) {
    struct Case {
        std::int32_t voltage, difference, factor, voltFactor;
        std::string text;
        Colour colour;
    };
    const std::vector<Case> cases = {
        {13445, 0, 2, 2, Readout("6.723V   0.0"), kGreen},  // 6.7225 rounds away from zero
        {13445, -13445, 2, 1, Readout("6.723V -6722.5"), kGray},
        {14482, -18, 6, 1, Readout("2.414V  -3.0"), kGray},
        {14500, 127, 1, 1, Readout("14.500V 127.0"), kGreen},
        {65535, -1, 6, 6, Readout("10.923V  -0.2"), kGreen},
        {999999000, 0, 1, 1, Readout("999999.000V   0.0"), kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingCanvas canvas;
        const int width = DrawReadout(
            canvas, 7, 20,
            {.voltage = c.voltage, .difference = c.difference, .factor = c.factor, .voltFactor = c.voltFactor},
            kGreen);
        EXPECT_EQ(canvas.ops, std::vector<Op>{TextOp(7, 20, c.text, c.colour)});
        // The width returned includes two blanks that are not in the drawn text; the next readout
        // starts there.
        EXPECT_EQ(width, kCharWidth * static_cast<int>(c.text.size() + 2));
    }
}

// The index and the step are single bytes, so 255 is a step of -1: 1 + 255 wraps to 0. A sum of
// 255 itself is taken as one below zero and held at 0, which is why 0 stays put and also why 254 +
// 1 ends at 0 when DataNo is too large to stop it.
TEST(MoveMarker, StaysInsideTheTable) {
    struct Case {
        const char* name;
        std::uint8_t start, step;
        std::int32_t dataNo;
        std::uint8_t end;
        bool left, right;
    };
    const std::vector<Case> cases = {
        {"left at 0 stays", 0, 255, 80, 0, false, true},
        {"right at DataNo stays", 80, 1, 80, 80, true, false},
        {"right from 0", 0, 1, 80, 1, true, true},
        {"left to 0", 1, 255, 80, 0, false, true},
        {"right to the end", 79, 1, 80, 80, true, false},
        {"beyond a lowered DataNo", 50, 1, 10, 10, true, false},
        {"failed parse without temperatures: the wrap to 0", 254, 1, 2147483521, 0, false, true},
        {"failed parse without temperatures: 254", 253, 1, 2147483521, 254, true, true},
        {"single temperature", 5, 255, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionTable table;
        table.DataNo = c.dataNo;
        ViewState view;
        view.MarkerIndex = c.start;
        MoveMarker(view, table, c.step);
        EXPECT_EQ(view.MarkerIndex, c.end);
        // The two flags tell whether a further step each way is possible, so both are false when
        // the table has a single temperature.
        EXPECT_EQ(MarkerStepsFor(view, table).left, c.left);
        EXPECT_EQ(MarkerStepsFor(view, table).right, c.right);
    }
}

// The columns are at 25 + 8 * index. A click right of the marker steps on until the marker has
// passed it: 104 stops at column 10 (105), but 105 needs column 11 (113). Otherwise it steps left:
// from column 10, a click at 60 stops at column 4 (57), and a click on the marker itself moves it
// to 9.
TEST(ClickMarker, StepsToTheFirstColumnBeyondTheClick) {
    struct Case {
        const char* name;
        std::uint8_t start;
        int click;
        std::uint8_t end;
    };
    const std::vector<Case> cases = {
        {"just left of column 10", 0, 104, 10},
        {"on column 10", 0, 105, 11},
        {"beyond the plot", 0, 700, 80},
        {"left, between columns", 10, 60, 4},
        {"left of the plot", 10, 10, 0},
        {"on the marker goes left", 10, 105, 9},
        {"at the right end, to the right", 80, 720, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionTable table;
        table.DataNo = 80;
        ViewState view;
        view.ScaleX = 8;
        view.MarkerIndex = c.start;
        view.MarkerX = 25 + 8 * c.start;
        ClickMarker(view, table, c.click, 725);
        EXPECT_EQ(view.MarkerIndex, c.end);
        EXPECT_EQ(view.MarkerX, 25 + 8 * c.end);
        EXPECT_EQ(MarkerStepsFor(view, table).left, c.end != 0);
        EXPECT_EQ(MarkerStepsFor(view, table).right, c.end != 80);
    }
}

// While the table is in error, ScaleX and DataNo may come from different tables, so that
// neither end of the plot is ever reached; the stepping still ends.
TEST(ClickMarker, EndsWhileTheTableIsInError) {
    struct Case {
        const char* name;
        std::int32_t scaleX;
        std::int32_t dataNo;
        std::uint8_t start;
        int markerX, click;
        std::uint8_t end;
    };
    // With the scale at 0, steps do not move MarkerX towards the click, so the index has to end
    // the stepping, at DataNo or at the wrap to 0. With the old scale of 8 and an unreachable
    // DataNo, column 80 at x = 665 is the plot's right end and stops it instead.
    const std::vector<Case> cases = {
        {"DataNo lowered to 10", 8, 10, 0, 25, 700, 10},
        {"never painted", 0, 80, 0, 0, 700, 80},
        {"no temperature read: the marker wraps to 0", 0, 2147483521, 0, 0, 700, 0},
        {"no temperature read, old scale", 8, 2147483521, 0, 25, 700, 80},
        {"single temperature", 8, 0, 3, 49, 700, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionTable table;
        table.ErrorLine = 1;
        table.DataNo = c.dataNo;
        ViewState view;
        view.ScaleX = c.scaleX;
        view.MarkerIndex = c.start;
        view.MarkerX = c.markerX;
        ClickMarker(view, table, c.click, 725);
        EXPECT_EQ(view.MarkerIndex, c.end);
    }
}

// Time and memory must follow the height of the plot, not the voltage span; drawing every grid
// line would record millions of operations.
TEST(Diagram, HugeVoltageSpanDrawsEachRowOnce) {
    // 999,999 V typed as a voltage: about two million grid lines on 130 rows.
    CorrectionTable table;
    const std::vector<std::string_view> lines = {"20;13", "30;999999"};
    ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u);
    ViewState view;
    test::RecordingCanvas canvas;
    PaintDiagram(canvas, table, view, 725, 200);
    std::size_t texts = 0, moves = 0;
    for (const auto& op : canvas.ops) {
        texts += op.kind == test::Op::Text;
        moves += op.kind == test::Op::Move;
    }
    // Upper bounds, not exact counts: two for each of the 131 rows from 40 to 170, then 81 columns
    // or 17 temperature labels as in the sample plot, though this table has just eleven degrees,
    // and 20 for the rest.
    EXPECT_LE(moves, 2u * 131 + 81 + 20);
    EXPECT_LE(texts, 2u * 131 + 17 + 20);
}

TEST(Diagram, RowsFarOffTheAxisDoNotOverflow) {
    // The first point has no switch-on value, so the green line starts at 0 V, two billion
    // millivolts below an axis around 2147 kV.
    CorrectionTable table;
    const std::vector<std::string_view> lines = {"-10;;", "10;2147e3"};
    ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u);
    ViewState view;
    test::RecordingCanvas canvas;
    // The height matters. The plot is 1010 pixels high, so over an axis of 1000 mV a millivolt
    // takes 1.01 pixels and 2,147,000,000 mV comes to about 2.168 billion, past INT32_MAX. At a
    // height of 200 the scale would be 0.13 and the limit would not be met.
    PaintDiagram(canvas, table, view, 725, 1080);
    ASSERT_FALSE(canvas.ops.empty());
    bool heldAtTheLimit = false;
    for (const auto& op : canvas.ops) heldAtTheLimit = heldAtTheLimit || op.y == INT32_MAX;
    EXPECT_TRUE(heldAtTheLimit);
}

// Places are kept from one call to the next; a kept one must be what the arithmetic gives for
// every scale, span, axis top and value, whichever came before (thousands of places, far more
// than are kept, with each scale met again after the others).
TEST(Diagram, KeptPlacesAreTheWorkedOnes) {
    int checked = 0;
    // The second round asks for the same columns again after all the other scales, and for other
    // rows on the same scales because the millivolts are halved.
    for (int round = 0; round < 2; ++round) {
        for (int width : {725, 726, 1000, 1999}) {
            for (std::int32_t first : {0, -7}) {
                ViewState view;
                view.Span = {first, 80};
                // These scales need not match a real painting; they only have to differ. Widths
                // 725 and 1999 share a ScaleY (both leave 4 after division by 7) while their
                // ScaleX differs, so a place kept for one scale must not be found through the
                // other.
                view.ScaleX = Extended(width - 65) / (80 - first);
                view.ScaleY = Extended(130 + width % 7) / (1700 + first);
                for (std::int32_t top : {14950, 15000}) {
                    CorrectionTable table;
                    table.MaxVoltage = top;
                    for (std::int64_t k = first; k <= 80; ++k) {
                        // With first = -7 the degree gains a fraction of -7/3, so places between
                        // whole degrees are covered as well.
                        const Extended degree = Extended(k) + Extended(first) / 3;
                        ASSERT_EQ(PlotColumn(view, degree), Rnd((degree - view.Span.first) * view.ScaleX) + 25)
                            << width << " " << first << " " << k;
                        const Extended millivolts = Extended(13000 + 37 * k) / (1 + round);
                        // The product is rounded first and the offset of 40 added in 64 bits, the
                        // order PlotRow has to match.
                        const std::int64_t row = std::int64_t{Rnd((Extended(top) - millivolts) * view.ScaleY)} + 40;
                        ASSERT_EQ(PlotRow(table, view, millivolts), row) << width << " " << top << " " << k;
                        checked += 2;
                    }
                }
            }
        }
    }
    // Guards against loops that run empty and pass without comparing anything.
    EXPECT_GT(checked, 2000);
}

// The crosses' columns are kept from paint to paint: at every width, the widths met again after
// others (745 puts columns on exact halves), each interior point's cross as its rule gives it.
TEST(PaintDiagram, CrossesAtEveryWidthFollowTheirRule) {
    const CorrectionTable table = SampleTable();
    // The view is new for each width, so a column kept from an earlier painting can only show up
    // through what the painting code itself holds on to.
    for (const int width : {725, 745, 726, 745, 1000, 725}) {
        ViewState view;
        const RecordingCanvas canvas = Paint(table, view, width);
        for (int i = 1; i <= table.PointCount - 2; ++i) {
            // Left unrounded, because each arm's end is rounded by itself. At width 745 the point
            // at 20 degrees has d = 412.5: d - 3 = 409.5 gives 410 + 25 = 435, while rounding d
            // first would give 412 - 3 + 25 = 434.
            const Extended d = (Extended(table.Temps[i]) - table.Temps[0]) * view.ScaleX;
            for (const std::int32_t value : {table.VOn[i], table.VOff[i]}) {
                // Zero stands for a value the point does not have, and no cross is drawn for it.
                if (value <= 0) continue;
                const int y = Rnd((Extended(table.MaxVoltage) - value) * view.ScaleY) + 40;
                EXPECT_TRUE(ContainsRun(canvas.ops, {MoveOp(Rnd(d + 2) + 25, y + 2), LineOp(Rnd(d - 3) + 25, y - 3, kWhite),
                                                     MoveOp(Rnd(d - 2) + 25, y + 2), LineOp(Rnd(d + 3) + 25, y - 3, kWhite)}))
                    << "width " << width << " point " << i;
            }
        }
    }
}

}  // namespace
}  // namespace vorlix
