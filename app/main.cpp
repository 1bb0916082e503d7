// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vorlix: the window program.
#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QProxyStyle>
#include <QStyleOption>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/platform/desktop.h"
#include "app/window/main_window.h"
#include "app/platform/platform.h"
#include "app/platform/signal_watch.h"
#include "qtcanvas/faces.h"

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

// Qt ends a program without a display in an abort; say plainly what is missing instead.
bool HasGraphicalSession() {
#if defined(__unix__) && !defined(__APPLE__)
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#else
    return true;
#endif
}

// Qt's menu bar asks the style for the picture of its overflow button as it is made, and Qt's
// style reads it from PNG files; the first PNG read has Qt load every image plugin it has, some
// milliseconds of the start-up for a button that shows only when the menu row does not fit,
// which it always does. So the picture is read when the button first shows it.
class OverflowPicture : public QIconEngine {
public:
    OverflowPicture(const QStyle& style, const QStyleOption* option)
        : style_(style), rightToLeft_(option != nullptr && option->direction == Qt::RightToLeft) {}

    QIconEngine* clone() const override { return new OverflowPicture(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }

private:
    const QIcon& Icon() {
        if (icon_.isNull()) {
            QStyleOption option;
            option.direction = rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight;
            icon_ = style_.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        }
        return icon_;
    }

    const QStyle& style_;
    bool rightToLeft_;
    QIcon icon_;
};

class StartStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new OverflowPicture(*baseStyle(), option));
        return QProxyStyle::standardIcon(which, option, widget);
    }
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
    QApplication::setApplicationName(QStringLiteral("Vorlix"));
    vorlix::UseBundledFaces();  // before any widget asks for a font
    QApplication::setStyle(new StartStyle);
    // Ties the running window to its desktop entry and icon (Wayland asks for it).
    QGuiApplication::setDesktopFileName(QStringLiteral(VORLIX_APP_ID));
    QtDesktop desktop;
    TfrmMain frmMain(desktop);
    SignalWatch watch;  // a table with unsaved edits is rescued, not lost, on SIGTERM and the like
    QObject::connect(&watch, &SignalWatch::Caught, &frmMain, &TfrmMain::FormSignal);
    // Read before the window first appears, so that its caption never shows "untitled" first;
    // an error box brings the window up before it.
    if (haveTable) frmMain.OpenAtStart(QFileInfo(table).absoluteFilePath());
    if (desktop.Terminated()) return kOk;  // a signal came while an error box was open
    frmMain.show();
    return QApplication::exec();
}
