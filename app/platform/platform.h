// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the platforms around the window: one file per platform
// (platform_posix.cpp, platform_win32.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <string>

// The platform's part of the start, run before the application object exists.
void PreparePlatform();

// The program's arguments after its own name, as the system holds them. On Windows that is
// the wide command line: argv has them in the ANSI code page, which spells few names (a file
// manager's "Open with" and a file dropped onto the program pass any name). Elsewhere argv's
// bytes, a name that is not UTF-8 keeping them (see PathFromNative).
QStringList CommandLineArguments(int argc, char* argv[]);

// Whether the print dialog offers installed printers only (and so cannot open without one);
// else it also prints to a PDF file.
bool PrintDialogNeedsPrinter();

// The system's words for why a file could not be read or written: `error` is the errno value
// where there is one, `cause` the words fileio found for the failure (UTF-8).
QString SystemErrorWords(int error, const std::string& cause);
