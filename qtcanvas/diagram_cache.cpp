// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/diagram_cache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "qtcanvas/qt_canvas.h"
#include "qtcanvas/qt_support.h"

namespace vorlix {
namespace {

// The format of the image the painter really paints on (a widget paints on its window's
// backing store), when the grid can be drawn in that format and copied without conversion.
std::optional<QImage::Format> CopyableFormat(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    if (target == nullptr || target->devType() != QInternal::Image) return std::nullopt;
    const QImage::Format format = static_cast<const QImage*>(target)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return std::nullopt;
    return format;
}

}  // namespace

std::optional<int> CachedDiagram::Paint(QPainter& painter, const CorrectionTable& table, ViewState& view, int width,
                                        int height, const FirmwareThresholds* reference) {
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.combinedTransform();
    const std::optional<QImage::Format> format = CopyableFormat(painter);
    const qreal ratio = device ? device->devicePixelRatio() : 0;
    // The grid lands on whole device pixels only when nothing scales it but the device's own
    // ratio (the painter carries it as its scale) and that ratio and every shift are whole numbers.
    const bool aligned = device && format && ratio >= 1 && ratio == std::floor(ratio) &&
                         transform.type() <= QTransform::TxScale && transform.m11() == ratio &&
                         transform.m22() == ratio && transform.dx() == std::floor(transform.dx()) &&
                         transform.dy() == std::floor(transform.dy());
    const auto paintAll = [&] {
        QtCanvas canvas(painter);
        return PaintDiagram(canvas, table, view, width, height, reference);
    };
    if (table.ErrorLine != 0 || !aligned || width <= 0 || height <= 0) return paintAll();

    const GridLayout layout = GridLayoutOf(table, width, height, reference);
    // The texts are laid out for the device's resolution, so the picture takes it on.
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (grid_.isNull() || layout != layout_ || grid_.format() != *format || grid_.devicePixelRatio() != ratio ||
        grid_.logicalDpiX() != dpiX || grid_.logicalDpiY() != dpiY) {
        const int scale = static_cast<int>(ratio);
        grid_ = QImage(width * scale, height * scale, *format);
        grid_.setDevicePixelRatio(ratio);
        grid_.setDotsPerMeterX(DotsPerMeter(dpiX));
        grid_.setDotsPerMeterY(DotsPerMeter(dpiY));
        layout_ = layout;
        // No memory for the picture, or a resolution an image cannot hold.
        if (grid_.isNull() || grid_.logicalDpiX() != dpiX || grid_.logicalDpiY() != dpiY) {
            grid_ = QImage();
            return paintAll();
        }
        grid_.fill(Qt::black);
        QPainter gridPainter(&grid_);
        QtCanvas canvas(gridPainter);
        PaintGrid(canvas, table, width, height, reference);
    }
    painter.drawImage(QPoint(0, 0), grid_);
    QtCanvas canvas(painter);
    return PaintOverGrid(canvas, table, view, width, height, reference);
}

}  // namespace vorlix
