// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the end of the session rescues an unsaved table, as the POSIX signals do elsewhere.
// The messages are handed to the application's native event filters as Windows' window
// procedure hands them (offscreen there is no native window to send them to).
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <windows.h>

#include "app/window/main_window.h"
#include "app/platform/signal_watch.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/window_access.h"

namespace {

void Deliver(UINT message, WPARAM wParam) {
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = ENDSESSION_LOGOFF;
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, &result);
}

}  // namespace

class EndSessionTest : public QObject {
    Q_OBJECT

private slots:
    // Only the message that says the session ends now counts: not the question before it, and
    // not the end of a log-off that was called off.
    void onlyTheSessionsEndIsCaught_data() {
        QTest::addColumn<uint>("message");
        QTest::addColumn<qulonglong>("wParam");
        QTest::addColumn<int>("caught");
        QTest::newRow("WM_ENDSESSION, ending") << uint(WM_ENDSESSION) << qulonglong(TRUE) << 1;
        QTest::newRow("WM_ENDSESSION, called off") << uint(WM_ENDSESSION) << qulonglong(FALSE) << 0;
        QTest::newRow("WM_QUERYENDSESSION") << uint(WM_QUERYENDSESSION) << qulonglong(0) << 0;
        QTest::newRow("WM_CLOSE") << uint(WM_CLOSE) << qulonglong(0) << 0;
    }
    void onlyTheSessionsEndIsCaught() {
        QFETCH(uint, message);
        QFETCH(qulonglong, wParam);
        QFETCH(int, caught);
        SignalWatch watch;
        QSignalSpy spy(&watch, &SignalWatch::Caught);
        Deliver(message, static_cast<WPARAM>(wParam));
        QCOMPARE(spy.count(), caught);
    }

    // Gone with the watch: the filter leaves the application with it.
    void noWatchNoCatch() {
        int caught = 0;
        {
            SignalWatch watch;
            connect(&watch, &SignalWatch::Caught, this, [&caught] { ++caught; });
        }
        Deliver(WM_ENDSESSION, TRUE);
        QCOMPARE(caught, 0);
    }

    // The message comes once for every top-level window: the table is rescued once, beside its
    // file, and the program ends once.
    void unsavedTableRescuedOnce_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("edited") << true;
        QTest::newRow("not edited") << false;
    }
    void unsavedTableRescuedOnce() {
        QFETCH(bool, edited);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath(QStringLiteral("table.txt"));
        {
            QFile file(table);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0;13;14\r\n5;13;14\r\n");
        }
        FakeDesktop desktop;
        desktop.files << table;
        auto window = std::make_unique<TfrmMain>(desktop);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const WindowAccess ui(*window);
        ui.commands.actOpen->trigger();
        if (edited) {
            ui.seIn->setCursorPosition(0, 0);
            QTest::keyClick(ui.seIn, Qt::Key_Space);
            QVERIFY(ui.seIn->Modified());
        }
        {
            SignalWatch watch;
            connect(&watch, &SignalWatch::Caught, window.get(), &TfrmMain::FormSignal);
            Deliver(WM_ENDSESSION, TRUE);
            Deliver(WM_ENDSESSION, TRUE);
        }
        QCOMPARE(desktop.terminations, 1);
        const QStringList saves = QDir(dir.path()).entryList({"*.save"}, QDir::Files);
        if (!edited) {
            QCOMPARE(saves, QStringList());
            return;
        }
        QCOMPARE(saves, QStringList{"table.txt.save"});
        QFile rescue(dir.filePath(saves.constFirst()));
        QVERIFY(rescue.open(QIODevice::ReadOnly));
        QCOMPARE(rescue.readAll(), QByteArray::fromStdString(std::string(ui.seIn->Text())));
    }
};

QTEST_MAIN(EndSessionTest)
#include "test_end_session.moc"
