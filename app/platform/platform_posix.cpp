// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

// Xlib only for the name of the display Qt opened (a macro, no library); it defines names such
// as None and Bool, so it comes last.
#include <X11/Xlib.h>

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

namespace {

// How long a window manager that says it answers a request for the frame is waited for. It
// answers at once; the bound only keeps a start from hanging on one that does not.
constexpr std::chrono::milliseconds kFrameAnswerBound{2000};

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;
using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property's 32-bit values of the given type; none where the window lacks it.
std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->type != type || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether a window manager runs (its check window names itself, as EWMH has it) and says it
// answers `request`.
enum class Manager { kNone, kAnswers, kSilent };
Manager WindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> named = Values(connection, root, check, XCB_ATOM_WINDOW);
    if (named.size() != 1 || Values(connection, named[0], check, XCB_ATOM_WINDOW) != named) return Manager::kNone;
    for (const uint32_t supported : Values(connection, root, InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (supported == request) return Manager::kAnswers;
    return Manager::kSilent;
}

// The frame the window manager will draw around `window`, asked before the window is mapped
// (_NET_REQUEST_FRAME_EXTENTS); the answer is the window's _NET_FRAME_EXTENTS, awaited as the
// event that it changed, for at most kFrameAnswerBound.
std::optional<QMargins> AskFrame(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                                 xcb_atom_t request) {
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    // This connection's own interest in the window's properties; Qt's stays as it is.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerBound;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Reply<xcb_generic_event_t> held(event);
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (changed->window != window || changed->atom != extents) continue;
            const std::vector<uint32_t> sides = Values(connection, window, extents, XCB_ATOM_CARDINAL);
            if (sides.size() != 4) return std::nullopt;
            // left, right, top, bottom
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                            static_cast<int>(sides[3]));
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0 || xcb_connection_has_error(connection)) return std::nullopt;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(remaining.count()) + 1);
    }
}

}  // namespace

// Asked of the X server on a connection of its own, so that the wait for the window manager's
// answer reads no event meant for Qt. Wayland and the platforms without a display say nothing.
std::optional<ScreenRoom> RoomBeforeShow(const QWidget& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QScreen* screen = window.screen();
    if (x11 == nullptr || screen == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    Display* display = x11->display();
    const Connection own(xcb_connect(display != nullptr ? DisplayString(display) : nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t* connection = own.get();
    if (xcb_connection_has_error(connection)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Reply<xcb_get_geometry_reply_t> placed(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!placed) return std::nullopt;  // not this server's window
    const xcb_window_t root = placed->root;
    const Reply<xcb_get_geometry_reply_t> whole(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (!whole) return std::nullopt;

    // The screen in device pixels: Qt keeps a scaled screen's top left corner and rounds its
    // size, so the X screen's own edges bound it.
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    QRect area = QRect(logical.topLeft(), logical.size() * ratio) & QRect(0, 0, whole->width, whole->height);

    ScreenRoom room;
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    switch (WindowManager(connection, root, request)) {
        case Manager::kNone:
            break;
        case Manager::kSilent:
            return std::nullopt;
        case Manager::kAnswers: {
            const std::optional<QMargins> frame = AskFrame(connection, root, id, request);
            if (!frame) return std::nullopt;
            room.frame = *frame;
            // The area the window manager leaves to windows on its current desktop.
            const std::vector<uint32_t> desktop =
                Values(connection, root, InternAtom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
            const std::vector<uint32_t> areas =
                Values(connection, root, InternAtom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
            const std::size_t at = desktop.empty() ? 0 : 4 * std::size_t{desktop[0]};
            if (areas.size() >= at + 4)
                area &= QRect(static_cast<int>(areas[at]), static_cast<int>(areas[at + 1]),
                              static_cast<int>(areas[at + 2]), static_cast<int>(areas[at + 3]));
            break;
        }
    }
    room.area = area.translated(-logical.topLeft());
    return room;
}
