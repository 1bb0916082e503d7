// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_program.h"

#include <QApplication>
#include <QFileInfo>
#include <QWindow>
#include <cstdlib>

#include "app/platform/desktop.h"
#include "app/platform/phase_log.h"
#include "app/platform/platform.h"
#include "app/platform/signal_watch.h"
#include "app/startup.h"
#include "app/window/main_window.h"
#include "qtcanvas/faces.h"

namespace {

// Qt ends the program through exit() when the display goes away ("The X11 connection broke"):
// no signal, no return from the event loop. What runs at exit then rescues the table, as a
// SIGHUP would; a normal end disarms it first.
TfrmMain* g_window = nullptr;

void RescueAtExit() {
    if (g_window != nullptr) g_window->DisplayLost();
}

struct RescueAtExitArmed {
    explicit RescueAtExitArmed(TfrmMain& window) {
        g_window = &window;
        std::atexit(RescueAtExit);
    }
    ~RescueAtExitArmed() { g_window = nullptr; }
    RescueAtExitArmed(const RescueAtExitArmed&) = delete;
    RescueAtExitArmed& operator=(const RescueAtExitArmed&) = delete;
};

// The faces' pages go back once more when the window's first frame is on the screen: it has read
// in what it draws, and what it read around that need not stay. The exposure is handed on from
// inside the filter, so that its end is seen.
class AfterTheFirstFrame final : public QObject {
public:
    explicit AfterTheFirstFrame(QWindow& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event == passing_ || event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        passing_ = event;
        QCoreApplication::sendEvent(watched, event);
        passing_ = nullptr;
        vorlix::ReleaseFacePages();
        watched->removeEventFilter(this);
        deleteLater();
        return true;  // delivered already
    }

private:
    QEvent* passing_ = nullptr;
};

}  // namespace

int RunWindowProgram(char* argv0, const WindowStart& start) {
    PreparePlatform();
    int qtArgc = 1;  // the arguments are ours: Qt reads none of them
    char* qtArgv[] = {argv0, nullptr};
    QApplication application(qtArgc, qtArgv);
    if (start.instrument) start.instrument();
    phases::MarkStart("application");
    SetUpApplication();
    // Ties the running window to its desktop entry and icon (Wayland asks for it).
    QGuiApplication::setDesktopFileName(QStringLiteral(VORLIX_APP_ID));
    phases::MarkStart("style and faces");
    QtDesktop desktop;
    TfrmMain frmMain(desktop);
    // Its fonts are made: of the faces, what the first frame draws is read in again.
    vorlix::ReleaseFacePages();
    phases::MarkStart("window built");
    const RescueAtExitArmed rescueAtExit(frmMain);
    SignalWatch watch;  // a table with unsaved edits is rescued, not lost, on SIGTERM and the like
    QObject::connect(&watch, &SignalWatch::Caught, &frmMain, &TfrmMain::FormSignal);
    // Read before the window first appears, so that its caption never shows "untitled" first;
    // an error box brings the window up before it.
    if (start.table) frmMain.OpenAtStart(QFileInfo(*start.table).absoluteFilePath());
    if (desktop.Terminated()) return 0;  // a signal came while an error box was open
    frmMain.show();
    if (QWindow* window = frmMain.windowHandle()) new AfterTheFirstFrame(*window);
    // Without a window manager nothing else gives the new window the keyboard.
    frmMain.activateWindow();
    phases::MarkStart("window shown");
    return QApplication::exec();
}
