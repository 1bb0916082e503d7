// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/faces.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <cstddef>
#include <vector>

#include "qtcanvas/image_pages.h"

// Qt's macro names the resource from the global namespace: a library's resources are not
// started by themselves.
static void InitFaceResource() { Q_INIT_RESOURCE(vorlix_faces); }

namespace vorlix {
namespace {

// The metric twins of the faces the program names: Liberation Mono has the advances of
// Courier New, Liberation Sans those of Arial, which the menu row of 725 pixels is measured in.
constexpr auto kMonoFamily = QLatin1StringView("Liberation Mono");
constexpr auto kSansFamily = QLatin1StringView("Liberation Sans");

// The faces that lie in the program's image, where Qt draws them from.
std::vector<QByteArrayView> g_inImage;

// Registered after the machine's fonts, a face replaces a face of the same family, foundry and
// style in Qt's database: a different version installed on the machine (Debian's older
// fonts-liberation, say) never stands in. So the machine's fonts are read in first; Qt reads
// them only when first asked, and would then put them over faces added before. All six go in
// at once, though the first frame draws four: a face added later has Qt drop the fonts it has
// made, and make again those the window draws with, which costs more than the two faces.
void RegisterFaces() {
    static const bool registered = [] {
        InitFaceResource();
        (void)QFontDatabase::families();
        const QDir faces(QStringLiteral(":/vorlix/faces"));
        // Handed over where the program's image holds them (uncompressedData points there):
        // by name, Qt would copy each face out of the resources twice, to register it and
        // again to draw with it.
        for (const QString& file : faces.entryList(QDir::Files)) {
            const QResource resource(faces.filePath(file));
            const QByteArray face = resource.uncompressedData();
            QFontDatabase::addApplicationFontFromData(face);
            if (resource.compressionAlgorithm() == QResource::NoCompression)
                g_inImage.push_back(QByteArrayView(face));
        }
        ReleaseFacePages();
        return true;
    }();
    (void)registered;
}

}  // namespace

void UseBundledFaces() {
    RegisterFaces();
    QFont font = QGuiApplication::font();
    font.setFamily(kSansFamily);
    QGuiApplication::setFont(font);
}

void ReleaseFacePages() {
    for (QByteArrayView face : g_inImage) ReleaseImagePages(face.data(), static_cast<std::size_t>(face.size()));
}

QString FamilyFor(QStringView name) {
    RegisterFaces();
    if (name.compare(QLatin1StringView("courier"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1StringView("Courier New"), Qt::CaseInsensitive) == 0)
        return kMonoFamily;
    if (name.compare(QLatin1StringView("MS Sans Serif"), Qt::CaseInsensitive) == 0) return kSansFamily;
    return name.toString();
}

}  // namespace vorlix
