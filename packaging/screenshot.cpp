// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window as it starts, offscreen, into the PNG the README shows.
// A still clock, read in one locale and one time zone, keeps the header's date line, and with
// it the picture, the same every run.
#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <cstdio>

#include "app/platform/desktop.h"
#include "app/startup.h"
#include "app/window/main_window.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: vorlix-screenshot FILE.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("TZ", "UTC");
    QApplication application(argc, argv);
    SetUpApplication();  // as the program starts
    QtDesktop desktop({.date = [] { return QDate(2026, 12, 22); }, .time = [] { return QTime(2, 0); }});
    TfrmMain frmMain(desktop);
    frmMain.show();
    int status = 1;
    // Grab once the event loop has laid out and painted the window.
    QTimer::singleShot(0, [&] {
        if (frmMain.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) status = 0;
        else std::fprintf(stderr, "vorlix-screenshot: cannot write %s\n", argv[1]);
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
