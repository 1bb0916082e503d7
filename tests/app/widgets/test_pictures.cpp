// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the program compiles in as pixels against the PNGs they are made from (both by
// data/icons/render.sh): each command's, normal and greyed, on screens of one, one and a half
// and two device pixels per pixel, as a QIcon of the PNG files gave them; and the window's icon
// in each of its sizes.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "app/widgets/pictures.h"

namespace {

const QString kIcons = QStringLiteral(ICONS_DIR);

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void commandPictureIsItsPng_data() {
        QTest::addColumn<QString>("name");
        const QStringList pngs = QDir(kIcons + QStringLiteral("/actions")).entryList({QStringLiteral("*.png")});
        int rows = 0;
        for (const QString& png : pngs) {
            if (png.contains(u'@')) continue;
            const QString name = png.chopped(4);
            QTest::newRow(qPrintable(name)) << name;
            ++rows;
        }
        QVERIFY2(rows >= 8, "the command pictures' PNGs not found");
    }

    void commandPictureIsItsPng() {
        QFETCH(QString, name);
        const QIcon picture = CommandPicture(qPrintable(name));
        QVERIFY2(!picture.isNull(), "no pixels compiled in for this PNG (data/icons/icons.qrc)");
        const QString png = kIcons + QStringLiteral("/actions/") + name;
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            // What QIcon made of the PNGs on such a screen: the @2x file beside the other where
            // a device pixel is smaller than a pixel.
            QIcon reference(png + QStringLiteral(".png"));
            if (ratio > 1) reference.addFile(png + QStringLiteral("@2x.png"));
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QPixmap shown = picture.pixmap(QSize(16, 16), ratio, mode);
                const QPixmap expected = reference.pixmap(QSize(16, 16), ratio, mode);
                const QByteArray where = QStringLiteral("ratio %1, %2").arg(ratio).arg(mode == QIcon::Normal ? "normal" : "greyed").toLatin1();
                QVERIFY2(shown.toImage() == expected.toImage(), where.constData());
                QVERIFY2(shown.devicePixelRatio() == expected.devicePixelRatio(), where.constData());
            }
        }
    }

    void windowIconIsTheInstalledPngs() {
        const QIcon icon = WindowIcon();
        const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : sizes) {
            const QString png = kIcons + QStringLiteral("/hicolor/%1x%1/vorlix.png").arg(size.width());
            QVERIFY2(icon.pixmap(size).toImage() == QIcon(png).pixmap(size).toImage(), qPrintable(png));
        }
    }

    void pictureNotCompiledInIsEmpty() {
        // "Compare with…" has a drawing but no picture in the menus.
        QVERIFY(CommandPicture("compare").isNull());
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
