// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vorlix: the window program. Reads its command line, then starts the window.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/platform/desktop.h"
#include "app/platform/native_names.h"
#include "app/platform/phase_log.h"
#include "app/platform/platform.h"
#include "app/platform/signal_watch.h"
#include "app/startup.h"
#include "app/window/main_window.h"

namespace {

constexpr std::string_view kUsage = "Usage: vorlix [--help] [--version] [TABLE]\n";

constexpr std::string_view kHelp =
    "Usage: vorlix [TABLE]\n"
    "Edit a charger's temperature table and export its firmware's C header.\n"
    "\n"
    "  TABLE        a table file to open at start, as F3 (Open..) opens it\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Vorlix opens a window: it needs a graphical session (DISPLAY or WAYLAND_DISPLAY).\n"
    "Exit status: 0; 1 without a graphical session; 2 for a wrong command line.\n";

constexpr std::string_view kNoSession =
    "vorlix: no graphical session to open the window in (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "Start it from a desktop session; without a screen, try: xvfb-run -a vorlix, or\n"
    "QT_QPA_PLATFORM=offscreen vorlix (runs, but shows nothing).\n";

enum Exit { kOk = 0, kNoDisplay = 1, kUsageError = 2 };

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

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

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before Qt starts, so that --help works without a display.
    QString table;
    bool haveTable = false, optionsEnded = false;
    for (const QString& arg : CommandLineArguments(argc, argv)) {
        if (!optionsEnded && (arg == u"--help" || arg == u"-h")) {
            Write(stdout, kHelp);
            return kOk;
        }
        if (!optionsEnded && arg == u"--version") {
            std::printf("vorlix %s\n", VORLIX_VERSION);
            return kOk;
        }
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
        } else if ((!optionsEnded && arg.size() > 1 && arg[0] == u'-') || haveTable) {
            Write(stderr, kUsage);
            return kUsageError;
        } else {
            table = arg;
            haveTable = true;
        }
    }
    if (!HasGraphicalSession()) {
        Write(stderr, kNoSession);
        return kNoDisplay;
    }

    PreparePlatform();
    int qtArgc = 1;  // the arguments are ours: Qt reads none of them
    QApplication application(qtArgc, argv);
    phases::StartFromEnvironment();
    phases::Mark("application");
    SetUpApplication();
    // Ties the running window to its desktop entry and icon (Wayland asks for it).
    QGuiApplication::setDesktopFileName(QStringLiteral(VORLIX_APP_ID));
    phases::Mark("style and faces");
    QtDesktop desktop;
    TfrmMain frmMain(desktop);
    phases::Mark("window built");
    const RescueAtExitArmed rescueAtExit(frmMain);
    SignalWatch watch;  // a table with unsaved edits is rescued, not lost, on SIGTERM and the like
    QObject::connect(&watch, &SignalWatch::Caught, &frmMain, &TfrmMain::FormSignal);
    // Read before the window first appears, so that its caption never shows "untitled" first;
    // an error box brings the window up before it.
    if (haveTable) frmMain.OpenAtStart(QFileInfo(table).absoluteFilePath());
    if (desktop.Terminated()) return kOk;  // a signal came while an error box was open
    frmMain.show();
    // Without a window manager nothing else gives the new window the keyboard.
    frmMain.activateWindow();
    phases::Mark("window shown");
    return QApplication::exec();
}
