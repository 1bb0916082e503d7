// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the platforms around the window: one file per platform
// (platform_posix.cpp, platform_win32.cpp).
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>
#include <string>

class QWidget;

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

// Where a window may lie on its screen, asked of the window system before the window is first
// shown: the frame its window manager will put around it, and the screen's available area, in
// the screen's device pixels from its top left corner. Asked up front, the place and size the
// window is shown at already fit with the frame, and the window manager has nothing to correct
// after the window is on the screen. None where the window system cannot tell before the window
// shows (offscreen, Windows, Wayland, a window manager that does not answer).
struct ScreenRoom {
    QMargins frame;  // none without a window manager
    QRect area;
};
std::optional<ScreenRoom> RoomBeforeShow(const QWidget& window);
