// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/diagram.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "diagram/format.h"
#include "diagram/plot.h"
#include "diagram/reference.h"
#include "diagram/texts.h"
#include "engine/parse.h"
#include "engine/text.h"

namespace vorlix {
namespace {

constexpr int kLeft = 25;          // x of MinTemp, and of the legend's texts
constexpr int kTop = 40;           // y of MaxVoltage
constexpr int kRightMargin = 60;   // x of MaxTemp is width - 60
constexpr int kBottomMargin = 30;  // y of MinVoltage is height - 30
constexpr int kUpperRow = 3;       // y of the legend's upper row: vOff, and the temperature
constexpr int kLowerRow = 20;      // y of its lower row: vOn, the battery, or the notice
constexpr int kLabelShift = 3;     // a temperature label starts 3 pixels right of its column
constexpr int kVoltageLabelInset = 42;  // a voltage label starts at width - 42, past its tick
// The plot is 85 pixels narrower than the area (25 left, 60 right) and 70 lower (40, 30).
constexpr int kPlotWidthLoss = kLeft + kRightMargin;
constexpr int kPlotHeightLoss = kTop + kBottomMargin;

// Offsets are added after rounding: rnd(k * ScaleX) + 25 differs from rnd(k * ScaleX + 25)
// at exact halves.
int ColumnX(const ViewState& view, const Extended& k) { return Rnd(k * view.ScaleX) + kLeft; }

int RowY(const CorrectionTable& table, const ViewState& view, const Extended& millivolts) {
    // A value far off the axis (a first point without a value under a voltage of millions)
    // lies far off the area; it is held at the 32-bit limits, never let overflow.
    const std::int64_t y = std::int64_t{Rnd((Extended(table.MaxVoltage) - millivolts) * view.ScaleY)} + kTop;
    return static_cast<int>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
}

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
    for (std::int32_t k = 0; k <= table.DataNo; ++k) {
        const std::int64_t t = std::int64_t{k} - table.IndexBias - 1;
        const int x = ColumnX(view, k);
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
    auto row = [&](std::int64_t line) { return RowY(table, view, voltage(line)); };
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
    canvas.MoveTo(kLeft, RowY(table, view, values[0]));
    for (int i = 0; i < table.PointCount; ++i) {
        if (values[i] > 0)
            canvas.LineTo(ColumnX(view, std::int64_t{table.Temps[i]} - table.Temps[0]), RowY(table, view, values[i]));
    }
}

// The horizontal offsets go onto the real column before rounding, the vertical ones onto
// the rounded row.
void DrawCross(Canvas& canvas, const Extended& d, int y) {
    canvas.MoveTo(Rnd(d + 2) + kLeft, y + 2);
    canvas.LineTo(Rnd(d - 3) + kLeft, y - 3);
    canvas.MoveTo(Rnd(d - 2) + kLeft, y + 2);
    canvas.LineTo(Rnd(d + 3) + kLeft, y - 3);
}

void DrawCrosses(Canvas& canvas, const CorrectionTable& table, const ViewState& view) {
    for (int i = 1; i <= table.PointCount - 2; ++i) {
        const Extended d = Extended(std::int64_t{table.Temps[i]} - table.Temps[0]) * view.ScaleX;
        if (table.VOn[i] > 0) DrawCross(canvas, d, RowY(table, view, table.VOn[i]));
        if (table.VOff[i] > 0) DrawCross(canvas, d, RowY(table, view, table.VOff[i]));
    }
}

// The part of a valid table's paint that follows the grid, with the canvas as the grid leaves
// it: font set, white texts, one-pixel pen.
void PaintAboveGrid(Canvas& canvas, const CorrectionTable& table, ViewState& view, int height,
                    const FirmwareThresholds* reference) {
    if (view.MarkerIndex > table.DataNo) view.MarkerIndex = static_cast<std::uint8_t>(table.DataNo);
    view.MarkerX = ColumnX(view, view.MarkerIndex);

    canvas.SetPenColour(kGray);
    canvas.SetPenStyle(PenStyle::Dotted);
    const ColumnThresholds level = ThresholdsAt(table, view.MarkerIndex);
    const int yOn = RowY(table, view, Extended(level.on) / table.VoltFactor);
    const int yOff = RowY(table, view, Extended(level.off) / table.VoltFactor);
    const int xEnd = ColumnX(view, table.DataNo);
    canvas.MoveTo(view.MarkerX, yOn);
    canvas.LineTo(xEnd, yOn);
    canvas.MoveTo(view.MarkerX, yOff);
    canvas.LineTo(xEnd, yOff);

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

void SetScales(const CorrectionTable& table, ViewState& view, int width, int height) {
    // A valid table guarantees 1 <= DataNo <= 80 and VoltageSpan != 0.
    view.ScaleX = Extended(width - kPlotWidthLoss) / table.DataNo;
    view.ScaleY = Extended(height - kPlotHeightLoss) / table.VoltageSpan;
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
    SetScales(table, view, width, height);
    PaintGridOnly(canvas, table, view, width, height);
    PaintAboveGrid(canvas, table, view, height, reference);
    return height;
}

GridLayout GridLayoutOf(const CorrectionTable& table, int width, int height) {
    return {.width = width,
            .height = height,
            .DataNo = table.DataNo,
            .IndexBias = table.IndexBias,
            .MinVoltage = table.MinVoltage,
            .MaxVoltage = table.MaxVoltage,
            .VoltageSpan = table.VoltageSpan};
}

void PaintGrid(Canvas& canvas, const CorrectionTable& table, int width, int height) {
    ViewState view;
    SetScales(table, view, width, height);
    SetTextFont(canvas);
    PaintGridOnly(canvas, table, view, width, height);
}

int PaintOverGrid(Canvas& canvas, const CorrectionTable& table, ViewState& view, int width, int height,
                  const FirmwareThresholds* reference) {
    SetScales(table, view, width, height);
    SetTextFont(canvas);
    canvas.SetPenWidth(1);
    PaintAboveGrid(canvas, table, view, height, reference);
    return height;
}

void DrawMarker(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int height) {
    const int m = view.MarkerIndex;
    const int xm = ColumnX(view, m);
    canvas.SetPenColour(kWhite);
    canvas.MoveTo(xm - 5, kTop);
    canvas.LineTo(xm + 5, kTop);
    // The stem ends one row above the bottom grid line, at the lower bar.
    const int bottom = height - kBottomMargin - 1;
    canvas.MoveTo(xm, kTop);
    canvas.LineTo(xm, bottom);
    canvas.MoveTo(xm - 5, bottom);
    canvas.LineTo(xm + 5, bottom);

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

ColumnThresholds ThresholdsAt(const CorrectionTable& table, int column) {
    if (column <= 0) return {.on = table.VBaseOn, .onDifference = 0, .off = table.VBaseOff, .offDifference = 0};
    const auto i = static_cast<std::size_t>(column - 1);
    return {.on = table.VOnTable[i], .onDifference = table.DvOn[i], .off = table.VOffTable[i], .offDifference = table.DvOff[i]};
}

std::string ReadoutText(const Reading& readout) {
    const std::int32_t factor = readout.factor;
    std::string text = FormatFixed(Extended(readout.voltage) / (factor * 1000), 3, 1);
    text += "V ";
    text += FormatFixed(Extended(readout.difference) / factor, 1, 5);
    text += "mV/";
    text += kDegrees;
    text += kReadoutGap;
    return text;
}

std::int32_t DrawReadout(Canvas& canvas, std::int32_t x, std::int32_t y, const Reading& readout, Colour colour) {
    const std::string text = ReadoutText(readout);
    canvas.SetFontColour(readout.factor == readout.voltFactor ? colour : kGray);
    canvas.TextOut(x, y, std::string_view(text).substr(0, text.size() - kReadoutGap.size()));
    return canvas.TextWidth(text);
}

namespace {

// The marker held to the table's last degree (compared as signed 32-bit numbers).
std::uint8_t HeldToDataNo(std::uint8_t index, const CorrectionTable& table) {
    return index > table.DataNo ? static_cast<std::uint8_t>(table.DataNo) : index;
}

}  // namespace

void MoveMarker(ViewState& view, const CorrectionTable& table, std::uint8_t step) {
    view.MarkerIndex = static_cast<std::uint8_t>(view.MarkerIndex + step);
    if (view.MarkerIndex == 255) view.MarkerIndex = 0;  // a step left from 0 wrapped: it stays at 0
    view.MarkerIndex = HeldToDataNo(view.MarkerIndex, table);
}

MarkerSteps MarkerStepsFor(const ViewState& view, const CorrectionTable& table) {
    const std::uint8_t at = HeldToDataNo(view.MarkerIndex, table);
    return {.left = at != 0, .right = at != table.DataNo};
}

void ClickMarker(ViewState& view, const CorrectionTable& table, int x, int width) {
    // While the table is in error, ScaleX and DataNo may belong to different tables and
    // neither stop at the plot's ends need come; a step that no longer moves the marker
    // the wanted way ends the stepping as well.
    if (x > view.MarkerX) {
        while (x >= view.MarkerX) {
            const std::uint8_t before = view.MarkerIndex;
            MoveMarker(view, table, kStepRight);
            view.MarkerX = ColumnX(view, view.MarkerIndex);
            if (view.MarkerX >= width - kRightMargin || view.MarkerIndex <= before) break;
        }
    } else {
        while (x <= view.MarkerX) {
            const std::uint8_t before = view.MarkerIndex;
            MoveMarker(view, table, kStepLeft);
            view.MarkerX = ColumnX(view, view.MarkerIndex);
            if (view.MarkerX <= kLeft || view.MarkerIndex >= before) break;
        }
    }
}

int PlotColumn(const ViewState& view, std::int64_t k) { return ColumnX(view, k); }

int PlotRow(const CorrectionTable& table, const ViewState& view, const Extended& millivolts) {
    return RowY(table, view, millivolts);
}

PlotArea PlotAreaOf(const CorrectionTable& table, const ViewState& view, int height) {
    return {.left = kLeft, .top = kTop, .right = ColumnX(view, table.DataNo), .bottom = height - kBottomMargin};
}

int ColumnAt(const CorrectionTable& table, const ViewState& view, int x, int y, int height) {
    if (table.ErrorLine != 0 || table.DataNo < 1 || table.DataNo > kMaxSpan) return -1;
    if (y < kTop || y > height - kBottomMargin || x < ColumnX(view, 0) ||
        x > ColumnX(view, table.DataNo))
        return -1;
    int nearest = 0;
    std::int64_t best = INT64_MAX;
    for (int k = 0; k <= table.DataNo; ++k) {
        const std::int64_t distance = std::llabs(std::int64_t{x} - ColumnX(view, k));
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

}  // namespace vorlix
