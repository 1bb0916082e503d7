// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the platforms around the window: one file per platform
// (platform_posix.cpp, platform_win32.cpp).
#pragma once

#include <QString>
#include <string>

// The platform's part of the start, run before the application object exists.
void PreparePlatform();

// Whether the print dialog offers installed printers only (and so cannot open without one);
// else it also prints to a PDF file.
bool PrintDialogNeedsPrinter();

// The system's words for why a file could not be read or written: `error` is the errno value
// where there is one, `cause` the words fileio found for the failure (UTF-8).
QString SystemErrorWords(int error, const std::string& cause);

// Whether there is a screen to open the window on. Qt ends a program without a display in an
// abort; the start says plainly what is missing instead.
bool HasGraphicalSession();
