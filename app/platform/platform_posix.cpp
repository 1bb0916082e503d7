// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include "app/document/window_files.h"

// Linux and the other POSIX desktops take Qt's own choices: its dialogs and fontconfig's faces.
void PreparePlatform() {}

// Qt's own print dialog, which prints to a PDF file too.
bool PrintDialogNeedsPrinter() { return false; }

QStringList CommandLineArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << PathFromNative(argv[i]);
    return arguments;
}

// Qt's words for an errno value, as its file classes give them (English for the common
// causes, whatever the locale).
QString SystemErrorWords(int error, const std::string& cause) {
    return error != 0 ? qt_error_string(error) : QString::fromLocal8Bit(cause);
}
