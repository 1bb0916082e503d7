// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/window_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "app/platform/platform.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace {

constexpr char16_t kEscapedByte = 0xDC00;  // + the byte, for 0x80 to 0xFF

// The length of the UTF-8 character at name[i], 0 when the bytes there are none.
std::size_t Utf8Length(std::string_view name, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
    const unsigned first = byte(i);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (first >= 0xC2 && first <= 0xDF) length = 2;
    else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;   // no overlong forms
        if (first == 0xED) high = 0x9F;  // no surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > name.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string NativeName(const QString& path) {
#ifdef _WIN32
    return path.toStdString();  // fileio takes UTF-8 there
#else
    std::string name;
    QString run;  // text between escaped bytes
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        if (c >= kEscapedByte + 0x80 && c <= kEscapedByte + 0xFF && !paired) {
            name += QFile::encodeName(run).toStdString();
            run.clear();
            name += static_cast<char>(c - kEscapedByte);
        } else {
            run += path[i];
        }
    }
    return name + QFile::encodeName(run).toStdString();
#endif
}

QString PathFromNative(std::string_view name) {
    QString path;
    std::size_t run = 0;  // where the UTF-8 not yet taken over begins
    std::size_t i = 0;
    while (i < name.size()) {
        if (const std::size_t length = Utf8Length(name, i); length != 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(name.data() + run, static_cast<qsizetype>(i - run));
        path += QChar(static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(name[i])));
        run = ++i;
    }
    return path + QString::fromUtf8(name.data() + run, static_cast<qsizetype>(name.size() - run));
}

bool NameTaken(const QString& path) {
#ifdef _WIN32
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#else
    struct stat info {};
    return ::lstat(NativeName(path).c_str(), &info) == 0;
#endif
}

QString NameOfShownFile(const QString& path) {
#ifdef _WIN32
    return path;  // names there are UTF-16: every one can be shown
#else
    const QFileInfo shown(path);
    if (!shown.fileName().contains(QChar::ReplacementCharacter) || NameTaken(path)) return path;
    DIR* folder = ::opendir(NativeName(shown.path()).c_str());
    if (folder == nullptr) return path;
    QString found;
    int matches = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (QFile::decodeName(entry->d_name) != shown.fileName()) continue;
        found = shown.path() + u'/' + PathFromNative(entry->d_name);
        ++matches;
    }
    ::closedir(folder);
    return matches == 1 ? found : path;
#endif
}

namespace {

// The system's description of a cause, as the error box quotes it.
QString Cause(QString text) {
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.')) text.chop(1);
    return text;
}

}  // namespace

LoadedFile ReadWindowFile(const QString& path) {
    vorlix::TableFile file = vorlix::ReadTableFile(NativeName(path));
    if (file.ok()) return {QString(), std::move(file.bytes)};
    const QString cause = file.failure == vorlix::ReadFailure::Open || file.failure == vorlix::ReadFailure::Read
                              ? SystemErrorWords(file.error, file.cause)
                              : QString::fromStdString(vorlix::RefusalText("It", file));
    return {QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), Cause(cause)), {}};
}

QString WriteWindowFile(const QString& path, std::string_view bytes) {
    const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(NativeName(path), bytes);
    if (outcome.ok()) return {};
    const QString cause = Cause(SystemErrorWords(outcome.error, outcome.cause));
    const QString shown = QDir::toNativeSeparators(path);
    if (outcome.failed == vorlix::WriteStep::Create)
        return QStringLiteral("Cannot create file \"%1\". %2").arg(shown, cause);
    // The given words alone do not say which file nor why ("No space left on device").
    if (cause.isEmpty()) return QStringLiteral("Stream write error");
    return QStringLiteral("Stream write error\n\"%1\": %2").arg(shown, cause);
}
