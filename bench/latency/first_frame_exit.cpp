// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/latency/first_frame_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

namespace {

// A window's exposure (or a repaint of a window) that painted something is the first frame:
// it is handed on from inside the filter, and the program ends when it is through.
class FirstFrameExit final : public QObject {
public:
    explicit FirstFrameExit(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event == passing_) return false;
        if (event->type() == QEvent::Paint) {
            painted_ = true;
            return false;
        }
        const bool frame = (event->type() == QEvent::Expose && watched->isWindowType()) ||
                           (event->type() == QEvent::UpdateRequest && watched->isWidgetType());
        if (!frame) return false;
        painted_ = false;
        passing_ = event;
        QCoreApplication::sendEvent(watched, event);
        passing_ = nullptr;
        if (painted_) std::_Exit(0);
        return true;
    }

private:
    QEvent* passing_ = nullptr;
    bool painted_ = false;
};

}  // namespace

void ExitAtFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameExit(QCoreApplication::instance()));
}
