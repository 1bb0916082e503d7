// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram.h"
#include "diagram/format.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "qtcanvas/diagram_cache.h"
#include "qtcanvas/faces.h"
#include "qtcanvas/qt_canvas.h"
#include "qtcanvas/qt_support.h"
#include "tests/support/recording_canvas.h"

namespace vorlix {
namespace {

constexpr QRgb kBackground = qRgb(0, 0, 255);  // anything but black, to see what the canvas fills

QImage Image(int width, int height, QRgb fill = kBackground) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// One line from `from` to `to` on a square image of `size` pixels.
QImage Stroke(int size, QPoint from, QPoint to, Colour colour, PenStyle style = PenStyle::Solid) {
    QImage image = Image(size, size);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.SetPenWidth(1);
        canvas.SetPenColour(colour);
        canvas.SetPenStyle(style);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    return image;
}

int PaintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += image.pixel(x, y) != kBackground;
    return painted;
}

TEST(QtCanvas, LineLeavesOutItsEndPoint) {
    struct Case {
        const char* name;
        QPoint from, to, beforeEnd;
    };
    const std::vector<Case> cases = {
        {"right", {5, 5}, {15, 5}, {14, 5}},   {"left", {15, 5}, {5, 5}, {6, 5}},
        {"down", {5, 5}, {5, 15}, {5, 14}},    {"up", {5, 15}, {5, 5}, {5, 6}},
        {"down right", {5, 5}, {15, 15}, {14, 14}}, {"up left", {15, 15}, {5, 5}, {6, 6}},
        {"down left", {15, 5}, {5, 15}, {6, 14}},   {"up right", {5, 15}, {15, 5}, {14, 6}},
        {"cross stroke", {12, 9}, {7, 4}, {8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Stroke(20, c.from, c.to, kWhite);
        EXPECT_EQ(image.pixel(c.from), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(c.beforeEnd), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(c.to), kBackground);
        EXPECT_EQ(PaintedPixels(image), std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y())));
    }
}

TEST(QtCanvas, LineToTheCurrentPositionPaintsNothing) {
    QImage image = Image(10, 10);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.SetPenWidth(1);
        canvas.SetPenColour(kWhite);
        canvas.MoveTo(4, 4);
        canvas.LineTo(4, 4);
    }
    EXPECT_EQ(image, Image(10, 10));
}

// One dot, two black gaps, from the line's first pixel on, in every direction.
TEST(QtCanvas, DottedLineIsOneDotTwoGaps) {
    struct Case {
        const char* name;
        QPoint from, to;
    };
    const std::vector<Case> cases = {
        {"right", {2, 5}, {25, 5}},      {"left", {25, 5}, {2, 5}},      {"down", {5, 2}, {5, 25}},
        {"up", {5, 25}, {5, 2}},         {"down right", {2, 2}, {24, 24}}, {"up left", {24, 24}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Stroke(30, c.from, c.to, kGray, PenStyle::Dotted);
        const QPoint step((c.to.x() > c.from.x()) - (c.to.x() < c.from.x()), (c.to.y() > c.from.y()) - (c.to.y() < c.from.y()));
        const int length = std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y()));
        for (int i = 0; i < length; ++i) {
            const QPoint at = c.from + i * step;
            EXPECT_EQ(image.pixel(at), i % 3 == 0 ? qRgb(128, 128, 128) : qRgb(0, 0, 0)) << "pixel " << i;
        }
        EXPECT_EQ(image.pixel(c.to), kBackground) << "the end point is left out";
        EXPECT_EQ(PaintedPixels(image), length);
    }
}

// Three pixels on, three left as they were, the pattern running on across a polyline's
// vertices and starting afresh at a move.
TEST(QtCanvas, DashedLineRunsOnAcrossVerticesAndLeavesItsGaps) {
    QImage image = Image(40, 20);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.SetPenWidth(1);
        canvas.SetPenColour(kRed);
        canvas.SetPenStyle(PenStyle::Dashed);
        canvas.MoveTo(0, 2);
        canvas.LineTo(4, 2);   // pixels 0 to 3
        canvas.LineTo(20, 2);  // 4 to 19, the pattern at its fifth pixel
        canvas.MoveTo(0, 10);
        canvas.LineTo(8, 18);  // a slope, afresh
    }
    const QRgb red = qRgb(255, 0, 0);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(image.pixel(x, 2), x % 6 < 3 ? red : kBackground) << "pixel " << x;
    EXPECT_EQ(image.pixel(20, 2), kBackground) << "the end point is left out";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.pixel(i, 10 + i), i % 6 < 3 ? red : kBackground) << "pixel " << i;
    EXPECT_EQ(PaintedPixels(image), 11 + 5);
}

TEST(QtCanvas, TextCellIsBlackBehindTheText) {
    QImage image = Image(200, 40);
    int width = 0;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.SetFontName("courier");
        canvas.SetFontSize(12);
        canvas.SetFontColour(kWhite);
        width = canvas.TextWidth("vOn:  ");
        canvas.TextOut(10, 5, "vOn:  ");
        // A fixed-pitch face: the 19 characters of a readout take 19 advances.
        EXPECT_EQ(canvas.TextWidth("2.417V   0.0mV/\xB0" "C  "), 182);
    }
    ASSERT_GT(width, 0);
    int black = 0, lit = 0, other = 0;
    int top = 40, bottom = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 10 + width; ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kBackground) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (p == qRgb(0, 0, 0)) ++black;
            else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) ++lit;
            else ++other;
        }
    EXPECT_EQ(top, 5) << "the cell's top edge lies at y";
    EXPECT_GT(bottom, 15);
    EXPECT_GT(lit, 0) << "the text itself";
    EXPECT_GT(black, lit) << "the rest of the cell";
    EXPECT_EQ(other, 0) << "nothing of the background shows through the cell";
    EXPECT_EQ(image.pixel(9, 10), kBackground);
    EXPECT_EQ(image.pixel(10 + width, 10), kBackground);
}

// The readouts' lower row stands at y = 20, twenty pixels above the plot's top border. Every
// text the diagram draws, at that row, covers only its face's glyph cell (the 16-pixel
// face's ascent and descent, 18 pixels), never a line gap, so the border stays whole.
TEST(QtCanvas, TextCellsEndAboveThePlotsTopBorder) {
    CorrectionTable table;
    const std::vector<std::string_view> lines(kSampleTable.begin(), kSampleTable.end());
    ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u);
    test::RecordingCanvas recorded;
    ViewState view;
    view.MarkerIndex = 1;  // negative differences: "-3.0mV/\xB0C" among the texts
    PaintDiagram(recorded, table, view, 725, 200);
    std::vector<test::Op> texts = recorded.Texts();
    texts.push_back(test::TextOp(0, 0, "Diagram No Avaiable..", kWhite));
    ASSERT_GT(texts.size(), 20u);
    for (const test::Op& text : texts) {
        SCOPED_TRACE(text.text);
        QImage image = Image(725, 60);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            canvas.SetFontName("courier");
            canvas.SetFontSize(12);
            canvas.SetFontColour(kWhite);
            canvas.TextOut(25, 20, text.text);
        }
        int top = 60, bottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 725; ++x)
                if (image.pixel(x, y) != kBackground) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(top, 20);
        EXPECT_EQ(bottom, 37) << "the cell is 18 pixels high and ends above the border at y = 40";
    }
}

TEST(QtCanvas, SampleDiagramPicture) {
    CorrectionTable table;
    const std::vector<std::string_view> lines(kSampleTable.begin(), kSampleTable.end());
    ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u);
    ViewState view;
    view.MarkerIndex = 20;
    QImage image = Image(725, 200, qRgb(0, 0, 0));
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        PaintDiagram(canvas, table, view, 725, 200);
    }
    image.save(PICTURE_DIR "/sample_diagram.png");

    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(185, 100), white) << "the marker's stem at column 20";
    EXPECT_EQ(image.pixel(185, 168), white);
    EXPECT_EQ(image.pixel(180, 169), white) << "the bottom bar";
    EXPECT_EQ(image.pixel(190, 169), qRgb(0, 0, 0)) << "the bar leaves out its end point";
    EXPECT_EQ(image.pixel(427, 159), white) << "the cross at 20 degrees";
    EXPECT_EQ(image.pixel(423, 159), white);
    EXPECT_EQ(image.pixel(428, 157), qRgb(0, 128, 0)) << "the switch-on curve leaving 20 degrees";
    EXPECT_EQ(image.pixel(25, 44), qRgb(255, 0, 0)) << "the switch-off curve's start";
    EXPECT_EQ(image.pixel(664, 166), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(665, 166), qRgb(128, 128, 128)) << "the curve leaves out its last point";
    EXPECT_EQ(image.pixel(305, 100), qRgb(26, 26, 26)) << "the grid column of 5 degrees";
}

// The horizontal grid as literally stated: every line and every fifth label, one by one.
void LiteralVoltageAxis(Canvas& canvas, const CorrectionTable& table, const ViewState& view, int width) {
    const std::int64_t step = 500;  // the tables below have spans beyond 10 V
    for (std::int64_t v = (table.MinVoltage + step - 1) / step * step; v <= table.MaxVoltage; v += step) {
        const int y = Rnd((Extended(table.MaxVoltage) - v) * view.ScaleY) + 40;
        canvas.MoveTo(25, y);
        canvas.SetPenColour(kDarkGray);
        canvas.LineTo(width - 60, y);
        canvas.SetPenColour(kGray);
        canvas.LineTo(width - 55, y);
        if (v % (5 * step) == 0) {
            canvas.LineTo(width - 45, y);
            canvas.TextOut(width - 42, y - 8, FormatFixed(Extended(v) / 1000, 1));
        }
    }
}

TEST(QtCanvas, CrowdedVoltageGridGivesTheLiteralPicture) {
    // Several lines and labels per pixel row, and labels that grow a digit within a row.
    for (const char* second : {"30;999", "30;99.5", "30;1000", "30;200"}) {
        CorrectionTable table;
        const std::vector<std::string_view> lines = {"20;13", second};
        ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u) << second;
        ViewState view;
        view.ScaleY = Extended(200 - 70) / table.VoltageSpan;
        QImage literal = Image(725, 200), drawn = Image(725, 200);
        for (auto [image, literalWay] : {std::pair{&literal, true}, std::pair{&drawn, false}}) {
            QPainter painter(image);
            QtCanvas canvas(painter);
            canvas.SetFontName("courier");
            canvas.SetFontSize(12);
            canvas.SetFontColour(kWhite);
            canvas.SetPenWidth(1);
            canvas.SetPenStyle(PenStyle::Solid);
            if (literalWay) LiteralVoltageAxis(canvas, table, view, 725);
            else DrawVoltageAxis(canvas, table, view, 725);
        }
        EXPECT_TRUE(literal == drawn) << second;
    }
}

// The Qt canvas with its texts drawn the plain way, as QPainter::drawText lays each out anew.
class PlainTextCanvas final : public Canvas {
public:
    explicit PlainTextCanvas(QPainter& painter) : painter_(painter), canvas_(painter) {
        font_.setResolveMask(QFont::AllPropertiesResolved);
    }
    void SetFontName(std::string_view name) override {
        canvas_.SetFontName(name);
        font_.setFamily(FamilyFor(QString::fromLatin1(name.data(), qsizetype(name.size()))));
    }
    void SetFontSize(int points) override {
        canvas_.SetFontSize(points);
        font_.setPointSize(points);
    }
    void SetFontColour(Colour colour) override {
        canvas_.SetFontColour(colour);
        colour_ = QColor(colour.r, colour.g, colour.b);
    }
    void SetPenWidth(int pixels) override { canvas_.SetPenWidth(pixels); }
    void SetPenColour(Colour colour) override { canvas_.SetPenColour(colour); }
    void SetPenStyle(PenStyle style) override { canvas_.SetPenStyle(style); }
    void MoveTo(int x, int y) override { canvas_.MoveTo(x, y); }
    void LineTo(int x, int y) override { canvas_.LineTo(x, y); }
    void TextOut(int x, int y, std::string_view text) override {
        painter_.setFont(font_);
        const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
        const QFontMetrics metrics = painter_.fontMetrics();
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.ascent() + metrics.descent()), Qt::black);
        painter_.setPen(colour_);
        painter_.drawText(QPoint(x, y + metrics.ascent()), s);
    }
    int TextWidth(std::string_view text) override {
        painter_.setFont(font_);
        return painter_.fontMetrics().horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size())));
    }

private:
    QPainter& painter_;
    QtCanvas canvas_;
    QFont font_;
    QColor colour_{Qt::white};
};

// Texts come from a cache of laid-out glyphs; the pixels must be drawText's, at every marker
// position and for tables whose labels and readouts differ, on a first paint and a repeat.
TEST(QtCanvas, CachedTextsGiveDrawTextsPixels) {
    const std::vector<std::vector<std::string_view>> tables = {
        {kSampleTable.begin(), kSampleTable.end()},
        {"-30;7.250;8.100", "50;6.700;6.900"},
        {"-99;1.9;2.4", "-19;2.3;2.1"},
        {"0;12", "1;14"},
        {"20;13", "30;999"},
        {"900;13.6", "979;14.8;15.5"},
    };
    for (const auto& lines : tables) {
        CorrectionTable table;
        ASSERT_EQ(Recompute(table, lines, "", "").errorLine, 0u) << lines.front();
        for (int marker = 0; marker <= table.DataNo; marker += std::max(1, table.DataNo / 7)) {
            for (int width : {725, 1000}) {
                QImage plain = Image(width, 200), cached = Image(width, 200), again = Image(width, 200);
                for (auto [image, plainWay] : {std::pair{&plain, true}, std::pair{&cached, false}, std::pair{&again, false}}) {
                    ViewState view;
                    view.MarkerIndex = static_cast<std::uint8_t>(marker);
                    QPainter painter(image);
                    if (plainWay) {
                        PlainTextCanvas canvas(painter);
                        PaintDiagram(canvas, table, view, width, 200);
                    } else {
                        QtCanvas canvas(painter);
                        PaintDiagram(canvas, table, view, width, 200);
                    }
                }
                ASSERT_TRUE(plain == cached) << lines.front() << " marker " << marker << " width " << width;
                ASSERT_TRUE(plain == again) << lines.front() << " marker " << marker << " width " << width;
            }
        }
    }
}

// The last texts are found again by their bytes and their font: one text in turn in other
// sizes, faces and resolutions, each time as drawText gives it, its width included.
TEST(QtCanvas, TextsFoundAgainFollowTheirFontAndResolution) {
    struct Case {
        const char* face;
        int points, dpi;
    };
    const Case cases[] = {{"courier", 12, 96}, {"courier", 8, 96}, {"courier", 12, 120}, {"arial", 12, 96},
                          {"courier", 12, 96}, {"courier", 8, 120}, {"courier", 12, 96}};
    for (const Case& c : cases) {
        const std::string where = std::string(c.face) + " " + std::to_string(c.points) + " pt at " + std::to_string(c.dpi);
        QImage plain = Image(300, 60), laid = Image(300, 60);
        int plainWidth = 0, laidWidth = 0;
        for (QImage* image : {&plain, &laid}) {
            image->setDotsPerMeterX(DotsPerMeter(c.dpi));
            image->setDotsPerMeterY(DotsPerMeter(c.dpi));
            QPainter painter(image);
            const auto write = [&](Canvas& canvas) {
                canvas.SetFontName(c.face);
                canvas.SetFontSize(c.points);
                canvas.SetFontColour(kWhite);
                canvas.TextOut(5, 10, "13.650V  -8.5mV/\xB0""C");
                return canvas.TextWidth("13.650V  -8.5mV/\xB0""C");
            };
            if (image == &plain) {
                PlainTextCanvas canvas(painter);
                plainWidth = write(canvas);
            } else {
                QtCanvas canvas(painter);
                laidWidth = write(canvas);
            }
        }
        EXPECT_TRUE(plain == laid) << where;
        EXPECT_EQ(laidWidth, plainWidth) << where;
    }
}

// The window keeps the grid as a picture and draws the rest over it; the pixels must be the
// whole paint's for every table, marker, size and pixel ratio, the grid's picture reused or not.
// One cache serves every case in turn, so a grid kept past a change of its layout shows.
TEST(CachedDiagram, GivesTheWholePaintsPixels) {
    const std::vector<std::vector<std::string_view>> tables = {
        {kSampleTable.begin(), kSampleTable.end()},
        {"-30;7.250;8.100", "50;6.700;6.900"},       // same degrees, other voltages
        {"-30;8.250;9.100", "50;7.700;7.900"},       // 1 V higher: same rows, other labels
        {"-30;8.250;9.100", "40;7.700;7.900"},       // fewer degrees, same voltages
        {"-99;1.9;2.4", "-19;2.3;2.1"},
        {"-98;1.9;2.4", "-18;2.3;2.1"},              // same span and voltages, labels moved
        {"0;12", "1;14"},
        {"20;13", "30;999"},
        {"20;13", "30;999999"},
        {"900;13.6", "979;14.8;15.5"},
        {"x"},                                       // in error: the notice alone
        {kSampleTable.begin(), kSampleTable.end()},  // the next area starts with it again
    };
    struct Size {
        int width, height, ratio, dpi;
    };
    // Each differs from the one before in one thing: width, height, pixel ratio, resolution.
    const std::vector<Size> sizes = {
        {725, 200, 1, 96}, {1000, 200, 1, 96}, {1000, 351, 1, 96}, {1000, 351, 2, 96}, {1000, 351, 2, 120}};
    CachedDiagram cache;
    int compared = 0;
    for (const Size& size : sizes) {
        for (const auto& lines : tables) {
            CorrectionTable table;
            Recompute(table, lines, "", "");
            const int last = table.ErrorLine == 0 ? table.DataNo : 0;
            for (int marker = 0; marker <= last; marker += std::max(1, last / 5)) {
                const auto paint = [&](bool cached, ViewState& view) {
                    QImage image(size.width * size.ratio, size.height * size.ratio, QImage::Format_RGB32);
                    image.setDevicePixelRatio(size.ratio);
                    image.setDotsPerMeterX(static_cast<int>(std::lround(size.dpi / 0.0254)));
                    image.setDotsPerMeterY(static_cast<int>(std::lround(size.dpi / 0.0254)));
                    image.fill(Qt::black);
                    QPainter painter(&image);
                    if (cached) {
                        EXPECT_EQ(cache.Paint(painter, table, view, size.width, size.height),
                                  table.ErrorLine == 0 ? std::optional<int>(size.height) : std::nullopt);
                    } else {
                        QtCanvas canvas(painter);
                        PaintDiagram(canvas, table, view, size.width, size.height);
                    }
                    painter.end();
                    return image;
                };
                ViewState whole, cached, again;
                for (ViewState* view : {&whole, &cached, &again}) view->MarkerIndex = static_cast<std::uint8_t>(marker);
                const QImage expected = paint(false, whole);
                const std::string where = std::string(lines.front()) + " marker " + std::to_string(marker) + " size " +
                                          std::to_string(size.width) + "x" + std::to_string(size.height) + "@" +
                                          std::to_string(size.ratio) + " " + std::to_string(size.dpi) + " dpi";
                ASSERT_TRUE(paint(true, cached) == expected) << where;
                ASSERT_TRUE(paint(true, again) == expected) << where << ", the grid's picture reused";
                EXPECT_EQ(cached.MarkerIndex, whole.MarkerIndex) << where;
                EXPECT_EQ(cached.MarkerX, whole.MarkerX) << where;
                EXPECT_TRUE(cached.ScaleX == whole.ScaleX && cached.ScaleY == whole.ScaleY) << where;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 150);
}

// Where the grid's picture would not lie on whole device pixels, or the device is of another
// format, the cache paints it all; on a shift by whole pixels it keeps the picture.
TEST(CachedDiagram, PaintsWholeWhereThePictureWouldNotFit) {
    CorrectionTable table;
    Recompute(table, kSampleTable, "", "");
    struct Case {
        const char* name;
        qreal ratio;
        QImage::Format format;
        QTransform transform;
    };
    const std::vector<Case> cases = {
        {"whole shift", 1, QImage::Format_RGB32, QTransform::fromTranslate(3, 4)},
        {"half a pixel across", 1, QImage::Format_RGB32, QTransform::fromTranslate(0.5, 0)},
        {"half a pixel down", 1, QImage::Format_RGB32, QTransform::fromTranslate(0, 0.5)},
        {"scaled painter", 1, QImage::Format_RGB32, QTransform::fromScale(2, 2)},
        {"scaled across only", 2, QImage::Format_RGB32, QTransform::fromScale(1.5, 1)},
        {"scaled down only", 2, QImage::Format_RGB32, QTransform::fromScale(1, 1.5)},
        {"ratio 1.5", 1.5, QImage::Format_RGB32, QTransform()},
        {"16-bit device", 1, QImage::Format_RGB16, QTransform()},
        {"device with alpha", 1, QImage::Format_ARGB32_Premultiplied, QTransform()},
    };
    CachedDiagram cache;
    for (const Case& c : cases) {
        const auto paint = [&](bool cached) {
            QImage image(static_cast<int>(760 * c.ratio), static_cast<int>(420 * c.ratio), c.format);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setTransform(c.transform);
            ViewState view;
            view.MarkerIndex = 20;
            if (cached) {
                cache.Paint(painter, table, view, 725, 200);
            } else {
                QtCanvas canvas(painter);
                PaintDiagram(canvas, table, view, 725, 200);
            }
            painter.end();
            return image;
        };
        const QImage expected = paint(false);
        EXPECT_TRUE(paint(true) == expected) << c.name;
        EXPECT_TRUE(paint(true) == expected) << c.name << ", again";
    }
}

// The boxes a change touched hold every pixel in which the two whole paints differ, so that a
// window repainting only them shows what a whole repaint shows; and they are no whole repaint.
TEST(ChangedBoxes, HoldEveryPixelThatDiffers) {
    struct Case {
        const char* name;
        std::vector<std::string_view> after;
        int marker;  // the marker's degree after the change (before: 5)
        bool local;  // a small part of the diagram; a segment across the plot is not
    };
    const std::vector<std::string_view> before(kSampleTable.begin(), kSampleTable.end());
    auto with = [&](std::size_t line, std::string_view text) {
        std::vector<std::string_view> lines = before;
        lines[line] = text;
        return lines;
    };
    const Case cases[] = {
        {"nothing", before, 5, true},
        {"the marker a degree on", before, 6, true},
        {"the marker far off", before, 70, true},
        {"an interior voltage", with(3, " 30;13.58"), 5, true},
        // The sample's off curve is one line from -30 to 50; then it bends at 40.
        {"the last off voltage", with(7, " 50;13.4;13.900"), 5, false},
        {"an off voltage given", with(5, " 40;13.42;14.1"), 5, false},
        {"a temperature", with(5, " 42;13.42"), 5, true},
        {"a voltage that moves the marked degree's", with(1, " 20;13.7"), 5, false},
    };
    constexpr int kWidth = 725, kHeight = 200;
    auto paint = [&](const std::vector<std::string_view>& lines, int marker, CorrectionTable& table,
                     ViewState& view) {
        EXPECT_EQ(Recompute(table, lines, "", "").errorLine, 0u);
        view.MarkerIndex = static_cast<std::uint8_t>(marker);
        QImage image = Image(kWidth, kHeight, qRgb(0, 0, 0));
        QPainter painter(&image);
        QtCanvas canvas(painter);
        PaintDiagram(canvas, table, view, kWidth, kHeight);
        painter.end();
        return image;
    };
    for (const Case& c : cases) {
        CorrectionTable oldTable, newTable;
        ViewState oldView, newView;
        const QImage old = paint(before, 5, oldTable, oldView);
        const QImage now = paint(c.after, c.marker, newTable, newView);
        const auto boxes = ChangedBoxes(ShapesOf(oldTable, oldView, kWidth, kHeight, nullptr),
                                        ShapesOf(newTable, newView, kWidth, kHeight, nullptr), kWidth, kHeight,
                                        old.logicalDpiY());
        ASSERT_TRUE(boxes) << c.name;
        int outside = 0, inside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool boxed = false;
                for (const Box& box : *boxes)
                    boxed = boxed || (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom);
                inside += boxed;
                outside += !boxed && old.pixel(x, y) != now.pixel(x, y);
            }
        }
        EXPECT_EQ(outside, 0) << c.name;
        if (c.local) {
            EXPECT_LT(inside, kWidth * kHeight * 2 / 5) << c.name;
        }
        EXPECT_EQ(boxes->empty(), c.after == before && c.marker == 5) << c.name;
    }
}

// A widget's painter reaches only its changed parts; what the canvas leaves out there must be
// what would have left no pixel: inside the parts, the same pixels as a paint of all of it.
TEST(QtCanvas, ChangedPartsGetTheWholePaintsPixels) {
    constexpr int kWidth = 725, kHeight = 200;
    CorrectionTable table;
    ASSERT_EQ(Recompute(table, kSampleTable, "", "").errorLine, 0u);
    auto paint = [&](const QRegion& parts) {
        QImage image = Image(kWidth, kHeight, qRgb(0, 0, 0));
        QPainter painter(&image);
        if (!parts.isEmpty()) painter.paintEngine()->setSystemClip(parts);
        QtCanvas canvas(painter);
        ViewState view;
        view.MarkerIndex = 50;
        canvas.SetPenStyle(PenStyle::Dashed);  // a dash's phase must run on through what is left out
        canvas.SetPenWidth(1);
        canvas.SetPenColour(kWhite);
        canvas.MoveTo(0, 190);
        canvas.LineTo(301, 150);
        canvas.LineTo(724, 199);
        PaintDiagram(canvas, table, view, kWidth, kHeight);
        painter.end();
        return image;
    };
    const QImage whole = paint(QRegion());
    const QRegion cases[] = {
        QRegion(21, 114, 449, 51),                          // a curve's segment
        QRegion(0, 0, kWidth, 40),                          // the readouts
        QRegion(400, 0, 1, kHeight),                        // one column
        QRegion(0, 150, kWidth, 1) + QRegion(600, 10, 7, 3),  // one row, and a bit of a text
        QRegion(100, 60, 8, 8) + QRegion(300, 100, 16, 40) + QRegion(700, 190, 25, 10),
    };
    for (const QRegion& parts : cases) {
        const QImage part = paint(parts);
        int differ = 0;
        for (const QRect& rect : parts)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) differ += part.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differ, 0) << parts.boundingRect().x() << "," << parts.boundingRect().y();
    }
}

// On an image of 32-bit pixels the canvas sets the pixels of thin lines itself; it must set
// exactly those the painter sets, and only within the parts the painter reaches: shifted by
// whole pixels, clipped by the system clip, in both formats it takes, against an image the
// painter paints on alone (one with unpremultiplied alpha).
TEST(QtCanvas, OwnPixelsAreThePaintersPixels) {
    struct Case {
        const char* name;
        QPoint shift;
        QRegion parts;  // empty: all of it
    };
    const std::vector<Case> cases = {
        {"all of it", {0, 0}, QRegion()},
        {"shifted", {7, -3}, QRegion()},
        {"a column and a box", {0, 0}, QRegion(40, 0, 1, 120) + QRegion(60, 30, 25, 18)},
        {"shifted and clipped", {-5, 4}, QRegion(10, 10, 50, 50) + QRegion(90, 0, 30, 120)},
        {"parts past the edges", {0, 0}, QRegion(-20, -20, 60, 60) + QRegion(100, 90, 80, 80)},
    };
    const auto paint = [](QImage::Format format, const Case& c) {
        QImage image(130, 110, format);
        image.fill(kBackground);
        // As a widget's paint has it: the clip set before the painter begins.
        if (!c.parts.isEmpty()) image.paintEngine()->setSystemClip(c.parts);
        QPainter painter(&image);
        painter.translate(c.shift);
        QtCanvas canvas(painter);
        canvas.SetPenWidth(1);
        const struct {
            PenStyle style;
            Colour colour;
            QPoint from, to;
        } lines[] = {
            {PenStyle::Solid, kGreen, {-10, 5}, {140, 60}},  {PenStyle::Solid, kRed, {3, 100}, {120, 2}},
            {PenStyle::Solid, kWhite, {50, -5}, {52, 130}},  {PenStyle::Dotted, kGray, {0, 40}, {129, 40}},
            {PenStyle::Dotted, kGray, {20, 0}, {70, 109}},   {PenStyle::Dashed, kReferenceRed, {5, 5}, {125, 105}},
            {PenStyle::Solid, kDarkGray, {64, 0}, {64, 109}}, {PenStyle::Solid, kWhite, {125, 50}, {5, 52}},
        };
        for (const auto& line : lines) {
            canvas.SetPenStyle(line.style);
            canvas.SetPenColour(line.colour);
            canvas.MoveTo(line.from.x(), line.from.y());
            canvas.LineTo(line.to.x(), line.to.y());
        }
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const Case& c : cases) {
        const QImage expected = paint(QImage::Format_ARGB32, c);
        EXPECT_GT(PaintedPixels(expected), 40) << c.name;
        EXPECT_TRUE(paint(QImage::Format_RGB32, c) == expected) << c.name;
        EXPECT_TRUE(paint(QImage::Format_ARGB32_Premultiplied, c) == expected) << c.name;
    }
}

// A new grid (the span widened by a voltage), another battery: all of it.
TEST(ChangedBoxes, AllOfItForANewGrid) {
    CorrectionTable a, b;
    ViewState view;
    ASSERT_EQ(Recompute(a, kSampleTable, "", "").errorLine, 0u);
    std::vector<std::string_view> lines(kSampleTable.begin(), kSampleTable.end());
    lines[1] = " 20;12.0";
    ASSERT_EQ(Recompute(b, lines, "", "").errorLine, 0u);
    EXPECT_FALSE(ChangedBoxes(ShapesOf(a, view, 725, 200, nullptr), ShapesOf(b, view, 725, 200, nullptr), 725, 200, 96));
    lines = {"-30;7.25;8.1", " 50;6.7;6.9"};
    ASSERT_EQ(Recompute(b, lines, "", "").errorLine, 0u);
    EXPECT_FALSE(ChangedBoxes(ShapesOf(a, view, 725, 200, nullptr), ShapesOf(b, view, 725, 200, nullptr), 725, 200, 96));
}

}  // namespace
}  // namespace vorlix

int main(int argc, char** argv) {
    // CTest also runs this to list the tests, where its test environment does not apply.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
