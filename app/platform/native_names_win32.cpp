// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>

#include "app/platform/native_names.h"

#include <windows.h>
#include <shellapi.h>

std::string NativeName(const QString& path) {
    return path.toStdString();  // fileio takes UTF-8 there
}

QStringList CommandLineArguments(int /*argc*/, char* /*argv*/[]) {
    QStringList arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

bool NameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool RegularFileAt(const QString& path) { return QFileInfo(path).isFile(); }

QString NameOfShownFile(const QString& path) {
    return path;  // names there are UTF-16: every one can be shown
}
