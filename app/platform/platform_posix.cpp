// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <xcb/xcb.h>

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

// Asked of the X server itself; Wayland and the platforms without a display say nothing.
std::optional<QRect> ClientOnScreen(const QWidget& window) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const QScreen* screen = window.screen();
    if (connection == nullptr || screen == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto free_reply = [](void* reply) { std::free(reply); };
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(free_reply)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), free_reply);
    if (!geometry) return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(free_reply)> at(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0),
                                        nullptr),
        free_reply);
    if (!at) return std::nullopt;
    // Device pixels of the whole X screen; Qt scales each screen about its own top left corner,
    // which keeps its place.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return QRect(origin + QPoint(qRound((at->dst_x - origin.x()) / ratio), qRound((at->dst_y - origin.y()) / ratio)),
                 QSize(qRound(geometry->width / ratio), qRound(geometry->height / ratio)));
}
