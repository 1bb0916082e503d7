// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's way to read and write files: one function each way, used by every command that
// touches a file, so that open, drop, save and export (and any later file the window writes)
// follow the same rules as vorlix-header.
#pragma once

#include <QString>
#include <string>
#include <string_view>

struct LoadedFile {
    QString error;      // the error box's text; empty when the bytes were read
    std::string bytes;
};

// A table file: a regular file of at most a table's bound, read whole.
LoadedFile ReadWindowFile(const QString& path);

// Writes `bytes` as the file at `path` (see fileio/safe_write.h for what that keeps);
// yields the error box's text, empty on success.
QString WriteWindowFile(const QString& path, std::string_view bytes);

// A file's name as the system has it (bytes) and as the window holds it. Names that are not
// UTF-8 keep their bytes: each byte that is no part of a UTF-8 character stands in the text as
// the lone surrogate U+DC80 to U+DCFF, and goes back as that byte. (QFile::decodeName makes
// such a byte U+FFFD, and the name could no longer be found.)
std::string NativeName(const QString& path);
QString PathFromNative(std::string_view name);

// Whether the name is taken in its folder: a file of any kind, a dangling link included.
bool NameTaken(const QString& path);

// A name as a file dialog shows a file whose name is not UTF-8 (its odd bytes as U+FFFD) made
// that file's name again, when exactly one file of its folder shows so; otherwise the name.
QString NameOfShownFile(const QString& path);
