// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram out of the window: as a PNG picture, an SVG drawing, a PDF document, on the
// clipboard and on paper. Each paints from the table and a copy of the view state, so the window's own view
// state (marker, scales) and its height share are never touched by an export.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"

class QMimeData;
class QPaintDevice;
namespace vorlix {
class Canvas;
}

struct DiagramPicture {
    const vorlix::CorrectionTable& table;
    vorlix::ViewState view;  // a copy: the paint writes its scales into it
    QSize size;              // the diagram's size in the window, in pixels
    int dpi = 96;            // the window's logical resolution, which lays out the texts
    const vorlix::FirmwareThresholds* reference = nullptr;  // a comparison's, drawn as on screen
    qreal screenRatio = 1;   // the screen's device pixels per pixel: "as shown" is at this ratio
};

enum class DiagramFormat { Png, Png2x, Svg, Pdf };

// The save dialog's filters in their order, each with the format it writes.
struct DiagramFileType {
    QString filter;  // "PNG images [*.png] (*.png)"
    DiagramFormat format;
};
const QList<DiagramFileType>& DiagramFileTypes();
QStringList DiagramFilters();

// The format a save writes: the chosen name's extension where it names one (.png, .svg, .pdf), else
// the chosen filter's (an index into DiagramFileTypes; any other index: the first).
DiagramFormat DiagramFormatFor(const QString& path, int filter);

// The diagram as the window paints it, at `ratio` device pixels per pixel.
QImage DiagramImage(const DiagramPicture& picture, qreal ratio);
QByteArray DiagramPng(const DiagramPicture& picture, qreal ratio);
// A drawing: lines as lines, texts as text, the window's layout, as large as the diagram. Qt for
// Windows is built without Qt Svg: there no SVG is made (empty), and neither the save nor the
// clipboard offers one.
extern const bool kDiagramSvgAvailable;
QByteArray DiagramSvg(const DiagramPicture& picture);
// The page as printed, on A4 in paper's colours with `caption` above the diagram and the faces
// embedded: a PDF needs no printer.
QByteArray DiagramPdf(const DiagramPicture& picture, const QString& caption);
// The file of a format; `caption` heads a PDF's page.
QByteArray DiagramFile(const DiagramPicture& picture, DiagramFormat format, const QString& caption);
// The picture for the clipboard (the screen's pixels), and the drawing for the programs that
// take SVG.
QMimeData* DiagramMimeData(const DiagramPicture& picture);

// The paint of every export, on a copy of the picture's view state.
void PaintPicture(vorlix::Canvas& canvas, const DiagramPicture& picture);

// One page of a printer or a PDF writer: `caption` in one line at the top, the diagram below it
// across the page's width (or its height, when a tall diagram would not fit), its aspect kept,
// in paper's colours unless `screenColours`. False when the printer could not be started (a
// PDF file that cannot be created, say).
bool PrintDiagram(QPaintDevice& printer, const DiagramPicture& picture, const QString& caption, bool screenColours = false);

// "charger-12v.txt: -30°C to 50°C", with the degree sign.
QString DiagramCaption(const QString& tableName, const vorlix::CorrectionTable& table);
