// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's way to read and write files: one function each way, used by every command that
// touches a file, so that open, drop, save and export (and any later file the window writes)
// follow the same rules as vorlix-header.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "app/platform/native_names.h"  // the names these take
#include "fileio/safe_write.h"

struct LoadedFile {
    QString error;      // the error box's text; empty when the bytes were read
    std::string bytes;
};

// A table file: a regular file of at most a table's bound, read whole.
LoadedFile ReadWindowFile(const QString& path);

// Writes `bytes` as the file at `path` (see fileio/safe_write.h for what that keeps), waiting
// for another program's lock or a stream's reader as `waits` says; yields the error box's
// text, empty on success.
QString WriteWindowFile(const QString& path, std::string_view bytes, const vorlix::WriteWaits& waits = {});

// Whether two names stand for one existing regular file, however spelt (links, hard links,
// "./"): device and inode.
bool SameWindowFile(const QString& one, const QString& other);
