// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/signal_watch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>

namespace {

// WM_QUERYENDSESSION reaches the window as Qt's commitDataRequest (the save question, or the
// rescue file when no question may be asked). WM_ENDSESSION then says that the session ends
// now, the question answered or not (a forced log-off does not wait for it): the program may
// be ended as soon as the message returns, so the unsaved table is rescued before it does.
class EndSessionFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit EndSessionFilter(SignalWatch* watch) : QObject(watch), watch_(watch) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        const MSG* msg = static_cast<const MSG*>(message);
        // Qt's own handling (aboutToQuit) still follows: the message is not taken away from it.
        if (type == "windows_generic_MSG" && msg->message == WM_ENDSESSION && msg->wParam != FALSE)
            emit watch_->Caught(0);
        return false;
    }

private:
    SignalWatch* watch_;
};

}  // namespace

SignalWatch::SignalWatch(QObject* parent) : QObject(parent) {
    new EndSessionFilter(this);  // a child: it goes, and leaves the application's filters, with the watch
}

SignalWatch::~SignalWatch() = default;
