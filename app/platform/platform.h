// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's part of the start, run before the application object exists: one file per
// platform (platform_posix.cpp, platform_win32.cpp).
#pragma once

void PreparePlatform();

// Whether there is a screen to open the window on. Qt ends a program without a display in an
// abort; the start says plainly what is missing instead.
bool HasGraphicalSession();
