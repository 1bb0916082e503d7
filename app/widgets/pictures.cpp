// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/pictures.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <cmath>
#include <initializer_list>

namespace {

// Each picture is compiled in as its pixels (NAME.rgba: rows of red, green, blue and alpha
// bytes, a square, uncompressed), made from its PNG by data/icons/render.sh. Decoding the PNGs
// at start cost a few milliseconds, most of them in Qt asking each of its image plugins whether
// it reads the file. A build that carries a picture as a PNG only still shows it.
QPixmap Picture(const QString& name) {
    const QResource pixels(name + QLatin1String(".rgba"));
    if (!pixels.isValid()) return QPixmap(name + QLatin1String(".png"));
    const QByteArray bytes = pixels.uncompressedData();
    const auto side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(bytes.size()) / 4)));
    if (qsizetype(side) * side * 4 != bytes.size()) return {};
    // fromImage copies the pixels (into the screen's format), so the bytes need not outlive it.
    QPixmap picture = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(bytes.constData()), side, side,
                                                side * 4, QImage::Format_RGBA8888));
    // As Qt reads a file named @2x: an icon scales such a picture for a screen of 1.5 device
    // pixels per pixel otherwise than a picture of ratio 1.
    if (name.endsWith(QLatin1String("@2x"))) picture.setDevicePixelRatio(2);
    return picture;
}

QIcon Icon(std::initializer_list<QString> names) {
    QIcon icon;
    for (const QString& name : names) {
        const QPixmap pixmap = Picture(name);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon CommandPicture(const char* name) {
    const QString path = QStringLiteral(":/icons/actions/") + QLatin1String(name);
    return Icon({path, path + QLatin1String("@2x")});
}

// Up to 64 pixels: the desktop's launcher and task switcher show the icon installed with the
// desktop entry (every size up to 256, and the drawing), which the window names at start.
QIcon WindowIcon() {
    const QString path = QStringLiteral(":/icons/window/vorlix-");
    return Icon({path + QLatin1String("16"), path + QLatin1String("24"), path + QLatin1String("32"),
                 path + QLatin1String("48"), path + QLatin1String("64")});
}
