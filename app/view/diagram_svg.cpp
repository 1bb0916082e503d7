// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "app/view/diagram_export.h"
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
        vorlix::QtVectorCanvas canvas(painter, picture.dpi, picture.size);
        PaintPicture(canvas, picture);
    }
    // The generator gives the size in millimetres, which a renderer rounds up to one pixel
    // more each way (191.823 mm are 725.0003 pixels): the diagram's pixels, exactly.
    const qsizetype end = bytes.indexOf('>', bytes.indexOf("<svg"));
    static const QRegularExpression kSize(QStringLiteral("width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    QString head = QString::fromUtf8(bytes.left(end));
    head.replace(kSize, QStringLiteral("width=\"%1\" height=\"%2\"").arg(picture.size.width()).arg(picture.size.height()));
    return head.toUtf8() + bytes.mid(end);
}
