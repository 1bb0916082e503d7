// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/window_files.h"

#include <QDir>
#include <QFile>

#include "app/document/file_texts.h"
#include "app/platform/platform.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace {

// The system's description of a cause, as the error box quotes it.
QString Cause(QString text) {
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.')) text.chop(1);
    return text;
}

}  // namespace

bool SameWindowFile(const QString& one, const QString& other) {
    return !one.isEmpty() && !other.isEmpty() && vorlix::SameFile(NativeName(one), NativeName(other));
}

LoadedFile ReadWindowFile(const QString& path) {
    vorlix::TableFile file = vorlix::ReadTableFile(NativeName(path));
    if (file.ok()) return {QString(), std::move(file.bytes)};
    const QString cause = file.failure == vorlix::ReadFailure::Open || file.failure == vorlix::ReadFailure::Read
                              ? SystemErrorWords(file.error, file.cause)
                              : QString::fromStdString(vorlix::RefusalText("It", file));
    return {texts::CannotOpen(path, Cause(cause)), {}};
}

QString WriteWindowFile(const QString& path, std::string_view bytes, const vorlix::WriteWaits& waits) {
    const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(NativeName(path), bytes, waits);
    if (outcome.ok()) return {};
    if (outcome.failed == vorlix::WriteStep::Lock) return texts::LockedByAnother(path);
    // The writer's own words where the system's would mislead ("no program is reading this FIFO").
    const bool own = outcome.cause != vorlix::SystemErrorText(outcome.error);
    QString cause = Cause(own ? QString::fromStdString(outcome.cause) : SystemErrorWords(outcome.error, outcome.cause));
    if (own && !cause.isEmpty()) cause[0] = cause[0].toUpper();  // a sentence of its own, as Qt's words are
    if (outcome.failed == vorlix::WriteStep::Create)
        return texts::CannotCreate(path, cause);
    // The given words alone do not say which file nor why ("No space left on device").
    if (cause.isEmpty()) return QStringLiteral("Stream write error");
    return QStringLiteral("Stream write error\n\"%1\": %2").arg(QDir::toNativeSeparators(path), cause);
}
