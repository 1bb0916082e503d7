// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures: the commands' and the window's own icon, from the resources the build
// compiles in (data/icons/icons.qrc). An empty icon where the build carries none, as the tests
// that leave the pictures out have it.
#pragma once

#include <QIcon>

// A command's picture, 16 pixels, with its 32-pixel twin for screens of two device pixels per
// pixel: "open", "save", "export", ...
QIcon CommandPicture(const char* name);

// The window's icon, in the sizes of title bars and task bars.
QIcon WindowIcon();
