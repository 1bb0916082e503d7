// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstring>

void PreparePlatform() {
    // FreeType draws the glyphs, as on Linux, so the diagram's texts take the same pixels and
    // widths everywhere; Windows' own engines round and smooth them differently. (A platform
    // asked for by name, offscreen for the tests, stays as asked.)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    // Qt's own file dialogs, the ones the Linux window shows and its tests drive: the window's
    // rules for them (a suffix that follows the chosen filter, a typed name that need not exist)
    // are Qt's dialog's, and Wine's native dialogs misbehave.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// Windows' own print dialog lists the installed printers; with none it does not open at all.
bool PrintDialogNeedsPrinter() { return true; }

// fileio names each failure once, in the system's own words (see fileio/windows_path.h). (Qt's qt_error_string takes a Windows error
// code there, so an errno value would be read as another error: EACCES as "Invalid data".)
QString SystemErrorWords(int error, const std::string& cause) {
    if (!cause.empty()) return QString::fromStdString(cause);
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every Windows session has its desktop.
bool HasGraphicalSession() { return true; }

// Qt knows a Windows window's frame as it creates it, and places the window with it.
std::optional<ScreenRoom> RoomBeforeShow(const QWidget&) { return std::nullopt; }
