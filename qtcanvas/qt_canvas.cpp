#include "qtcanvas/qt_canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vorlix {
namespace {

QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// One pixel on, two off, counted from the line's start point.
bool DotAt(std::int64_t i) { return i % 3 == 0; }

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    // Every property of the font counts as set, so that nothing of the device's own font
    // (a widget's style hint, say) leaks into the face that "courier" finds.
    font_.setResolveMask(QFont::AllPropertiesResolved);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void QtCanvas::SetFontName(std::string_view name) { font_.setFamily(FromLatin1(name)); }

// Always a point size of our own: a font without one takes the application's size.
void QtCanvas::SetFontSize(int points) { font_.setPointSize(points); }

void QtCanvas::SetFontColour(Colour colour) { fontColour_ = ToQColor(colour); }

void QtCanvas::SetPenWidth(int pixels) { penWidth_ = pixels; }

void QtCanvas::SetPenColour(Colour colour) { penColour_ = ToQColor(colour); }

void QtCanvas::SetPenStyle(PenStyle style) { penStyle_ = style; }

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

// Qt's own lines leave out the end with the larger coordinate, whichever end that is; the
// canvas leaves out the end point. So a one-pixel line is laid down here pixel by pixel
// along its longer axis, start included and end left out.
void QtCanvas::LineTo(int x, int y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    if (from == position_) return;
    if (penWidth_ != 1) {
        QPen pen(penColour_, penWidth_, penStyle_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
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

    // Only the pixels whose major coordinate lies on the device are visited, so a line far
    // off the area costs nothing.
    const QPaintDevice* device = painter_.device();
    const std::int64_t limit = device ? (xMajor ? device->width() : device->height()) : 0;
    std::int64_t first = 0, last = n - 1;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, -major0);
        last = std::min<std::int64_t>(last, limit - 1 - major0);
    } else {
        first = std::max<std::int64_t>(first, major0 - (limit - 1));
        last = std::min<std::int64_t>(last, major0);
    }
    if (first > last) return;
    const bool dotted = penStyle_ == PenStyle::Dotted;
    if (minorSpan == 0 && !dotted) {  // the grid, the ticks and the marker: one rectangle
        const std::int64_t a = major0 + majorStep * first, b = major0 + majorStep * last;
        const int low = static_cast<int>(std::min(a, b)), length = static_cast<int>(std::llabs(b - a) + 1);
        const int row = static_cast<int>(minor0);
        painter_.fillRect(xMajor ? QRect(low, row, length, 1) : QRect(row, low, 1, length), penColour_);
        return;
    }

    // Pixel i lies at minor0 + minorStep * floor((2 i minorSpan + n) / 2n), the nearest row
    // (or column) to the exact line; kept exact with a running remainder, in 128 bits since
    // far-off ends make the products exceed 64.
    __extension__ using Wide = __int128;
    const Wide twoN = Wide{2} * n, twoSpan = Wide{2} * minorSpan;
    const Wide start = twoSpan * first + n;
    std::int64_t offset = static_cast<std::int64_t>(start / twoN);
    Wide remainder = start % twoN;
    const auto advance = [&] {
        remainder += twoSpan;
        while (remainder >= twoN) {
            remainder -= twoN;
            ++offset;
        }
    };
    // Dots and gaps go to the painter as two point lists, one call each.
    std::vector<QPoint> on, off;
    on.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset;
        const QPoint pixel = xMajor ? QPoint(static_cast<int>(major), static_cast<int>(minor))
                                    : QPoint(static_cast<int>(minor), static_cast<int>(major));
        (!dotted || DotAt(i) ? on : off).push_back(pixel);
        advance();
    }
    // Unscaled, a point paints the pixel right of and below it. Scaled (a picture at twice the
    // size, a screen of two pixels per pixel) it becomes a square around it, so it goes to the
    // pixel's centre to cover that pixel's square, as the rectangles above do.
    const bool scaled = painter_.device()->devicePixelRatio() != 1 ||
                        painter_.combinedTransform().type() > QTransform::TxTranslate;
    const auto plot = [&](const std::vector<QPoint>& pixels, const QColor& colour) {
        if (pixels.empty()) return;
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
    plot(off, Qt::black);
    plot(on, penColour_);
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    painter_.setFont(font_);
    const QString s = FromLatin1(text);
    const QFontMetrics metrics = painter_.fontMetrics();
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), Qt::black);
    painter_.setPen(fontColour_);
    painter_.drawText(QPoint(x, y + metrics.ascent()), s);
}

int QtCanvas::TextWidth(std::string_view text) {
    painter_.setFont(font_);
    return painter_.fontMetrics().horizontalAdvance(FromLatin1(text));
}

}  // namespace vorlix
