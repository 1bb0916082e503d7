// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/diagram_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "diagram/diagram.h"
#include "qtcanvas/faces.h"
#include "engine/text.h"
#include "qtcanvas/qt_canvas.h"
#include "qtcanvas/qt_support.h"
#include "qtcanvas/qt_vector_canvas.h"

// The paint writes the scales and the marker's column into the view state it is given; a
// copy keeps the window's own as it is (and the window's height share is not touched).
void PaintPicture(vorlix::Canvas& canvas, const DiagramPicture& picture) {
    vorlix::ViewState view = picture.view;
    vorlix::PaintDiagram(canvas, picture.table, view, picture.size.width(), picture.size.height(), picture.reference);
}

const QList<DiagramFileType>& DiagramFileTypes() {
    static const QList<DiagramFileType> types = [] {
        QList<DiagramFileType> list = {
            {QStringLiteral("PNG images [*.png] (*.png)"), DiagramFormat::Png},
            {QStringLiteral("PNG images, twice the size [*.png] (*.png)"), DiagramFormat::Png2x},
        };
        if (kDiagramSvgAvailable) list.append({QStringLiteral("SVG drawings [*.svg] (*.svg)"), DiagramFormat::Svg});
        list.append({QStringLiteral("PDF document [*.pdf] (*.pdf)"), DiagramFormat::Pdf});
        return list;
    }();
    return types;
}

QStringList DiagramFilters() {
    QStringList filters;
    for (const DiagramFileType& type : DiagramFileTypes()) filters << type.filter;
    return filters;
}

DiagramFormat DiagramFormatFor(const QString& path, int filter) {
    const QList<DiagramFileType>& types = DiagramFileTypes();
    const DiagramFormat chosen = filter >= 0 && filter < types.size() ? types[filter].format : types.front().format;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (kDiagramSvgAvailable && suffix == QLatin1String("svg")) return DiagramFormat::Svg;
    if (suffix == QLatin1String("pdf")) return DiagramFormat::Pdf;
    // A PNG under a filter of PNGs keeps that filter's size.
    if (suffix == QLatin1String("png"))
        return chosen == DiagramFormat::Png || chosen == DiagramFormat::Png2x ? chosen : DiagramFormat::Png;
    return chosen;
}

QImage DiagramImage(const DiagramPicture& picture, qreal ratio) {
    QImage image(picture.size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The window's resolution sizes the font, so the texts take the widths they have on screen.
    image.setDotsPerMeterX(vorlix::DotsPerMeter(picture.dpi));
    image.setDotsPerMeterY(vorlix::DotsPerMeter(picture.dpi));
    image.fill(Qt::black);  // the window clears the diagram to black before each paint
    {
        QPainter painter(&image);
        vorlix::QtCanvas canvas(painter);
        PaintPicture(canvas, picture);
    }
    // Twice the pixels on the same inch, so the picture keeps its size where it is placed.
    image.setDotsPerMeterX(vorlix::DotsPerMeter(static_cast<int>(std::lround(picture.dpi * ratio))));
    image.setDotsPerMeterY(vorlix::DotsPerMeter(static_cast<int>(std::lround(picture.dpi * ratio))));
    return image;
}

QByteArray DiagramPng(const DiagramPicture& picture, qreal ratio) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DiagramImage(picture, ratio).save(&buffer, "PNG");
    return bytes;
}

QByteArray DiagramPdf(const DiagramPicture& picture, const QString& caption) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The print's page: A4 at the print's resolution, with a printer's usual margins.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(1200);
        writer.setTitle(caption);
        writer.setCreator(QStringLiteral("Vorlix"));
        if (!PrintDiagram(writer, picture, caption)) return {};
    }
    return buffer.data();
}

QByteArray DiagramFile(const DiagramPicture& picture, DiagramFormat format, const QString& caption) {
    switch (format) {
    case DiagramFormat::Svg:
        return DiagramSvg(picture);
    case DiagramFormat::Pdf:
        return DiagramPdf(picture, caption);
    case DiagramFormat::Png2x:
        return DiagramPng(picture, 2 * picture.screenRatio);
    case DiagramFormat::Png:
        break;
    }
    return DiagramPng(picture, picture.screenRatio);
}

QMimeData* DiagramMimeData(const DiagramPicture& picture) {
    auto* data = new QMimeData;
    data->setImageData(DiagramImage(picture, picture.screenRatio));
    if (kDiagramSvgAvailable) data->setData(QStringLiteral("image/svg+xml"), DiagramSvg(picture));
    return data;
}

bool PrintDiagram(QPaintDevice& printer, const DiagramPicture& picture, const QString& caption, bool screenColours) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner; its size is the device's.
    const QRectF page(0, 0, printer.width(), printer.height());
    // The window's own face, so that the page needs no font of the printing machine.
    QFont font(vorlix::FamilyFor(u"MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(caption, Qt::ElideMiddle, page.width()));

    const qreal top = 1.5 * metrics.height();
    const QSizeF size(picture.size);
    qreal scale = page.width() / size.width();
    if (size.height() * scale > page.height() - top) scale = (page.height() - top) / size.height();
    painter.translate(page.left(), page.top() + top);
    painter.scale(scale, scale);
    const vorlix::ColourMap colours = screenColours ? vorlix::ScreenColour : vorlix::PaperColour;
    painter.fillRect(QRect(QPoint(0, 0), picture.size), vorlix::ToQColor(colours(vorlix::kBlack)));
    vorlix::QtVectorCanvas canvas(painter, picture.dpi, picture.size, colours);
    PaintPicture(canvas, picture);
    return painter.end();
}

QString DiagramCaption(const QString& tableName, const vorlix::CorrectionTable& table) {
    // One pass over the pattern: a "%1" in the table's own name stays as it is.
    return QStringLiteral("%1: %2%4 to %3%4")
        .arg(tableName, QString::number(table.MinTemp), QString::number(table.MaxTemp),
             vorlix::FromLatin1(vorlix::kDegrees));
}
