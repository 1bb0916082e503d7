// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>

#include "app/platform/native_names.h"

std::string NativeName(const QString& path) {
    return path.toStdString();  // fileio takes UTF-8 there
}

QString PathFromCommandLine(const char* argument) { return QFile::decodeName(argument); }

bool NameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool RegularFileAt(const QString& path) { return QFileInfo(path).isFile(); }

QString NameOfShownFile(const QString& path) {
    return path;  // names there are UTF-16: every one can be shown
}
