// Vorlix: the window program.
#include <QApplication>

#include "app/desktop.h"
#include "app/main_window.h"
#include "app/signal_watch.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlix"));
    // Ties the running window to its desktop entry and icon (Wayland asks for it).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorlix.Vorlix"));
    QtDesktop desktop;
    TfrmMain frmMain(desktop);
    SignalWatch watch;  // a table with unsaved edits is rescued, not lost, on SIGTERM and the like
    QObject::connect(&watch, &SignalWatch::Caught, &frmMain, &TfrmMain::FormSignal);
    frmMain.show();
    return QApplication::exec();
}
