// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The phase log times events by handing them on from inside its filter: every key, paint and
// repaint must still reach its widget exactly once, and the log must hold each step in order.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "app/platform/phase_log.h"

namespace {

class Counting : public QWidget {
public:
    int paints = 0, keys = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::red);
    }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

}  // namespace

class TestPhaseLog : public QObject {
    Q_OBJECT

private slots:
    void EventsArriveOnceAndAreLogged() {
        phases::Mark("before the start");  // no log, no harm
        phases::MarkStart("before the start");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("phases"));
        QVERIFY(phases::Start(QFile::encodeName(path).constData()));
        QVERIFY(phases::g_log != nullptr);
        QVERIFY(!phases::Start(QFile::encodeName(path).constData()));  // one log at a time
        phases::MarkStart("begun");

        Counting window;
        window.setObjectName(QStringLiteral("window"));
        window.resize(50, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        window.paints = 0;
        window.update();
        QTRY_COMPARE(window.paints, 1);
        QTest::qWait(30);
        QCOMPARE(window.paints, 1);  // not a second time from the filter
        QTest::keyClick(&window, Qt::Key_5);
        QCOMPARE(window.keys, 1);
        phases::Mark("own step");
        // The log writes when it is destroyed at the latest.
        phases::Stop();
        QVERIFY(phases::g_log == nullptr);
        phases::Mark("after the end");  // no log, no harm

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList steps;
        qint64 last = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            const qsizetype space = line.lastIndexOf(' ');
            QVERIFY(space > 0);
            bool ok = false;
            const qint64 at = line.mid(space + 1).toLongLong(&ok);
            QVERIFY(ok);
            QVERIFY2(at >= last, line.constData());  // in the order they happened
            last = at;
            steps << QString::fromLatin1(line.left(space));
        }
        // The update's repaint holds the window's paint; the key and the own step follow.
        const qsizetype sync = steps.lastIndexOf(QStringLiteral("sync window"));
        QVERIFY(sync >= 0);
        QCOMPARE(steps.mid(sync, 4), (QStringList{QStringLiteral("sync window"), QStringLiteral("paint window"),
                                                  QStringLiteral("painted window"), QStringLiteral("synced window")}));
        const qsizetype key = steps.indexOf(QStringLiteral("key"), sync);
        QVERIFY(key > sync);
        QVERIFY(steps.indexOf(QStringLiteral("own step"), key) > key);
        QVERIFY(!steps.contains(QStringLiteral("after the end")));
        QVERIFY(!steps.contains(QStringLiteral("before the start")));
        // A step of the start carries the memory; the window's first exposure that painted is
        // the first frame, once, before the update's repaint.
        const QRegularExpression memory(QStringLiteral("^memory (.+) peak=([0-9]+) now=([0-9]+)$"));
        QStringList starts;
        for (const QString& step : steps) {
            if (!step.startsWith(QLatin1String("memory "))) continue;
            const QRegularExpressionMatch match = memory.match(step);
            QVERIFY2(match.hasMatch(), qPrintable(step));
            QVERIFY(match.captured(2).toLongLong() >= match.captured(3).toLongLong());  // the peak
            QVERIFY(match.captured(3).toLongLong() > 0);
            starts << match.captured(1);
        }
        QCOMPARE(starts, (QStringList{QStringLiteral("begun"), QStringLiteral("first frame")}));
        QVERIFY(steps.indexOf(QRegularExpression(QStringLiteral("^memory first frame "))) <
                steps.indexOf(QStringLiteral("sync window")));
    }
};

QTEST_MAIN(TestPhaseLog)
#include "test_phase_log.moc"
