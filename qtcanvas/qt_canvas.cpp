// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/qt_canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "qtcanvas/faces.h"
#include "qtcanvas/qt_support.h"

namespace vorlix {

// A text as the painter would lay it out: the diagram draws the same labels and readouts on
// every paint, and laying a text out (itemizing and shaping it, twice with its width) costs
// more than drawing its glyphs. Kept per font and device resolution; the GUI thread alone paints.
struct LaidOutText {
    int advance = 0;
    int cell = 0;         // the glyph cell's height: ascent and descent, no line gap
    int ascent = 0;       // the metrics' baseline, where drawText puts it
    qreal lineAscent = 0;  // the layout's own baseline, which its glyph positions use
    QRectF ink;            // the glyphs' bounds, from the layout's origin
    QList<QGlyphRun> runs;
};

namespace {

// One pixel on, two off, counted from the line's start point.
bool DotAt(std::int64_t i) { return i % 3 == 0; }
// Three on, three off, counted from the last move.
bool DashAt(std::int64_t i) { return i % 6 < 3; }

// `fontKey` names the painter's font and the device's resolution (FontKey below).
const LaidOutText& LayOut(const QPainter& painter, const QString& fontKey, const QString& text) {
    constexpr qsizetype kMostTexts = 4096;  // far more than a diagram shows; then start afresh
    // Never destroyed: its fonts must not outlive the application's font database at exit.
    // One per thread, as fonts are.
    thread_local auto* const cache = new QHash<QString, LaidOutText>();
    const QFont& font = painter.font();
    const QPaintDevice* device = painter.device();
    const QString key = fontKey + text;
    if (const auto found = cache->constFind(key); found != cache->constEnd()) return *found;
    if (cache->size() >= kMostTexts) cache->clear();
    LaidOutText laid;
    const QFontMetrics metrics = painter.fontMetrics();
    laid.advance = metrics.horizontalAdvance(text);
    laid.cell = metrics.ascent() + metrics.descent();
    laid.ascent = metrics.ascent();
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    laid.lineAscent = line.ascent();
    laid.runs = layout.glyphRuns();
    for (const QGlyphRun& run : laid.runs) laid.ink |= run.boundingRect();
    return *cache->insert(key, std::move(laid));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : QtCanvasBase(painter, ScreenColour) {
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    if (engine && engine->type() == QPaintEngine::Raster && target && target->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(target);
        if ((image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied) &&
            image->devicePixelRatio() == 1) {
            // The memory the painter paints in: it took the image's own pixels when it began.
            bits_ = const_cast<uchar*>(image->constBits());
            stride_ = image->bytesPerLine();
            if (clip.isEmpty()) {
                reached_.push_back(image->rect());
            } else {
                for (const QRect& rect : clip)
                    if (const QRect part = rect & image->rect(); !part.isEmpty()) reached_.push_back(part);
            }
            for (const QRect& rect : reached_) reachedBounds_ |= rect;
        }
    }
    bool invertible = false;
    const QTransform toCanvas = painter.deviceTransform().inverted(&invertible);
    if (clip.isEmpty() || !invertible) return;
    // A pixel more all round: a rectangle mapped back from a scaled device rounds outwards.
    for (const QRect& rect : clip) visible_.push_back(toCanvas.mapRect(rect).adjusted(-1, -1, 1, 1));
}

// On an image of 32-bit pixels, unscaled and shifted by whole pixels, clipped by the system clip
// alone and painting opaquely, a one-pixel point sets the pixel below and right of it to the
// pen's colour, which the canvas does itself: the painter's own way costs about a hundred
// instructions a point, and a key's repaint of the diagram is mostly points. Elsewhere the
// points go to the painter.
std::optional<QPoint> QtCanvas::DirectShift(const QColor& colour) const {
    if (bits_ == nullptr || colour.alpha() != 255 || painter_.hasClipping() || painter_.opacity() != 1 ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform toDevice = painter_.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()) || std::abs(toDevice.dx()) > 1 << 24 ||
        std::abs(toDevice.dy()) > 1 << 24)
        return std::nullopt;
    return QPoint(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
}

void QtCanvas::SetPixel(int x, int y, QRgb value) {
    const QRect& bounds = reachedBounds_;
    if (x < bounds.left() || x > bounds.right() || y < bounds.top() || y > bounds.bottom()) return;
    bool reached = reached_.size() == 1;
    for (std::size_t i = 0; !reached && i < reached_.size(); ++i) reached = reached_[i].contains(x, y);
    if (reached) reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = value;
}

bool QtCanvas::PlotDirectly(const std::vector<QPoint>& pixels, const QColor& colour) {
    const std::optional<QPoint> shift = DirectShift(colour);
    if (!shift) return false;
    const QRgb value = colour.rgba();  // opaque: the same premultiplied or not
    for (const QPoint& pixel : pixels) SetPixel(pixel.x() + shift->x(), pixel.y() + shift->y(), value);
    return true;
}

bool QtCanvas::Visible(const QRect& box) const {
    if (visible_.empty()) return true;
    for (const QRect& rect : visible_)
        if (rect.intersects(box)) return true;
    return false;
}

void QtCanvas::SetFontName(std::string_view name) {
    QtCanvasBase::SetFontName(name);
    fontKey_.clear();
}

// Always a point size of our own: a font without one takes the application's size.
void QtCanvas::SetFontSize(int points) {
    font_.setPointSize(points);
    fontKey_.clear();
}

// Qt's own lines leave out the end with the larger coordinate, whichever end that is; the
// canvas leaves out the end point. So a one-pixel line is laid down here pixel by pixel
// along its longer axis, start included and end left out.
void QtCanvas::LineTo(int x, int y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    if (from == position_) return;
    // Both ends, widened by the pen, hold every pixel of the line.
    const int reach = std::max(penWidth_, 1);
    const QRect box = QRect(from, position_).normalized().adjusted(-reach, -reach, reach, reach);
    if (!Visible(box)) {
        if (penStyle_ == PenStyle::Dashed && penWidth_ == 1)
            dashPhase_ += std::max(std::llabs(std::int64_t{x} - from.x()), std::llabs(std::int64_t{y} - from.y()));
        return;
    }
    if (penWidth_ != 1) {
        QPen pen(penColour_, penWidth_, ToQtPenStyle(penStyle_), Qt::FlatCap);
        painter_.setPen(pen);
        painter_.drawLine(from, position_);
        return;
    }
    const std::int64_t dx = std::int64_t{x} - from.x(), dy = std::int64_t{y} - from.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);  // pixels painted
    const std::int64_t major0 = xMajor ? from.x() : from.y();
    const std::int64_t minor0 = xMajor ? from.y() : from.x();
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t minorStep = minorDelta < 0 ? -1 : 1;
    const std::int64_t minorSpan = std::llabs(minorDelta);
    const std::int64_t phase = dashPhase_;
    if (penStyle_ == PenStyle::Dashed) dashPhase_ += n;

    // Only the pixels whose major coordinate lies on the device are visited, so a line far
    // off the area costs nothing.
    const QPaintDevice* device = painter_.device();
    const std::int64_t limit = device ? (xMajor ? device->width() : device->height()) : 0;
    std::int64_t first = 0, last = n - 1;
    // Of the device's extent, only the part the visible rectangles beside the line span.
    std::int64_t low = 0, high = limit - 1;
    if (!visible_.empty()) {
        std::int64_t spanLow = high + 1, spanHigh = low - 1;
        for (const QRect& rect : visible_) {
            if (!rect.intersects(box)) continue;
            spanLow = std::min<std::int64_t>(spanLow, xMajor ? rect.left() : rect.top());
            spanHigh = std::max<std::int64_t>(spanHigh, xMajor ? rect.right() : rect.bottom());
        }
        low = std::max(low, spanLow);
        high = std::min(high, spanHigh);
    }
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, low - major0);
        last = std::min<std::int64_t>(last, high - major0);
    } else {
        first = std::max<std::int64_t>(first, major0 - high);
        last = std::min<std::int64_t>(last, major0 - low);
    }
    if (first > last) return;
    const bool dotted = penStyle_ == PenStyle::Dotted;
    const bool dashed = penStyle_ == PenStyle::Dashed;
    const int row = static_cast<int>(minor0);  // of a straight line
    if (minorSpan == 0 && !dashed) {
        // Straight: the grid, the ticks and the marker are one rectangle; the marker's dotted
        // levels are one black rectangle of gaps, with the dots put on it below.
        const std::int64_t a = major0 + majorStep * first, b = major0 + majorStep * last;
        const int low = static_cast<int>(std::min(a, b)), length = static_cast<int>(std::llabs(b - a) + 1);
        painter_.fillRect(xMajor ? QRect(low, row, length, 1) : QRect(row, low, 1, length),
                          dotted ? QColor(Qt::black) : penColour_);
        if (!dotted) return;
    }
    const bool scaled = painter_.device()->devicePixelRatio() != 1 ||
                        painter_.combinedTransform().type() > QTransform::TxTranslate;
    // Unscaled, a point paints the pixel right of and below it. Scaled (a picture at twice the
    // size, a screen of two pixels per pixel) it becomes a square around it, so it goes to the
    // pixel's centre to cover that pixel's square, as the rectangles above do.
    const auto plot = [&](const std::vector<QPoint>& pixels, const QColor& colour) {
        if (pixels.empty()) return;
        if (!scaled && PlotDirectly(pixels, colour)) return;
        painter_.setPen(QPen(colour, 1));
        if (!scaled) {
            painter_.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
            return;
        }
        std::vector<QPointF> centres;
        centres.reserve(pixels.size());
        for (const QPoint& pixel : pixels) centres.emplace_back(pixel.x() + 0.5, pixel.y() + 0.5);
        painter_.drawPoints(centres.data(), static_cast<int>(centres.size()));
    };
    if (minorSpan == 0 && !dashed) {
        // The dots of a straight dotted line: every pixel DotAt takes, stepped to directly.
        std::vector<QPoint> dots;
        dots.reserve(static_cast<std::size_t>((last - first) / 3 + 1));
        for (std::int64_t i = first + (3 - first % 3) % 3; i <= last; i += 3) {
            const int major = static_cast<int>(major0 + majorStep * i);
            dots.push_back(xMajor ? QPoint(major, row) : QPoint(row, major));
        }
        plot(dots, penColour_);
        return;
    }

    // Pixel i lies at minor0 + minorStep * floor((2 i minorSpan + n) / 2n), the nearest row
    // (or column) to the exact line; kept exact with a running remainder. The ends are 32-bit,
    // so n and minorSpan are below 2^32 and first * minorSpan fits 64 unsigned bits; with
    // first * minorSpan = q n + r the start is 2 q n + (2 r + n), which needs no wider type.
    const std::int64_t twoN = 2 * n, twoSpan = 2 * minorSpan;
    const std::uint64_t product = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minorSpan);
    std::int64_t offset = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(n));
    std::int64_t remainder = 2 * static_cast<std::int64_t>(product % static_cast<std::uint64_t>(n)) + n;
    offset += remainder / twoN;
    remainder %= twoN;
    const auto advance = [&] {
        remainder += twoSpan;
        while (remainder >= twoN) {
            remainder -= twoN;
            ++offset;
        }
    };
    // Where the canvas sets the pixels itself, each as it is reached (a line's pixels are all
    // different, so the order of dots and gaps does not matter).
    if (const std::optional<QPoint> shift = scaled ? std::nullopt : DirectShift(penColour_)) {
        const QRgb onValue = penColour_.rgba(), offValue = qRgb(0, 0, 0);
        for (std::int64_t i = first; i <= last; ++i) {
            const int major = static_cast<int>(major0 + majorStep * i);
            const int minor = static_cast<int>(minor0 + minorStep * offset);
            const int px = (xMajor ? major : minor) + shift->x(), py = (xMajor ? minor : major) + shift->y();
            if (dashed) {
                if (DashAt(phase + i)) SetPixel(px, py, onValue);
            } else {
                SetPixel(px, py, !dotted || DotAt(i) ? onValue : offValue);
            }
            advance();
        }
        return;
    }
    // Dots and gaps go to the painter as two point lists, one call each.
    std::vector<QPoint> on, off;
    on.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset;
        const QPoint pixel = xMajor ? QPoint(static_cast<int>(major), static_cast<int>(minor))
                                    : QPoint(static_cast<int>(minor), static_cast<int>(major));
        if (dashed) {
            if (DashAt(phase + i)) on.push_back(pixel);  // a dash's gaps keep what lies beneath
        } else {
            (!dotted || DotAt(i) ? on : off).push_back(pixel);
        }
        advance();
    }
    plot(off, Qt::black);
    plot(on, penColour_);
}

// A paint's texts are mostly the paint's before, and making a text's key (and the painter's
// font) costs more than its glyphs: the last texts are found by their bytes and the font's key.
// Each keeps its layout with it, so no later layout moves it; a glyph run carries its own font.
const LaidOutText& QtCanvas::Laid(std::string_view text) {
    struct Recent {
        QString fontKey;
        std::string text;
        LaidOutText laid;
    };
    constexpr std::size_t kRecent = 32;  // the legend, the readouts and the labels of a paint
    thread_local auto* const recent = new std::vector<Recent>();  // never destroyed, as LayOut's
    thread_local std::size_t next = 0;
    if (fontKey_.isEmpty()) painter_.setFont(font_);  // the key is the painter's font's
    const QString& key = FontKey();
    for (const Recent& r : *recent)
        if (r.text == text && r.fontKey == key) return r.laid;
    painter_.setFont(font_);
    Recent entry{key, std::string(text), LayOut(painter_, key, FromLatin1(text))};
    if (recent->size() < kRecent) {
        recent->push_back(std::move(entry));
        return recent->back().laid;
    }
    Recent& slot = (*recent)[next];
    next = (next + 1) % kRecent;
    slot = std::move(entry);
    return slot.laid;
}

// The font as the painter resolved it for its device; worked out once per font, as it costs as
// much as a text. Each paint starts a canvas with the same font again, so the last font's key
// is kept from canvas to canvas.
const QString& QtCanvas::FontKey() {
    if (fontKey_.isEmpty()) {
        struct Last {
            QFont font;
            int dpi = 0;
            QString key;
        };
        thread_local auto* const last = new Last();  // never destroyed, as LayOut's fonts
        const QPaintDevice* device = painter_.device();
        const int dpi = device ? device->logicalDpiY() : 0;
        const QFont& font = painter_.font();
        if (last->key.isEmpty() || last->dpi != dpi || !(last->font == font)) {
            last->key = font.key() + QChar(u'\x1f') + QString::number(dpi) + QChar(u'\x1f');
            last->font = font;
            last->dpi = dpi;
        }
        fontKey_ = last->key;
    }
    return fontKey_;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    const LaidOutText& laid = Laid(text);
    const QRect cell(x, y, laid.advance, laid.cell);
    // The glyphs where drawText(QPoint(x, y + ascent)) puts them.
    const QPointF origin(x, y + laid.ascent - laid.lineAscent);
    if (!Visible(cell | laid.ink.translated(origin).toAlignedRect().adjusted(-1, -1, 1, 1))) return;
    painter_.fillRect(cell, Qt::black);
    painter_.setPen(fontColour_);
    for (const QGlyphRun& run : laid.runs) painter_.drawGlyphRun(origin, run);
}

int QtCanvas::TextWidth(std::string_view text) {
    return Laid(text).advance;
}

}  // namespace vorlix
