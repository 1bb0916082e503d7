// Vorlix: the window program.
#include <QApplication>

#include "app/desktop.h"
#include "app/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlix"));
    // Ties the running window to its desktop entry and icon (Wayland asks for it).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorlix.Vorlix"));
    QtDesktop desktop;
    TfrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
