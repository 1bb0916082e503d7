// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/qt_vector_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "qtcanvas/faces.h"
#include "qtcanvas/qt_support.h"

namespace vorlix {

QtVectorCanvas::QtVectorCanvas(QPainter& painter, int dpi, QSize area, ColourMap colours)
    : QtCanvasBase(painter, colours), dpi_(dpi), area_(QPoint(0, 0), area) {}

// In pixels of the screen the layout follows: a point size would grow with the resolution of
// the device (a printer's 1200 dpi) on top of the painter's own scale.
void QtVectorCanvas::SetFontSize(int points) {
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi_ / 72.0))));
}

// The window's canvas paints pixel i (0 ... n - 1, n the longer axis's length) of a line at
// the start plus i steps along it, each pixel a unit square. A line one pixel wide through
// those squares' centres, shifted back half a step so that it begins at the first square's
// edge and ends at the last one's, covers the same pixels: the start in, the end out.
void QtVectorCanvas::LineTo(int x, int y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    if (from == position_) return;
    if (penWidth_ != 1) {
        painter_.setPen(QPen(penColour_, penWidth_, ToQtPenStyle(penStyle_), Qt::FlatCap));
        painter_.drawLine(from, position_);
        return;
    }
    const double dx = static_cast<double>(x) - from.x(), dy = static_cast<double>(y) - from.y();
    const double n = std::max(std::abs(dx), std::abs(dy));
    const QPointF shift(0.5 - 0.5 * dx / n, 0.5 - 0.5 * dy / n);
    const QLineF line(QPointF(from) + shift, QPointF(position_) + shift);
    if (penStyle_ == PenStyle::Dotted) {
        // One pixel on, two off, counted from the start; the gaps are black.
        painter_.setPen(QPen(Mapped(kBlack), 1, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(line);
        const double step = std::hypot(dx, dy) / n;  // the line's length per pixel
        QPen dots(penColour_, 1, Qt::CustomDashLine, Qt::FlatCap);
        dots.setDashPattern({step, 2 * step});
        painter_.setPen(dots);
        painter_.drawLine(line);
        return;
    }
    if (penStyle_ == PenStyle::Dashed) {
        // Three on, three off, running on from the last move; no gap is painted.
        const double step = std::hypot(dx, dy) / n;
        QPen dashes(penColour_, 1, Qt::CustomDashLine, Qt::FlatCap);
        dashes.setDashPattern({3 * step, 3 * step});
        dashes.setDashOffset(static_cast<double>(dashPhase_ % 6) * step);
        dashPhase_ += static_cast<std::int64_t>(n);
        painter_.setPen(dashes);
        painter_.drawLine(line);
        return;
    }
    painter_.setPen(QPen(penColour_, 1, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(line);
}

void QtVectorCanvas::TextOut(int x, int y, std::string_view text) {
    painter_.setFont(font_);
    const QString s = FromLatin1(text);
    const QFontMetrics metrics(font_);
    // The glyph cell, ascent and descent: a face's line gap is no part of the text's background.
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.ascent() + metrics.descent()) & area_,
                      Mapped(kBlack));
    painter_.setPen(fontColour_);
    painter_.drawText(QPoint(x, y + metrics.ascent()), s);
}

// Measured on the screen, not on the device: a printer's metrics would move the readouts.
int QtVectorCanvas::TextWidth(std::string_view text) {
    return QFontMetrics(font_).horizontalAdvance(FromLatin1(text));
}

}  // namespace vorlix
