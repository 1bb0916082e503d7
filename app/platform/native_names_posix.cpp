// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <sys/stat.h>

#include "app/platform/native_names.h"
#include "app/platform/native_names_escape.h"

// Converts between Qt paths and the raw bytes POSIX calls take, so a name that does not decode as
// text still reaches its file. Code units from kEscapedByte + 0x80 to kEscapedByte + 0xFF each
// become one byte, and the text between them is encoded as usual.
std::string NativeName(const QString& path) {
    std::string name;
    QString run;  // text between escaped bytes
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // After a high surrogate this unit is half of a real character, so it stays text.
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
}

QStringList CommandLineArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << PathFromNative(argv[i]);
    return arguments;
}

bool NameTaken(const QString& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link also counts as taken.
    return ::lstat(NativeName(path).c_str(), &info) == 0;
}

bool RegularFileAt(const QString& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file passes.
    return ::stat(NativeName(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

QString NameOfShownFile(const QString& path) {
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
    // Several names can decode to the same shown text; with two matches the path comes back
    // unchanged.
    return matches == 1 ? found : path;
}
