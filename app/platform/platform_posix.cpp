// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include <cstdlib>
#include <initializer_list>

// Linux and the other POSIX desktops take Qt's own choices: its dialogs and fontconfig's faces.
void PreparePlatform() {}

// Qt's own print dialog, which prints to a PDF file too.
bool PrintDialogNeedsPrinter() { return false; }

// Qt's words for an errno value, as its file classes give them (English for the common
// causes, whatever the locale).
QString SystemErrorWords(int error, const std::string& cause) {
    return error != 0 ? qt_error_string(error) : QString::fromLocal8Bit(cause);
}

// A platform asked for by name (offscreen, say) needs no display of its own.
bool HasGraphicalSession() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
