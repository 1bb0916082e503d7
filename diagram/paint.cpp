// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/paint.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/format.h"
#include "diagram/reference.h"
#include "diagram/texts.h"
#include "engine/parse.h"
#include "engine/text.h"

namespace vorlix {

using namespace layout;

namespace {

struct GridStep {
    std::int64_t step;  // millivolts between horizontal lines
    int decimals;       // of the labels, on every fifth line
};

// The parse's rows (kVoltageGridSteps, parse.h) by the widened span, so that the bounds the
// parse chose lie on the lines. Steps of 50 mV and less label with two decimals.
GridStep GridStepFor(std::int32_t span) {
    std::int64_t step = kWidestVoltageStep;
    if (span >= 1) {
        for (const VoltageGridStep& row : kVoltageGridSteps) {
            if (span <= row.spanUpTo) {
                step = row.step;
                break;
            }
        }
    }
    return {step, step <= 50 ? 2 : 1};
}

// The first multiple of `step` at or above `value`, for either sign.
std::int64_t FirstMultipleFrom(std::int64_t value, std::int64_t step) {
    std::int64_t q = value / step;
    if (q * step < value) ++q;
    return q * step;
}

void DrawTemperatureAxis(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int height) {
    for (std::int32_t k = view.Span.first; k <= view.Span.last; ++k) {
        const std::int64_t t = std::int64_t{k} - table.IndexBias - 1;
        const int x = PlotColumn(view, k);
        if (t % 5 == 0) canvas.TextOut(x + kLabelShift, height - 20, FormatInt(t));
        canvas.MoveTo(x, kTop);
        canvas.SetPenColour(kDarkGray);
        canvas.LineTo(x, height - kBottomMargin);
        canvas.SetPenColour(kGray);
        if (t % 10 == 0) canvas.LineTo(x, height - 10);
        if (t % 5 == 0) canvas.LineTo(x, height - 20);
        canvas.LineTo(x, height - 25);
    }
}

}  // namespace

void DrawVoltageAxis(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int width) {
    const GridStep grid = GridStepFor(table.VoltageSpan);
    const std::int64_t labelStep = 5 * grid.step;
    // A huge span puts millions of lines on a few hundred rows (a voltage typed without its
    // point): seconds of frozen window per paint. Lines that fall on one row paint the same
    // pixels, and a label is wholly covered by a later label of its row that is at least as
    // long (the face is fixed-pitch), so each row is drawn once, with the labels that can still
    // be seen: the same picture, at a cost that follows the rows. The row falls steadily with
    // the voltage, so the lines of one row are found by bisection.
    const std::int64_t first = FirstMultipleFrom(table.MinVoltage, grid.step);
    if (first > table.MaxVoltage) return;
    const std::int64_t lines = (table.MaxVoltage - first) / grid.step + 1;
    auto voltage = [&](std::int64_t line) { return first + line * grid.step; };
    auto row = [&](std::int64_t line) { return PlotRow(table, view, voltage(line)); };
    for (std::int64_t line = 0; line < lines;) {
        const int y = row(line);
        std::int64_t low = line, high = lines - 1;  // the row's last line lies in [low, high]
        while (low < high) {
            const std::int64_t middle = low + (high - low + 1) / 2;
            if (row(middle) == y) low = middle;
            else high = middle - 1;
        }
        const std::int64_t from = voltage(line), to = voltage(low);
        line = low + 1;

        const std::int64_t firstLabel = FirstMultipleFrom(from, labelStep);
        // The last multiple at or below `to`: % keeps the sign of `to`, so below 0 the
        // remainder is made positive before it comes off.
        const std::int64_t lastLabel = to - ((to % labelStep) + labelStep) % labelStep;
        canvas.MoveTo(kLeft, y);
        canvas.SetPenColour(kDarkGray);
        canvas.LineTo(width - kRightMargin, y);
        canvas.SetPenColour(kGray);
        canvas.LineTo(width - 55, y);
        if (firstLabel > lastLabel) continue;
        canvas.LineTo(width - 45, y);
        // Texts of labels from 0 upwards only grow, so of those only the row's last one shows;
        // a negative one shows when it is longer than every label after it.
        std::vector<std::string> labels;
        for (std::int64_t v = firstLabel; v <= lastLabel && v < 0; v += labelStep)
            labels.push_back(FormatFixed(Extended(v) / 1000, grid.decimals));
        if (lastLabel >= 0) labels.push_back(FormatFixed(Extended(lastLabel) / 1000, grid.decimals));
        std::vector<bool> seen(labels.size());
        std::size_t longestLater = 0;
        for (std::size_t i = labels.size(); i-- > 0;) {
            seen[i] = labels[i].size() > longestLater;
            longestLater = std::max(longestLater, labels[i].size());
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (seen[i]) canvas.TextOut(width - kVoltageLabelInset, y - 8, labels[i]);
    }
}

namespace {

void DrawPolyline(Canvas& canvas, const CorrectionTable& table, const ViewState& view,
                  const std::int32_t (&values)[kMaxPoints]) {
    canvas.MoveTo(PlotColumn(view, 0), PlotRow(table, view, values[0]));
    for (int i = 0; i < table.PointCount; ++i) {
        if (values[i] > 0)
            canvas.LineTo(PlotColumn(view, std::int64_t{table.Temps[i]} - table.Temps[0]), PlotRow(table, view, values[i]));
    }
}

constexpr int kNear = kCrossReach - 1;  // the end a cross's line leaves off

// A cross's four columns at the real column d; kept as the plot's places are (layout.cpp),
// under every bit of d, as each paint draws the same crosses again.
struct CrossColumns {
    int nearRight, farLeft, nearLeft, farRight;
};

CrossColumns CrossColumnsAt(const Extended& d) {
    struct Kept {
        std::uint16_t exponent = 0;
        std::uint64_t significand = 0;
        CrossColumns columns{};
        bool kept = false;
    };
    thread_local Kept memo[64];
    const std::uint64_t hash = (d.Significand() ^ (d.Significand() >> 23) ^ d.SignExponent()) * 0x9E3779B97F4A7C15u;
    Kept& slot = memo[hash >> 58];
    if (!slot.kept || slot.exponent != d.SignExponent() || slot.significand != d.Significand()) {
        slot = {.exponent = d.SignExponent(),
                .significand = d.Significand(),
                .columns = {Rnd(d + kNear) + kLeft, Rnd(d - kCrossReach) + kLeft, Rnd(d - kNear) + kLeft,
                            Rnd(d + kCrossReach) + kLeft},
                .kept = true};
    }
    return slot.columns;
}

// The horizontal offsets go onto the real column before rounding, the vertical ones onto
// the rounded row.
void DrawCross(Canvas& canvas, const Extended& d, int y) {
    const CrossColumns x = CrossColumnsAt(d);
    canvas.MoveTo(x.nearRight, y + kNear);
    canvas.LineTo(x.farLeft, y - kCrossReach);
    canvas.MoveTo(x.nearLeft, y + kNear);
    canvas.LineTo(x.farRight, y - kCrossReach);
}

void DrawCrosses(Canvas& canvas, const CorrectionTable& table, const ViewState& view) {
    for (int i = 1; i <= table.PointCount - 2; ++i) {
        const Extended d = PlotOffset(view, std::int64_t{table.Temps[i]} - table.Temps[0]);
        if (table.VOn[i] > 0) DrawCross(canvas, d, PlotRow(table, view, table.VOn[i]));
        if (table.VOff[i] > 0) DrawCross(canvas, d, PlotRow(table, view, table.VOff[i]));
    }
}

// The part of a valid table's paint that follows the grid, with the canvas as the grid leaves
// it: font set, white texts, one-pixel pen.
void PaintAboveGrid(Canvas& canvas, const CorrectionTable& table, ViewState& view, int height,
                    const FirmwareThresholds* reference) {
    view.MarkerIndex = HeldMarker(view.MarkerIndex, table);
    view.MarkerX = PlotColumn(view, view.MarkerIndex);

    canvas.SetPenColour(kGray);
    canvas.SetPenStyle(PenStyle::Dotted);
    const LevelRows rows = LevelRowsOf(table, view, ThresholdsAt(table, view.MarkerIndex));
    canvas.MoveTo(view.MarkerX, rows.on);
    canvas.LineTo(rows.end, rows.on);
    canvas.MoveTo(view.MarkerX, rows.off);
    canvas.LineTo(rows.end, rows.off);

    if (reference) DrawReference(canvas, table, view, *reference, height);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColour(kGreen);
    DrawPolyline(canvas, table, view, table.VOn);
    canvas.SetPenColour(kRed);
    DrawPolyline(canvas, table, view, table.VOff);

    canvas.SetPenColour(kWhite);
    DrawCrosses(canvas, table, view);

    DrawMarker(canvas, table, view, height);
}

void SetTextFont(Canvas& canvas) {
    canvas.SetFontName(kFontName);
    canvas.SetFontSize(kFontSize);
    canvas.SetFontColour(kWhite);
}

void PaintGridOnly(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int width, int height) {
    canvas.SetPenWidth(1);
    canvas.SetPenColour(kDarkGray);
    canvas.SetPenStyle(PenStyle::Solid);
    DrawTemperatureAxis(canvas, table, view, height);

    canvas.MoveTo(kLeft, kTop);
    canvas.SetPenColour(kDarkGray);
    canvas.LineTo(width - kRightMargin, kTop);

    DrawVoltageAxis(canvas, table, view, width);
}

}  // namespace

std::optional<int> PaintDiagram(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                                const FirmwareThresholds* reference) {
    SetTextFont(canvas);
    if (table.ErrorLine != 0) {
        canvas.TextOut(kLeft, kLowerRow, kNoDiagram);
        return std::nullopt;
    }
    SetPlotScales(table, view, width, height, reference);
    PaintGridOnly(canvas, table, view, width, height);
    PaintAboveGrid(canvas, table, view, height, reference);
    return height;
}

void PaintGrid(Canvas& canvas, const CorrectionTable& table, int width, int height,
               const FirmwareThresholds* reference) {
    ViewState view;
    SetPlotScales(table, view, width, height, reference);
    SetTextFont(canvas);
    PaintGridOnly(canvas, table, view, width, height);
}

int PaintOverGrid(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                  const FirmwareThresholds* reference) {
    SetPlotScales(table, view, width, height, reference);
    SetTextFont(canvas);
    canvas.SetPenWidth(1);
    PaintAboveGrid(canvas, table, view, height, reference);
    return height;
}

void DrawMarker(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int height) {
    const int m = view.MarkerIndex;
    const int xm = PlotColumn(view, m);
    canvas.SetPenColour(kWhite);
    canvas.MoveTo(xm - kMarkerHalfWidth, kTop);
    canvas.LineTo(xm + kMarkerHalfWidth, kTop);
    const int bottom = MarkerBottom(height);
    canvas.MoveTo(xm, kTop);
    canvas.LineTo(xm, bottom);
    canvas.MoveTo(xm - kMarkerHalfWidth, bottom);
    canvas.LineTo(xm + kMarkerHalfWidth, bottom);

    std::string temperature(kTemperatureCaption);
    AppendInt(temperature, std::int64_t{m} - table.IndexBias - 1, 3);
    temperature += kDegrees;
    temperature += ' ';
    int x = kLeft + canvas.TextWidth(temperature);
    canvas.TextOut(kLeft, kUpperRow, temperature);

    std::string battery(kBatteryCaption);
    const Battery& own = BatteryOfFactor(table.VoltFactor);
    AppendInt(battery, own.cells);
    battery += '=';
    AppendInt(battery, own.nominalVolts);
    battery += 'V';
    canvas.TextOut(kLeft, kLowerRow, battery);

    canvas.SetFontColour(kRed);
    canvas.TextOut(x, kUpperRow, kOffCaption);
    canvas.SetFontColour(kGreen);
    canvas.TextOut(x, kLowerRow, kOnCaption);
    x += canvas.TextWidth(kOnCaption);

    const ColumnThresholds level = ThresholdsAt(table, m);
    for (const std::uint8_t factor : kReadoutFactors) {
        DrawReadout(canvas, x, kUpperRow,
                    {.voltage = level.off, .difference = level.offDifference, .factor = factor,
                     .voltFactor = table.VoltFactor},
                    kRed);
        // Both rows of a battery start at the same x; the lower row's text sets the advance.
        x += DrawReadout(canvas, x, kLowerRow,
                         {.voltage = level.on, .difference = level.onDifference, .factor = factor,
                          .voltFactor = table.VoltFactor},
                         kGreen);
    }
}

namespace {

// The readouts show the marked degree's thresholds, which most keys leave as they were, and
// working a text out in exact decimals costs more than the rest of the readouts' paint: the
// texts of the last paints are kept (a readout's text depends on its voltage, difference and
// battery alone).
struct KeptReadout {
    std::int32_t voltage, difference, factor;
    std::string text;
};

}  // namespace

std::string ReadoutText(const Reading& readout) {
    constexpr std::size_t kKept = 12;  // both rows of the three batteries, before and after a change
    thread_local std::vector<KeptReadout> kept;
    thread_local std::size_t next = 0;
    for (const KeptReadout& k : kept)
        if (k.voltage == readout.voltage && k.difference == readout.difference && k.factor == readout.factor)
            return k.text;
    const std::int32_t factor = readout.factor;
    std::string text = FormatFixed(Extended(readout.voltage) / (factor * 1000), 3, 1);
    text += "V ";
    text += FormatFixed(Extended(readout.difference) / factor, 1, 5);
    text += "mV/";
    text += kDegrees;
    text += kReadoutGap;
    KeptReadout entry{readout.voltage, readout.difference, readout.factor, text};
    if (kept.size() < kKept) {
        kept.push_back(std::move(entry));
    } else {
        kept[next] = std::move(entry);
        next = (next + 1) % kKept;
    }
    return text;
}

std::int32_t DrawReadout(Canvas& canvas, std::int32_t x, std::int32_t y, const Reading& readout, Colour colour) {
    const std::string text = ReadoutText(readout);
    canvas.SetFontColour(readout.factor == readout.voltFactor ? colour : kGray);
    canvas.TextOut(x, y, std::string_view(text).substr(0, text.size() - kReadoutGap.size()));
    return canvas.TextWidth(text);
}

}  // namespace vorlix
