// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs and boxes, answered from inside their own event loops.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QCheckBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <QElapsedTimer>
#include <csignal>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/platform/desktop.h"
#include "app/platform/print_options.h"
#include "app/document/window_files.h"

namespace {

// Runs `act` on the modal box or dialog as soon as it is open.
template <class Box>
void WhenOpen(std::function<void(Box&)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(*box);
    });
}

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

QAbstractButton* Button(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text) return button;
    return nullptr;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);  // the file dialog keeps its history there
    }

    void question_data() {
        QTest::addColumn<int>("how");  // 0 Return, 1 Esc, 2 click No, 3 click Yes, 4 click Cancel
        QTest::addColumn<int>("answer");
        QTest::newRow("Return takes the default, Yes") << 0 << int(Answer::Yes);
        QTest::newRow("Esc is Cancel") << 1 << int(Answer::Cancel);
        QTest::newRow("No") << 2 << int(Answer::No);
        QTest::newRow("Yes") << 3 << int(Answer::Yes);
        QTest::newRow("Cancel") << 4 << int(Answer::Cancel);
    }
    void question() {
        QFETCH(int, how);
        QFETCH(int, answer);
        QtDesktop desktop;
        QString title, text, defaultButton;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenOpen<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = ButtonTexts(box);
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            switch (how) {
            case 0: QTest::keyClick(&box, Qt::Key_Return); break;
            case 1: QTest::keyClick(&box, Qt::Key_Escape); break;
            case 2: Button(box, "&No")->click(); break;
            case 3: Button(box, "&Yes")->click(); break;
            case 4: Button(box, "Cancel")->click(); break;
            }
        });
        QCOMPARE(int(desktop.Ask(nullptr, "Warning", "Save Changes to File?")), answer);
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(text, QStringLiteral("Save Changes to File?"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        QCOMPARE(defaultButton, QStringLiteral("&Yes"));
    }

    // Before another file is replaced: Yes and No, No the default, so that Return alone never
    // replaces a file; Esc is No.
    void replaceQuestion_data() {
        QTest::addColumn<int>("how");  // 0 Return, 1 Esc, 2 click No, 3 click Yes
        QTest::addColumn<bool>("replace");
        QTest::newRow("Return takes the default, No") << 0 << false;
        QTest::newRow("Esc is No") << 1 << false;
        QTest::newRow("No") << 2 << false;
        QTest::newRow("Yes") << 3 << true;
    }
    void replaceQuestion() {
        QFETCH(int, how);
        QFETCH(bool, replace);
        QtDesktop desktop;
        QString title, text, defaultButton;
        QStringList buttons;
        WhenOpen<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            buttons = ButtonTexts(box);
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            switch (how) {
            case 0: QTest::keyClick(&box, Qt::Key_Return); break;
            case 1: QTest::keyClick(&box, Qt::Key_Escape); break;
            case 2: Button(box, "&No")->click(); break;
            case 3: Button(box, "&Yes")->click(); break;
            }
        });
        QCOMPARE(desktop.ConfirmReplace(nullptr, "/home/ann/other.txt"), replace);
        QCOMPARE(title, QStringLiteral("Vorlix"));
        QCOMPARE(text, QStringLiteral("/home/ann/other.txt already exists.\nDo you want to replace it?"));
        QCOMPARE(buttons, (QStringList{"&No", "&Yes"}));
        QCOMPARE(defaultButton, QStringLiteral("&No"));
    }

    // Listing a folder opens no file in it (the system's own account, inotify, says which were
    // opened): Qt's icons and types guessed a name without a known extension from its content,
    // and a file whose read blocks (/proc/kmsg) hung the dialog. A FIFO without a writer, whose
    // open for reading waits for one, is listed too: the dialog, listed and its name completed,
    // closes at once; a helper process opens the FIFOs for writing after 8 seconds, so that a
    // dialog stuck in them cannot hang the test.
    void dialogReadsNothingItLists() {
        QTemporaryDir dir;
        for (const char* name : {"pipe", "pipe.txt"})
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0644), 0);
        {
            QFile notes(dir.filePath("notes"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("0;13;14\n");
        }
        const QByteArray pipes[] = {QFile::encodeName(dir.filePath("pipe")), QFile::encodeName(dir.filePath("pipe.txt"))};
        const pid_t helper = ::fork();
        if (helper == 0) {
            ::sleep(8);
            for (int tries = 0; tries < 100; ++tries) {
                for (const QByteArray& pipe : pipes) {
                    const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
                ::usleep(100000);
            }
            ::_exit(0);
        }
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN | IN_ACCESS) >= 0);
        const FileDialog asked{FileDialog::Kind::Open, "Open File..", {"All files [*.*] (*)"}, "txt", dir.filePath("x.txt")};
        QtDesktop desktop;
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(100);
        WhenOpen<QFileDialog>([&](QFileDialog& box) {
            QTest::qWait(1000);  // listed, with icons and types
            box.selectFile(dir.filePath("pip"));  // the completer's list too
            QTest::qWait(500);
            box.reject();
        });
        QElapsedTimer clock;
        clock.start();
        desktop.ChooseFile(nullptr, asked);
        const qint64 took = clock.elapsed();
        ::kill(helper, SIGKILL);
        ::waitpid(helper, nullptr, 0);
        QStringList opened;
        alignas(inotify_event) char events[8192];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && (event->mask & IN_ISDIR) == 0) opened << QString::fromLocal8Bit(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        opened.removeDuplicates();
        QCOMPARE(opened, QStringList());
        QVERIFY2(took < 7000, qPrintable(QStringLiteral("the dialog took %1 ms: it read a listed FIFO").arg(took)));
        QVERIFY2(ticks >= 10, "the window did not answer while the dialog was open");
    }

    void messages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("help: no icon") << int(MessageKind::Plain) << int(QMessageBox::NoIcon);
        QTest::newRow("error: the error icon") << int(MessageKind::Error) << int(QMessageBox::Critical);
    }
    void messages() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QtDesktop desktop;
        QMessageBox::Icon shown = QMessageBox::Question;
        QStringList buttons;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        WhenOpen<QMessageBox>([&](QMessageBox& box) {
            shown = box.icon();
            buttons = ButtonTexts(box);
            text = box.text();
            format = box.textFormat();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        desktop.Show(nullptr, MessageKind(kind), "Vorlix", "a <CR> b");
        QCOMPARE(int(shown), icon);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(text, QStringLiteral("a <CR> b"));
        QCOMPARE(format, Qt::PlainText);
    }

    void fileDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");  // a file made before the dialog opens; "fifo:NAME" a FIFO
        QTest::addColumn<QString>("expected");
        const int open = int(FileDialog::Kind::Open), save = int(FileDialog::Kind::Save);
        QTest::newRow("open, chosen") << open << true << "missing.txt" << "" << "missing.txt";
        QTest::newRow("open, an existing name without extension") << open << true << "table" << "table" << "table";
        QTest::newRow("open, a new name without extension") << open << true << "fresh" << "" << "fresh.txt";
        QTest::newRow("save, chosen") << save << true << "missing.txt" << "" << "missing.txt";
        // A name that exists is the file meant, extension or not: the table "tbl" saved as "tbl".
        QTest::newRow("save, an existing name without extension") << save << true << "tbl" << "tbl" << "tbl";
        QTest::newRow("save, an existing FIFO without extension") << save << true << "ff" << "fifo:ff" << "ff";
        QTest::newRow("save, a new name without extension") << save << true << "fresh" << "" << "fresh.txt";
        // 255 bytes, the longest name there is: ".txt" would make it one the system refuses.
        QTest::newRow("save, a new name of 255 bytes") << save << true << QString(255, u'n') << "" << QString(255, u'n');
        QTest::newRow("save, a new name of 252 bytes") << save << true << QString(252, u'n') << "" << QString(252, u'n');
        QTest::newRow("save, a new name of 251 bytes gets it, 255 in all")
            << save << true << QString(251, u'n') << "" << QString(251, u'n') + ".txt";
        QTest::newRow("save, cancelled") << save << false << "" << "" << "";
    }
    void fileDialog() {
        QFETCH(int, kind);
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (existing.startsWith("fifo:")) {
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(existing.mid(5))).constData(), 0644), 0);
        } else if (!existing.isEmpty()) {
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString last = dir.filePath("last.csv");
        const FileDialog asked{FileDialog::Kind(kind), "Title..", {"Text files [*.txt] (*.txt)", "Csv files [*.csv] (*.csv)"},
                              "txt", last};
        QtDesktop desktop;
        QString title, filter, suffix, proposed;
        QStringList filters;
        bool saving = false, confirms = true, hidesPatterns = false;
        WhenOpen<QFileDialog>([&](QFileDialog& box) {
            title = box.windowTitle();
            filters = box.nameFilters();
            filter = box.selectedNameFilter();
            suffix = box.defaultSuffix();
            saving = box.acceptMode() == QFileDialog::AcceptSave;
            confirms = !box.testOption(QFileDialog::DontConfirmOverwrite);
            hidesPatterns = box.testOption(QFileDialog::HideNameFilterDetails);
            proposed = box.selectedFiles().value(0);
            if (!accept) {
                box.reject();
                return;
            }
            box.selectFile(dir.filePath(typed));  // need not exist, not even to open
            QMetaObject::invokeMethod(&box, "accept");
        });
        const QString chosen = desktop.ChooseFile(nullptr, asked);
        QCOMPARE(chosen, accept ? dir.filePath(expected) : QString());
        QCOMPARE(title, QStringLiteral("Title.."));
        QCOMPARE(filters, asked.filters);
        QCOMPARE(filter, QStringLiteral("Text files [*.txt]"));  // shown without its pattern
        // The suffix is the program's to add, and only to a name that does not exist: the dialog
        // would add it to any name typed without one.
        QCOMPARE(suffix, QString());
        QCOMPARE(saving, asked.kind == FileDialog::Kind::Save);
        QVERIFY(!confirms);
        QVERIFY(hidesPatterns);
        QCOMPARE(proposed, last);
    }

    // A file whose name is not UTF-8 shows in the dialog with U+FFFD for its odd bytes; chosen
    // there, it is that file, and its name keeps its bytes.
    void nameNotUtf8ChosenInTheList_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << int(FileDialog::Kind::Open);
        QTest::newRow("save") << int(FileDialog::Kind::Save);
    }
    void nameNotUtf8ChosenInTheList() {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QByteArray native = QFile::encodeName(dir.path()) + "/t\xE9";
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        const FileDialog asked{FileDialog::Kind(kind), "Title..", {"Text files [*.txt] (*.txt)"}, "txt", {}};
        QtDesktop desktop;
        WhenOpen<QFileDialog>([&](QFileDialog& box) {
            box.selectFile(dir.path() + QStringLiteral("/t\uFFFD"));  // as the list shows it
            QMetaObject::invokeMethod(&box, "accept");
        });
        const QString chosen = desktop.ChooseFile(nullptr, asked);
        QCOMPARE(QByteArray::fromStdString(NativeName(chosen)), native);
    }

    // Choosing a filter in the diagram's dialog makes its extension the one a bare name gets,
    // and the dialog says which filter was chosen; the table dialogs keep their one suffix.
    void filterChosenInTheDialog_data() {
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QString>("expected");  // "plain" typed after picking the third filter
        QTest::newRow("diagram: the filter's suffix") << true << "plain.svg";
        QTest::newRow("table: the dialog's one suffix") << false << "plain.png";
    }
    void filterChosenInTheDialog() {
        QFETCH(bool, follows);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        FileDialog asked{FileDialog::Kind::Save, "Save Diagram As..",
                         {"PNG images [*.png] (*.png)", "PNG images, twice the size [*.png] (*.png)",
                          "SVG drawings [*.svg] (*.svg)"},
                         "png", dir.filePath("charger.png")};
        asked.suffixFollowsFilter = follows;
        QtDesktop desktop;
        QString proposed;
        WhenOpen<QFileDialog>([&](QFileDialog& box) {
            auto* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            types->setCurrentIndex(2);
            emit types->activated(2);  // the two signals of the user's choice in the list
            emit types->textActivated(types->itemText(2));
            proposed = QFileInfo(box.selectedFiles().value(0)).fileName();
            box.selectFile(dir.filePath("plain"));
            QMetaObject::invokeMethod(&box, "accept");
        });
        int filter = -1;
        QCOMPARE(desktop.ChooseFile(nullptr, asked, &filter), dir.filePath(expected));
        QCOMPARE(filter, 2);
        QCOMPARE(proposed, QStringLiteral("charger.svg"));  // the ending follows the filter
    }

    // A clock that stands still and says in which order it was read: the date first, so that
    // a header written across midnight never pairs a new date with the old day's time.
    // The print dialog carries the program's own tab, "Diagram": paper's colours unless "Colours as on
    // screen" is ticked, and the choice comes back only from an accepted dialog.
    void printDialogHasTheColourOption_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("accept");
        QTest::newRow("ticked, printed") << true << true;
        QTest::newRow("left, printed") << false << true;
        QTest::newRow("ticked, cancelled") << true << false;
    }
    void printDialogHasTheColourOption() {
        QFETCH(bool, tick);
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("diagram.pdf")));
        bool found = false;
        WhenOpen<QPrintDialog>([&](QPrintDialog& box) {
            auto* tab = box.findChild<PrintOptionsTab*>();
            QVERIFY(tab);
            QCOMPARE(tab->windowTitle(), QStringLiteral("Diagram"));
            QCOMPARE(tab->chScreenColours->text(), QStringLiteral("Colours as on screen"));
            QVERIFY(!tab->chScreenColours->isChecked());
            found = true;
            tab->chScreenColours->setChecked(tick);
            accept ? box.accept() : box.reject();
        });
        QtDesktop desktop;
        PrintOptions options;
        QCOMPARE(desktop.ChoosePrinter(nullptr, printer, options), accept);
        QVERIFY(found);
        QCOMPARE(options.screenColours, tick && accept);
    }

    void clockTextsDateFirst() {
        QStringList reads;
        SystemClock clock;
        clock.date = [&] {
            reads << "date";
            return QDate(2026, 12, 22);
        };
        clock.time = [&] {
            reads << "time";
            return QTime(23, 58, 7);
        };
        QtDesktop desktop(clock);
        const ClockTexts now = desktop.Now();
        QCOMPARE(reads, (QStringList{"date", "time"}));
        // The locale decides the order and the separators; the numbers are the clock's.
        const QString date = QString::fromLatin1(now.date), time = QString::fromLatin1(now.time);
        for (const char* part : {"22", "26"}) QVERIFY2(date.contains(QLatin1String(part)), qPrintable(date));
        QVERIFY2(date.contains(QLatin1String("12")) || date.contains(QLatin1String("Dec")), qPrintable(date));
        QVERIFY2(!date.contains(QLatin1String("58")), qPrintable(date));
        for (const char* part : {"58", "07"}) QVERIFY2(time.contains(QLatin1String(part)), qPrintable(time));
        QVERIFY2(time.contains(QLatin1String("23")) || time.contains(QLatin1String("11")), qPrintable(time));
        QVERIFY2(!time.contains(QLatin1String("2026")), qPrintable(time));
    }
};

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"
