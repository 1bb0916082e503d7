// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "app/diagram_export.h"
#include "qtcanvas/qt_vector_canvas.h"

const bool kDiagramSvgAvailable = true;

QByteArray DiagramSvg(const DiagramPicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(picture.size);
    svg.setViewBox(QRect(QPoint(0, 0), picture.size));
    svg.setResolution(picture.dpi);
    svg.setTitle(QStringLiteral("Vorlix diagram"));
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), picture.size), Qt::black);
        vorlix::QtVectorCanvas canvas(painter, picture.dpi);
        PaintPicture(canvas, picture);
    }
    return bytes;
}
