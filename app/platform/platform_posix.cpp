// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

// Linux and the other POSIX desktops take Qt's own choices: its dialogs and fontconfig's faces.
void PreparePlatform() {}
