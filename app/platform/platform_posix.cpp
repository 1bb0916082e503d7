// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include <cstdlib>
#include <initializer_list>

// Linux and the other POSIX desktops take Qt's own choices: its dialogs and fontconfig's faces.
void PreparePlatform() {}

// A platform asked for by name (offscreen, say) needs no display of its own.
bool HasGraphicalSession() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
