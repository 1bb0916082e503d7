// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names between the system and the window, one file per platform for what differs.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// A file's name as the system has it (bytes) and as the window holds it. Names that are not
// UTF-8 keep their bytes: each byte that is no part of a UTF-8 character stands in the text as
// the lone surrogate U+DC80 to U+DCFF, and goes back as that byte. (QFile::decodeName makes
// such a byte U+FFFD, and the name could no longer be found.)
std::string NativeName(const QString& path);
QString PathFromNative(std::string_view name);
#include <QStringList>

// The program's arguments after its own name, as the system holds them. On Windows that is
// the wide command line: argv has them in the ANSI code page, which spells few names (a file
// manager's "Open with" and a file dropped onto the program pass any name). Elsewhere argv's
// bytes, a name that is not UTF-8 keeping them (see PathFromNative).
QStringList CommandLineArguments(int argc, char* argv[]);

// Whether the name is taken in its folder: a file of any kind, a dangling link included.
bool NameTaken(const QString& path);
// Whether the name stands for an existing regular file, links followed: what a write replaces.
bool RegularFileAt(const QString& path);

// A name as a file dialog shows a file whose name is not UTF-8 (its odd bytes as U+FFFD) made
// that file's name again, when exactly one file of its folder shows so; otherwise the name.
QString NameOfShownFile(const QString& path);
