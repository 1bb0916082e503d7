// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The error boxes' words about files, for every command that reads or writes one. A box
// names the file in the platform's form (C:\\tables\\t2.txt on Windows).
#pragma once

#include <QDir>
#include <QString>

namespace texts {

// A file that could not be read, and why.
inline QString CannotOpen(const QString& path, const QString& cause) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), cause);
}

// A file that could not be made, with the reason when there is one.
inline QString CannotCreate(const QString& path) {
    return QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(path));
}
inline QString CannotCreate(const QString& path, const QString& cause) {
    return CannotCreate(path) + QStringLiteral(". ") + cause;
}

// A file written in place that another program kept locked for the whole bounded wait.
inline QString LockedByAnother(const QString& path) {
    return QStringLiteral("%1 is locked by another program").arg(QDir::toNativeSeparators(path));
}

// A header opened to get its table back, when no table gives it: the path and the reason.
inline const QString kNoTableGivesHeader = QStringLiteral("No table gives the header \"%1\": %2");

}  // namespace texts
