// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven as the user drives it: keys into the editors, commands, drops, and a
// desktop that answers the dialogs and records the boxes.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "app/window/main_window.h"
#include "tests/support/window_fixture.h"
#include <QScreen>

#include "app/window/screen_fit.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "tests/support/fake_desktop.h"

namespace {

// Copies the editor's text into a string of its own, so that a text taken before a key or a
// command can still be compared after the editor has changed.
std::string Text(const Editor* editor) {
    return std::string(editor->Text());
}

// The lines are joined with CR LF between them and no line end after the last one. This is both
// what the input editor shows at start-up and what a first save writes.
std::string SampleText() {
    return vorlix::JoinLines(vorlix::kSampleTable, "\r\n");
}

// What the output editor holds for these input lines: the header cut into lines at its CRs.
std::string ExpectedOutput(const std::vector<std::string_view>& lines, const ClockTexts& clock) {
    // The expectation is worked out in a table of its own, apart from the window's, so a fault in
    // the window's cycle around the engine cannot hide by changing both sides alike.
    auto table = std::make_unique<vorlix::CorrectionTable>();
    // Date and time go into the header, so the clock passed in must be the one the window's
    // desktop reports; with any other the comparison fails on those texts alone.
    const vorlix::RecomputeResult result = vorlix::Recompute(*table, lines, clock.date, clock.time);
    return vorlix::JoinLines(vorlix::SplitLines(result.output, vorlix::FinalLineEnd::AddsNothing), "\r\n");
}

// The views point at the characters of the sample constant; nothing is copied, and the vector
// gives the type that Recompute takes.
std::vector<std::string_view> SampleLines() {
    return {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()};
}

// A file that cannot be opened gives the mark "<unreadable>" rather than an empty array. The
// "empty" row of loadAndSave expects an empty saved file, and would otherwise also pass when no
// file had been written.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll();
}

// Opened without text translation, so CR and LF reach the disk as given, and an existing file is
// cut to nothing first. QVERIFY and QCOMPARE return from this helper only: on a failure the
// calling test is marked failed but runs on. The file is closed, and so flushed, when the helper
// ends, before the window reads it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Caret to the end of a line (1-based) of the editor.
void CaretToEnd(Editor* editor, int line) {
    editor->setCursorPosition(line - 1, editor->lineLength(line - 1));
    // The editor's text of a line includes its line end, and a caret set behind that would type
    // into the next line. So the ends are cut off and the caret is placed again: " 20;13.6" with
    // CR LF has 10 characters and the caret goes to 8.
    QString text = editor->text(line - 1);
    while (text.endsWith(u'\r') || text.endsWith(u'\n')) text.chop(1);
    editor->setCursorPosition(line - 1, static_cast<int>(text.size()));
}

// Sets the RLIMIT_FSIZE of the process for the life of the object: writes beyond it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with EFBIG instead, which is the error that failedWriteKeepsOldFile
        // expects in the box.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays as read, so that the destructor may
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, the test's own output to a file included, so the
    // object should live in a block no longer than the write under test.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

}  // namespace

// Qt Test calls the private slots as tests: a slot named with _data fills the table of rows for
// the slot without it, and init and cleanup run around each row. So each row starts with a new
// window, desktop and folder from the fixture, and no row may count on what another left behind.
class WindowTest : public QObject, WindowFixture {
    Q_OBJECT

private:
    // Shortcuts and keyboard focus need an active window, so tests that depend on them wait for it
    // here. As in WriteFile, a failed QVERIFY leaves this helper only.
    void Show() {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // An edit that keeps the table valid: line 2 " 20;13.6" becomes " 20;13.65".
    void EditKeepingValid() {
        CaretToEnd(ui->seIn, 2);
        // A real key press raises the editor's Changed signal, so the recompute runs by itself and
        // the table counts as modified, with save enabled. Tests that set the text with
        // ReplaceText start the cycle by calling seInChange() themselves.
        QTest::keyClick(ui->seIn, Qt::Key_5);
    }

private slots:
    // The desktop comes first because the window takes it when it is built. The folder is checked
    // here, since Path() leads the tests' files into it.
    void init() {
        StartDesktop();
        StartWindow();
        QVERIFY(dir->isValid());
    }
    // The window goes before the folder, so that nothing of the window is left when the folder is
    // given up.
    void cleanup() {
        EndWindow();
        dir.reset();
    }

    // The sample counts as a valid table that nobody has edited: export is on and save is off. The
    // marker begins at the left end, therefore actLeft is off and actRight on.
    void startUp() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
        QCOMPARE(Text(ui->seIn), SampleText());
        QVERIFY(!ui->seIn->Modified());
        QCOMPARE(Text(ui->seOut), ExpectedOutput(SampleLines(), desktop->clock));
        QVERIFY(ui->commands.actOpen->isEnabled());
        QVERIFY(!ui->commands.actSave->isEnabled());
        QVERIFY(ui->commands.actExport->isEnabled());
        QVERIFY(ui->commands.actHelp->isEnabled());
        QVERIFY(!ui->commands.actLeft->isEnabled());
        QVERIFY(ui->commands.actRight->isEnabled());
        QVERIFY(ui->commands.actExit->isEnabled());
        QCOMPARE(ui->lblStatus->text(), QString());
        // The order of the keys matters as well as the keys: the first one stays with the menus
        // even while its command is disabled, the second then goes to the editor
        // (commandKeysAndTheEditor).
        QCOMPARE(ui->commands.actOpen->shortcuts(), (QList<QKeySequence>{Qt::Key_F3, Qt::CTRL | Qt::Key_O}));
        QCOMPARE(ui->commands.actExport->shortcuts(), (QList<QKeySequence>{Qt::Key_F5, Qt::CTRL | Qt::Key_E}));
    }

    // The captions of the menus and commands stand in golden/window_texts.txt (test_texts.cpp).
    void menus() {
        // The menu bar's items follow their commands.
        QAction* miExport = window->menuBar()->actions().at(2);
        // The item is taken by its place in the row, index 2, and not by name. Whoever reorders
        // the menu row has to change that index, or this test switches export and looks at another
        // command's item.
        ui->commands.actExport->setEnabled(false);
        QVERIFY(!miExport->isEnabled());
        ui->commands.actExport->setEnabled(true);
        QVERIFY(miExport->isEnabled());
    }

    // At the start-up width every item of the menu row, the seven given ones with their
    // pictures, stands in the row itself, none behind the overflow button: the desktop's
    // sans-serif face decides how wide the captions are. (The diagram's menu opens from the
    // status line instead.)
    void menuRowFits() {
        // The items get their final places when the window is laid out, so it must be shown before
        // they are measured.
        Show();
        QMenuBar* bar = window->menuBar();
        QCOMPARE(bar->width(), 725);
        QCOMPARE(bar->actions().size(), 7);
        for (QAction* item : bar->actions()) {
            QVERIFY2(!item->icon().isNull(), qPrintable(item->text()));  // measured as the program shows it
            // Two things are asked of each item: that it has a place of some size, and that this
            // place lies wholly within the bar. The message names the font family, because a wider
            // face is the likely reason for a failure on another machine.
            const QRect place = bar->actionGeometry(item);
            QVERIFY2(!place.isEmpty() && bar->rect().contains(place),
                     qPrintable(item->text() + QStringLiteral(" is not in the row, font: ") +
                                QFontInfo(bar->font()).family()));
        }
        // The button is found by the object name that Qt itself gives it. Both outcomes are fine:
        // that Qt made none, or that it made one and keeps it hidden.
        const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow == nullptr || !overflow->isVisible());
    }

    // Each step types into the input editor and shows what the cycle then leaves.
    void typingBreaksAndMends() {
        struct Step {
            const char* name;
            int line;             // caret to the end of this line first, 0: stay
            QList<QKeyCombination> keys;
            // 0 means that the table is valid and the output must be the whole header; any other
            // number is the line that the error report must name.
            std::size_t errorLine;
            bool exportEnabled;
            bool saveEnabled;
            bool modified;
            int changes;  // edits the keys made; a key that changes nothing raises nothing
        };
        // The steps run on one window and each goes on from the last, so their order is part of
        // the test. X and Y are typed and then taken away by two Backspaces. The first undo brings
        // both letters back, the second removes them, which is the start-up text again; the redo
        // then puts both letters back with a single change.
        const QList<Step> steps = {
            // A table in error is work in progress: it can be saved as it stands.
            {"letter breaks line 3, save enabled", 3, {Qt::Key_X}, 3, false, true, true, 1},
            {"another letter, still line 3", 0, {Qt::Key_Y}, 3, false, true, true, 1},
            {"one Backspace: still broken", 0, {Qt::Key_Backspace}, 3, false, true, true, 1},
            {"mended: valid and modified enables save", 0, {Qt::Key_Backspace}, 0, true, true, true, 1},
            // Typing and deleting each undo as one group.
            {"undo back to the start clears modified", 0, {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z}, 0, true,
             false, false, 2},
            {"nothing left to undo", 0, {Qt::CTRL | Qt::Key_Z}, 0, true, false, false, 0},
            {"redo the typing breaks it again", 0, {Qt::CTRL | Qt::Key_Y}, 3, false, true, true, 1},
        };
        // The spy counts from here over all steps and is not cleared between them; `keys` below is
        // the matching running total.
        QSignalSpy changes(ui->seIn, &Editor::Changed);
        int keys = 0;
        for (const Step& step : steps) {
            if (step.line) CaretToEnd(ui->seIn, step.line);
            for (QKeyCombination key : step.keys) QTest::keyClick(ui->seIn, key.key(), key.keyboardModifiers());
            // Adds the edits expected, not the keys pressed: the undo with nothing left to undo is
            // one key and adds 0.
            keys += step.changes;
            QVERIFY2(changes.count() == keys, step.name);  // one change per edit, none for the cycle's writes
            // The expected header is computed from the lines the editor holds at this moment, so a
            // valid step proves that the output follows the present input and not an earlier one.
            const std::string expected = step.errorLine ? vorlix::ErrorReport(step.errorLine)
                                                        : ExpectedOutput(ui->seIn->Lines(), desktop->clock);
            QVERIFY2(Text(ui->seOut) == expected, step.name);
            QVERIFY2(ui->commands.actExport->isEnabled() == step.exportEnabled, step.name);
            QVERIFY2(ui->commands.actSave->isEnabled() == step.saveEnabled, step.name);
            QVERIFY2(ui->seIn->Modified() == step.modified, step.name);
        }
    }

    // After an open or a save, a first edit that leaves the table in error can still be saved,
    // by F2 and Ctrl+S alike, and the save dialog proposes the table's own file.
    void saveTableInError_data() {
        // Both keys run the same steps, because a shortcut can fail on its own: the two reach a
        // disabled command in different ways.
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("F2") << QKeyCombination(Qt::Key_F2);
        QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S);
    }
    void saveTableInError() {
        QFETCH(QKeyCombination, key);
        const QString path = Path("table.txt");
        // Valid as written, 5 following 0. The file is opened rather than typed so that the table
        // has a file of its own for the save dialog to propose.
        WriteFile(path, "0;13;14\r\n5;13;14");
        // Each entry in `files` answers one file dialog, in order. It must be queued before the
        // command runs, since the dialog is answered within the trigger.
        desktop->files << path;
        ui->commands.actOpen->trigger();
        Show();
        ui->seIn->setFocus();
        ui->seIn->setCursorPosition(1, 0);
        QTest::keyClick(ui->seIn, Qt::Key_Minus);  // -5 after 0: not rising
        // These 18 characters are the report up to its opening bracket, so the check asks only
        // that there is an error and leaves the line number open.
        QCOMPARE(QString::fromStdString(Text(ui->seOut)).left(18), QStringLiteral("[Error] in line: ("));
        QVERIFY(ui->commands.actSave->isEnabled());
        desktop->files << path;
        QTest::keyClick(ui->seIn, key.key(), key.keyboardModifiers());
        // Two dialogs in all, one for the open and one for the save. dialogs[1] is thus the save
        // dialog, as it was asked for.
        QCOMPARE(desktop->dialogs.size(), 2);
        QCOMPARE(desktop->dialogs[1].fileName, path);
        QCOMPARE(ReadFile(path), QByteArray("0;13;14\r\n-5;13;14"));
        QVERIFY(!ui->seIn->Modified());
        QVERIFY(!ui->commands.actSave->isEnabled());
        // The save clears the modified flag but mends nothing: the table is still in error, so
        // export stays off although the file is now written.
        QVERIFY(!ui->commands.actExport->isEnabled());
    }

    // F8 and F9 follow the table after every recompute, not only after a marker move: a table
    // that now reaches further lets F9 go on, one that reaches less far stops it.
    void markerKeysFollowTheTable_data() {
        QTest::addColumn<int>("rights");    // F9 presses on a table of 0 to 10 degrees
        QTest::addColumn<QString>("table");  // the table it is then edited into
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("afterF9");    // MarkerIndex after one more F9
        // The table in the file spans 0 to 10 degrees, so 10 presses take the marker to its end.
        // Grown to 80, it has room again and one more F9 gives 11.
        QTest::newRow("at the end, the table grows: F9 again") << 10 << "0;13;14\n80;13;14" << true << true << 11;
        // Five presses on the old table put the marker at 5, which is the last degree of the new
        // one. F9 is then disabled and the extra press leaves 5.
        QTest::newRow("inside, the table shrinks to it: F9 stops") << 5 << "0;13;14\n5;13;14" << true << false << 5;
        QTest::newRow("at 0, the table changes: F8 stays off") << 0 << "0;13;14\n5;13;14" << false << true << 1;
        // The third line fails, but the first two have been read by then and reach 20 degrees. The
        // marker at 10 is measured against those, so F9 still goes on to 11.
        QTest::newRow("in error: against what the parse left") << 10 << "0;13;14\n20;13;14\nx" << true << true << 11;
    }
    void markerKeysFollowTheTable() {
        QFETCH(int, rights);
        QFETCH(QString, table);
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(int, afterF9);
        WriteFile(Path("t.txt"), "0;13;14\n10;13;14");
        desktop->files << Path("t.txt");
        ui->commands.actOpen->trigger();
        Show();
        ui->seIn->setFocus();
        for (int i = 0; i < rights; ++i) QTest::keyClick(ui->seIn, Qt::Key_F9);
        QCOMPARE(int(ui->view.MarkerIndex), rights);
        // Only 10 presses bring the marker to the table's last degree; the rows with 0 and 5 still
        // have room to the right. This fixes the state before the edit, so that a change after it
        // is the edit's doing.
        QCOMPARE(ui->commands.actRight->isEnabled(), rights != 10);
        ui->seIn->ReplaceAsEdit(table.toStdString());  // as the user's edit: the cycle runs
        // repaint() paints at once instead of at a later turn of the event loop, so the commands
        // are read with the new table already drawn.
        ui->pbDiagram->repaint();
        QCOMPARE(ui->commands.actLeft->isEnabled(), left);
        QCOMPARE(ui->commands.actRight->isEnabled(), right);
        QTest::keyClick(ui->seIn, Qt::Key_F9);
        ui->pbDiagram->repaint();
        QCOMPARE(int(ui->view.MarkerIndex), afterF9);
    }

    void editsCountOnce_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("paste over a selection") << 0;
        QTest::newRow("cut") << 1;
        QTest::newRow("Enter with auto-indent") << 2;
    }
    // Pasting over a selection deletes and then inserts, and Enter with auto-indent breaks the
    // line and then fills it. Each must still reach the window as a single Changed, or the
    // recompute would also run on the text in between.
    void editsCountOnce() {
        QFETCH(int, kind);
        QSignalSpy changes(ui->seIn, &Editor::Changed);
        ui->seIn->setSelection(1, 1, 1, 3);
        switch (kind) {
        case 0:
            QApplication::clipboard()->setText(QStringLiteral("99"));
            QTest::keyClick(ui->seIn, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(ui->seIn->Lines()[1], std::string_view(" 99;13.6"));
            break;
        case 1:
            QTest::keyClick(ui->seIn, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(ui->seIn->Lines()[1], std::string_view(" ;13.6"));
            break;
        case 2:
            CaretToEnd(ui->seIn, 2);
            QTest::keyClick(ui->seIn, Qt::Key_Return);
            // The new line takes over the indentation of the line above, here one blank, and holds
            // nothing else. The former third line has moved down to index 3.
            QCOMPARE(ui->seIn->Lines()[2], std::string_view(" "));
            break;
        }
        QCOMPARE(changes.count(), 1);
        QVERIFY(ui->seIn->Modified());
    }

    void changesShowTheTop_data() {
        QTest::addColumn<bool>("load");
        QTest::newRow("output after an edit of the input") << false;
        QTest::newRow("input after a load") << true;
    }
    // One body serves two cases: the output rewritten by the cycle after an edit, and the input
    // replaced by a load. Either must leave the caret at the start, the view at the top and no
    // undo.
    void changesShowTheTop() {
        QFETCH(bool, load);
        Show();
        Editor* editor = load ? ui->seIn : ui->seOut;
        if (load) {
            QByteArray many;
            // 81 lines from -40 to 40 degrees, enough that the input editor has to scroll.
            for (int t = 0; t <= 80; ++t) many += QByteArray::number(t - 40) + ";13.5\r\n";
            WriteFile(Path("many.txt"), many);
            Drop(ui->seIn, {Path("many.txt")});
        }
        editor->setCursorPosition(editor->lines() - 1, 3);
        editor->ensureCursorVisible();
        QVERIFY(editor->firstVisibleLine() > 0);
        if (load)
            Drop(ui->seIn, {Path("many.txt")});
        else
            EditKeepingValid();
        int line = -1, index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(index, 0);
        QCOMPARE(editor->firstVisibleLine(), 0);
        // Neither the cycle's writes nor a load may be undone. Otherwise an undo could bring back
        // a header or a table that no longer belongs to what the window shows.
        QVERIFY(!editor->isUndoAvailable());
    }

    void endKeyStopsAtLastNonBlank() {
        ui->seIn->setCursorPosition(2, 0);  // " 25;13.53 "
        int line = -1, index = -1;
        // Index 9 stands behind the last digit and index 10 behind the trailing blank of this line
        // of 10 characters. End goes to 9 first, from there to the true end, and then back to 9,
        // so it switches between the two.
        for (int expected : {9, 10, 9}) {
            QTest::keyClick(ui->seIn, Qt::Key_End);
            ui->seIn->getCursorPosition(&line, &index);
            QCOMPARE(line, 2);
            QCOMPARE(index, expected);
        }
    }

    // An edit made by hand in the output turns export on even when the output holds an error
    // report, as the user may want to save what he wrote. It lasts until the next recompute, which
    // replaces the output and decides anew.
    void outputEditsEnableExport() {
        CaretToEnd(ui->seIn, 3);
        QTest::keyClick(ui->seIn, Qt::Key_X);
        QVERIFY(!ui->commands.actExport->isEnabled());
        QTest::keyClick(ui->seOut, Qt::Key_Space);
        QVERIFY(ui->commands.actExport->isEnabled());
        QTest::keyClick(ui->seIn, Qt::Key_Y);  // still broken: the cycle disables it again
        QVERIFY(!ui->commands.actExport->isEnabled());
        QCOMPARE(Text(ui->seOut), vorlix::ErrorReport(3));
    }

    void shortcuts_data() {
        QTest::addColumn<bool>("inOutput");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("opened");  // the dialog's title or the box's caption, empty: nothing
        const struct {
            const char* name;
            QKeyCombination key;
            const char* opened;
        } keys[] = {
            {"F3", Qt::Key_F3, "Open File.."},
            {"Ctrl+O", Qt::CTRL | Qt::Key_O, "Open File.."},
            {"F2", Qt::Key_F2, "Save File As.."},
            {"Ctrl+S", Qt::CTRL | Qt::Key_S, "Save File As.."},
            {"F5", Qt::Key_F5, "Export C Header File.."},
            {"Ctrl+E", Qt::CTRL | Qt::Key_E, "Export C Header File.."},
            {"F1", Qt::Key_F1, "Vorlix"},
        };
        // Each of the seven keys is tried in both editors, 14 rows in all, since either editor
        // could take a key for itself before the window sees it.
        for (bool inOutput : {false, true})
            for (const auto& k : keys)
                QTest::addRow("%s in %s", k.name, inOutput ? "seOut" : "seIn")
                    << inOutput << k.key << QString::fromLatin1(k.opened);
    }
    void shortcuts() {
        QFETCH(bool, inOutput);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, opened);
        EditKeepingValid();  // enables save
        Show();
        Editor* editor = inOutput ? ui->seOut : ui->seIn;
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        const std::string before = Text(editor);
        // Needed for the two open keys only. With the other keys no question comes up and the
        // answer stays in the queue unused.
        desktop->answers << Answer::No;  // the table is modified: open asks first
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        // Dialog titles and box captions go into one list, which is compared with a list of one
        // entry. So a key that opens the right dialog and something else besides fails too. The
        // question about the modified table is kept in `questions` and is not counted here.
        QStringList seen;
        for (const FileDialog& dialog : desktop->dialogs) seen << dialog.title;
        for (const Message& message : desktop->messages) seen << message.caption;
        QCOMPARE(seen, QStringList{opened});
        QCOMPARE(Text(editor), before);  // the editor never saw the key
    }

    void menuLetters_data() {
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<int>("helps");
        QTest::addColumn<int>("ends");
        QTest::newRow("Alt+H: help") << Qt::Key_H << 1 << 0;
        QTest::newRow("Alt+X: exit") << Qt::Key_X << 0 << 1;
    }
    // Alt with a letter opens the menu row's item by its mnemonic. The last comparison shows that
    // the letter is not typed into the focused editor as well.
    void menuLetters() {
        QFETCH(Qt::Key, letter);
        QFETCH(int, helps);
        QFETCH(int, ends);
        Show();
        ui->seIn->setFocus();
        QTest::keyClick(ui->seIn, letter, Qt::AltModifier);
        QCOMPARE(desktop->messages.size(), helps);
        QCOMPARE(desktop->terminations, ends);
        QCOMPARE(Text(ui->seIn), SampleText());
    }

    // A command's keys are served before the editor sees them; a disabled command's first key
    // is still the menus' and goes no further, its second key reaches the editor.
    void commandKeysAndTheEditor_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("broken");  // a table in error: export disabled
        QTest::addColumn<bool>("reachesEditor");
        QTest::newRow("F2, save disabled") << QKeyCombination(Qt::Key_F2) << false << false;
        QTest::newRow("Ctrl+S, save disabled") << (Qt::CTRL | Qt::Key_S) << false << true;
        QTest::newRow("F5, export disabled") << QKeyCombination(Qt::Key_F5) << true << false;
        QTest::newRow("Ctrl+E, export disabled") << (Qt::CTRL | Qt::Key_E) << true << true;
        QTest::newRow("F8, marker at the left end") << QKeyCombination(Qt::Key_F8) << false << false;
        QTest::newRow("F9, enabled") << QKeyCombination(Qt::Key_F9) << false << false;
        QTest::newRow("Ctrl+Q, no command") << (Qt::CTRL | Qt::Key_Q) << false << true;
    }
    void commandKeysAndTheEditor() {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, broken);
        QFETCH(bool, reachesEditor);
        // A single point is no valid table, which disables export. The text is set without a key,
        // so the cycle is started by hand, and that before the spy is made, which then sees
        // nothing but the key under test.
        if (broken) {
            ui->seIn->ReplaceText("20;13.5;14");
            window->seInChange();
        }
        Show();
        ui->seIn->setFocus();
        QSignalSpy keys(ui->seIn, &Editor::KeyDown);
        QTest::keyClick(ui->seIn, key.key(), key.keyboardModifiers());
        int reached = 0;  // the modifier keys themselves reach it too
        // KeyDown carries the key's code as its first argument. Ctrl+S arrives as a press of Ctrl
        // and one of S, and only the second has the code looked for.
        for (const QList<QVariant>& args : keys) reached += args.at(0).toInt() == key.key() ? 1 : 0;
        QCOMPARE(reached, reachesEditor ? 1 : 0);
        // Holds for all rows: the disabled commands must not act, F9 only moves the marker, and
        // Ctrl+Q belongs to no command.
        QVERIFY(desktop->dialogs.isEmpty());
        QVERIFY(desktop->messages.isEmpty());
    }

    // First the fixed properties of the three dialogs as the window sets them up, then the name
    // that a dialog remembers. Only Open offers the header filter beside the table filters,
    // because a header can be opened as a table but a table is not saved as one.
    void dialogs() {
        struct Expected {
            const FileDialog* dialog;
            FileDialog::Kind kind;
            const char* title;
            QStringList filters;
            const char* suffix;
            const char* name;
        };
        const QStringList tables = {"Text files [*.txt] (*.txt)", "Csv files [*.csv] (*.csv)",
                                    "All files [*.*] (*)"};
        const Expected expected[] = {
            {&ui->dOpen, FileDialog::Kind::Open, "Open File..", tables + QStringList{"C header files [*.h] (*.h)"},
             "txt", ""},
            {&ui->dSave, FileDialog::Kind::Save, "Save File As..", tables, "txt", ""},
            {&ui->dExport, FileDialog::Kind::Save, "Export C Header File..", {"C header files [*.h] (*.h)"}, "h",
             "usertcdata"},
        };
        for (const Expected& e : expected) {
            QCOMPARE(e.dialog->kind, e.kind);
            QCOMPARE(e.dialog->title, QString::fromLatin1(e.title));
            QCOMPARE(e.dialog->filters, e.filters);
            QCOMPARE(e.dialog->defaultSuffix, QString::fromLatin1(e.suffix));
            QCOMPARE(e.dialog->fileName, QString::fromLatin1(e.name));
        }
        // Each proposes the name last chosen in it; a cancel keeps it.
        WriteFile(Path("a.txt"), "0;13;14\n5;13;14");
        // Two answers for two opens: a path, then an empty name, which stands for a cancelled
        // dialog.
        desktop->files << Path("a.txt") << QString();
        window->actOpenExecute();
        window->actOpenExecute();
        QCOMPARE(desktop->dialogs[1].fileName, Path("a.txt"));
        QCOMPARE(ui->dOpen.fileName, Path("a.txt"));
        // Opening a file does not write its name into the save dialog's own record. That Save
        // nevertheless proposes the opened table (saveTableInError) is therefore settled later
        // than the open, and both rules have to hold together.
        QCOMPARE(ui->dSave.fileName, QString());
    }

    void exit_data() {
        QTest::addColumn<int>("via");  // 0 Esc in seIn, 1 Esc in seOut, 2 actExit, 3 the close button, 4 Esc elsewhere
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("file");  // the save dialog's answer: "" cancels, "ok", "bad" (cannot be created)
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        const char* vias[] = {"Esc in seIn", "Esc in seOut", "actExit", "close", "Esc in the window"};
        for (int via = 0; via < 5; ++via) {
            // Begins a row with its name and its first column, `via`, and hands it back, so that
            // the calls below append the other columns in the order in which they were added
            // above. Five ways by six cases give 30 rows.
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", vias[via], name) << via; };
            row("untouched") << false << QList<Answer>{} << "" << 0 << true << false;
            row("Cancel") << true << QList<Answer>{Answer::Cancel} << "" << 1 << false << false;
            row("No") << true << QList<Answer>{Answer::No} << "" << 1 << true << false;
            row("Yes, saved") << true << QList<Answer>{Answer::Yes} << "ok" << 1 << true << true;
            row("Yes, dialog cancelled") << true << QList<Answer>{Answer::Yes} << "" << 1 << false << false;
            row("Yes, save fails") << true << QList<Answer>{Answer::Yes} << "bad" << 1 << false << false;
        }
    }
    void exit() {
        QFETCH(int, via);
        QFETCH(bool, edit);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, file);
        QFETCH(int, asked);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        // Edited before the window is shown: the key is sent straight to the editor and needs no
        // focus.
        if (edit) EditKeepingValid();
        Show();
        const std::string table = Text(ui->seIn);
        const QString target = Path("table.txt");
        desktop->answers = answers;
        if (file == "ok") desktop->files << target;
        // The folders on this path do not exist, so the file cannot be created and the save fails
        // after the user has already answered Yes.
        if (file == "bad") desktop->files << Path("no/such/folder/table.txt");
        switch (via) {
        case 0: QTest::keyClick(ui->seIn, Qt::Key_Escape); break;
        case 1: QTest::keyClick(ui->seOut, Qt::Key_Escape); break;
        case 2: ui->commands.actExit->trigger(); break;
        case 3: window->close(); break;
        case 4: QTest::keyClick(window.get(), Qt::Key_Escape); break;
        }
        QCOMPARE(desktop->questions.size(), asked);
        if (asked) QCOMPARE(desktop->questions[0], QStringLiteral("Warning|Save Changes to File?"));
        // The fake desktop only counts the requests to end the program, so the window is still
        // there to be examined. Exactly one request is expected however the exit was asked for.
        QCOMPARE(desktop->terminations, ends ? 1 : 0);
        // Only the close button hides the window by itself, and only when the exit goes through.
        // After a cancel or a failed save the close must be refused and the window stay visible.
        if (via == 3) QCOMPARE(window->isVisible(), !ends);
        QCOMPARE(QFile::exists(target), saved);
        if (saved) QCOMPARE(ReadFile(target).toStdString(), table);
        QCOMPARE(Text(ui->seIn), table);
        // The flag is cleared by a save that succeeded and by nothing else: after No the program
        // ends with the table still marked as modified, and after a failed save the edit can be
        // saved again.
        QCOMPARE(ui->seIn->Modified(), edit && !saved);
        QCOMPARE(desktop->messages.size(), file == "bad" ? 1 : 0);
    }

    void afterSaveExitAsksNothing() {
        EditKeepingValid();
        desktop->files << Path("t.txt");
        ui->commands.actSave->trigger();
        QVERIFY(!ui->commands.actSave->isEnabled());
        QCOMPARE(window->windowTitle(), "Vorlix - " + Path("t.txt"));
        // Calls the command's handler directly. The save above cleared the modified flag, so the
        // exit goes through without a question, unlike the edited rows of exit.
        window->actExitExecute();
        QVERIFY(desktop->questions.isEmpty());
        QCOMPARE(desktop->terminations, 1);
    }

    void loadAndSave_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("saved");
        const struct {
            const char* name;
            QByteArray bytes;
            // A line end at the end of the file shows as one more, empty line; an empty file shows
            // no line at all.
            QList<QByteArray> lines;
            // A file with one kind of line end gets the same kind back. One that mixes them is
            // written with CR LF throughout: "mixed" holds CR LF, LF and CR and comes out with
            // three CR LF. LF followed by CR counts as two ends of different kinds, so it comes
            // out as two CR LF.
            QByteArray saved;
        } files[] = {
            {"CR LF", "20;13.5;14\r\n30;13.4", {"20;13.5;14", "30;13.4"}, "20;13.5;14\r\n30;13.4"},
            {"CR LF with a final one", "20;13.5;14\r\n30;13.4\r\n", {"20;13.5;14", "30;13.4", ""},
             "20;13.5;14\r\n30;13.4\r\n"},
            {"LF with a final one", "20;13.5;14\n30;13.4\n", {"20;13.5;14", "30;13.4", ""}, "20;13.5;14\n30;13.4\n"},
            {"CR", "20;13.5;14\r30;13.4", {"20;13.5;14", "30;13.4"}, "20;13.5;14\r30;13.4"},
            {"mixed", "20;13.5;14\r\n30;13.4\n40;13.3\r", {"20;13.5;14", "30;13.4", "40;13.3", ""},
             "20;13.5;14\r\n30;13.4\r\n40;13.3\r\n"},
            {"LF CR is two line ends", "20;13.5;14\n\r30;13.4", {"20;13.5;14", "", "30;13.4"},
             "20;13.5;14\r\n\r\n30;13.4"},
            {"no line end", "20;13.5;14", {"20;13.5;14"}, "20;13.5;14"},
            {"empty", "", {}, ""},
            {"single bytes", QByteArray("\x00\xB0\xFF\t;\x7F", 6), {QByteArray("\x00\xB0\xFF\t;\x7F", 6)},
             QByteArray("\x00\xB0\xFF\t;\x7F", 6)},
        };
        for (bool drop : {false, true})
            for (const auto& f : files)
                QTest::addRow("%s %s", drop ? "drop" : "open", f.name) << drop << f.bytes << f.lines << f.saved;
    }
    void loadAndSave() {
        QFETCH(bool, drop);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, saved);
        const QString source = Path("in.txt");
        WriteFile(source, bytes);
        QSignalSpy changes(ui->seIn, &Editor::Changed);
        if (drop) {
            Drop(ui->seIn, {source});
        } else {
            desktop->files << source;
            ui->commands.actOpen->trigger();
        }
        // A load is no edit: the editor raises no Changed for it, and the output is brought up to
        // date all the same, as the comparison with ExpectedOutput below shows.
        QCOMPARE(changes.count(), 0);
        QList<QByteArray> shown;
        for (std::string_view line : ui->seIn->Lines()) shown << QByteArray(line.data(), qsizetype(line.size()));
        QCOMPARE(shown, lines);
        QCOMPARE(window->windowTitle(), "Vorlix - " + source);
        QVERIFY(!ui->seIn->Modified());
        QVERIFY(!ui->commands.actSave->isEnabled());
        QCOMPARE(Text(ui->seOut), ExpectedOutput(ui->seIn->Lines(), desktop->clock));
        QCOMPARE(ui->seIn->isUndoAvailable(), false);

        const QString target = Path("out.txt");
        // The old content is longer than each table above. A save that only wrote over its
        // beginning would leave a tail, and the comparison would fail.
        WriteFile(target, "an older, longer file that the save replaces whole");
        desktop->files << target;
        ui->commands.actSave->trigger();  // disabled: not modified
        // The disabled command must not have asked for a file, so the answer is still in the
        // queue. It then serves the direct call of the handler on the next line, which saves
        // although nothing is modified.
        QVERIFY(desktop->files.size() == 1);
        QVERIFY(window->actSaveExecute());
        QCOMPARE(ReadFile(target), saved);
        QCOMPARE(window->windowTitle(), "Vorlix - " + target);
    }

    // A header whose table was lost: Open recovers one, untitled and unsaved.
    void openHeader() {
        // The second point lies on the straight line between its neighbours: from 14.5 V at -30 to
        // 13.6 V at 20 is 0.018 V a degree, which makes 14.14 V at -10. The header cannot show
        // that it was a point, so the recovered table has three lines and yet gives the same
        // header.
        const std::vector<std::string_view> table = {"-30;14.500;16.200", "-10;14.140", "20;13.6", "50;13.4;13.800"};
        auto built = std::make_unique<vorlix::CorrectionTable>();
        // The header carries a date and time other than the desktop's. The output compared further
        // down has the desktop's, so it must have been computed anew and not copied from the file.
        const std::string header = vorlix::Recompute(*built, table, "01.01.70", "00:00:00").output;
        WriteFile(Path("usertcdata.H"), QByteArray::fromStdString(header));
        desktop->files << Path("usertcdata.H");
        ui->commands.actOpen->trigger();
        QVERIFY(desktop->messages.isEmpty());
        QCOMPARE(Text(ui->seIn), std::string("-30;14.500;16.200\r\n20;13.600\r\n50;13.400;13.800"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
        // The recovered table exists in no file yet, so it counts as modified and is untitled,
        // which keeps a save over the header from being proposed as the table's own file.
        QVERIFY(ui->seIn->Modified());
        QVERIFY(ui->commands.actSave->isEnabled());
        QCOMPARE(Text(ui->seOut), ExpectedOutput(table, desktop->clock));

        // One that no table gives leaves everything as it was and says why.
        std::string broken = header;
        // The 18 characters are the define with its two digits. The table runs from -30 to 50
        // degrees, hence 80; the 93 put in its place has the same length and shifts nothing else
        // in the file.
        broken.replace(broken.find("#define DATA_NO 80"), 18, "#define DATA_NO 93");
        WriteFile(Path("broken.h"), QByteArray::fromStdString(broken));
        desktop->files << Path("broken.h");
        // The recovered table is unsaved, so the next open asks about it first; No lets the open
        // go on to the broken header.
        desktop->answers << Answer::No;
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].kind, MessageKind::Error);
        QCOMPARE(desktop->messages[0].text,
                 "No table gives the header \"" + Path("broken.h") + "\": line 18: DATA_NO 93 is out of range (1 to 80).");
        QCOMPARE(Text(ui->seIn), std::string("-30;14.500;16.200\r\n20;13.600\r\n50;13.400;13.800"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));

        // Whatever its name, a header is a header, as a comparison reads it: by its first character.
        WriteFile(Path("usertcdata.txt"), QByteArray::fromStdString(header));
        desktop->files << Path("usertcdata.txt");
        desktop->answers << Answer::No;
        ui->commands.actOpen->trigger();
        // Still the one message from the broken header: this open added none.
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(Text(ui->seIn), std::string("-30;14.500;16.200\r\n20;13.600\r\n50;13.400;13.800"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));

        // Named at start, a header opens as Open opens it.
        TfrmMain other(*desktop);
        other.OpenAtStart(Path("usertcdata.H"));
        QCOMPARE(Text(WindowAccess(other).seIn), std::string("-30;14.500;16.200\r\n20;13.600\r\n50;13.400;13.800"));
        QCOMPARE(other.windowTitle(), QStringLiteral("Vorlix - untitled"));
        QVERIFY(WindowAccess(other).seIn->Modified());
    }

    // A table named on the command line opens exactly as F3 opens it: compared with a second
    // window whose open dialog chose the same file, in what either shows and then saves.
    void openAtStart_data() {
        QTest::addColumn<QByteArray>("bytes");  // "<none>": no such file, "<folder>": a folder
        QTest::addColumn<bool>("opens");
        QTest::newRow("CR line ends") << QByteArray("20;13.5;14\r30;13.4") << true;
        QTest::newRow("LF line ends, a final one") << QByteArray("20;13.5;14\n30;13.4\n") << true;
        QTest::newRow("a table in error") << QByteArray("20;13.5;14\nx") << true;
        QTest::newRow("no such file") << QByteArray("<none>") << false;
        QTest::newRow("a folder") << QByteArray("<folder>") << false;
    }
    // Both ways are reduced to a Seen record and the records compared, so the test needs no list
    // of what an open should do. The checks after that tie the result to the file, so that two
    // windows wrong in the same way do not pass.
    void openAtStart() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        const QString path = Path("table.dat");  // Open takes any name, as the command line does
        // The two words in angle brackets are not contents but tell what to put at the path: a
        // folder, or nothing.
        if (bytes == "<folder>")
            QVERIFY(QDir(dir->path()).mkdir("table.dat"));
        else if (bytes != "<none>")
            WriteFile(path, bytes);

        struct Seen {
            QString caption;
            std::string input, output;
            bool modified, save, exporting;
            QStringList boxes;
            QByteArray saved;
            // Compares all the fields, so one added later takes part without further code.
            bool operator==(const Seen&) const = default;
        };
        // The order counts: caption, texts, flags and boxes are read before the save, because a
        // save changes the title, the modified flag and the commands. What the save writes shows
        // whether the line ends of the file were remembered.
        const auto see = [&](TfrmMain& w, FakeDesktop& d, const QString& target) {
            Seen seen{w.windowTitle(), Text(WindowAccess(w).seIn), Text(WindowAccess(w).seOut), WindowAccess(w).seIn->Modified(),
                      WindowAccess(w).commands.actSave->isEnabled(), WindowAccess(w).commands.actExport->isEnabled(), {}, {}};
            for (const Message& box : d.messages) seen.boxes << box.caption + u'|' + box.text;
            d.files << target;
            if (w.actSaveExecute()) seen.saved = ReadFile(target);
            return seen;
        };

        window->OpenAtStart(path);
        const Seen started = see(*window, *desktop, Path("started.txt"));
        // The second window gets a desktop of its own, so that the boxes and dialogs of the two
        // are not mixed.
        FakeDesktop byHand;
        TfrmMain other(byHand);
        byHand.files << path;
        WindowAccess(other).commands.actOpen->trigger();
        const Seen opened = see(other, byHand, Path("opened.txt"));
        QVERIFY(started == opened);

        QCOMPARE(started.caption, opens ? "Vorlix - " + path : QStringLiteral("Vorlix - untitled"));
        // The input holds the file's bytes unchanged, its CR or LF line ends included. Where the
        // open fails, the sample table from start-up is left in place.
        QCOMPARE(started.input, opens ? std::string(bytes.constData(), std::size_t(bytes.size())) : SampleText());
        QCOMPARE(started.boxes.size(), opens ? 0 : 1);
        if (!opens) QVERIFY(started.boxes[0].startsWith("Vorlix|Cannot open file \"" + path + "\". "));
        // The open dialog then proposes that file, as after choosing it there.
        desktop->dialogs.clear();
        // Checked in the failing rows as well: the name is remembered even if the file could not
        // be opened. The saves done in `see` do not disturb it, as Open keeps its own last name.
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->dialogs.size(), 1);
        QCOMPARE(desktop->dialogs[0].fileName, path);
    }

    // The sample came from no file, so there are no line ends to keep and CR LF is used.
    void typedTableSavesCrLf() {
        desktop->files << Path("typed.txt");
        QVERIFY(window->actSaveExecute());
        QCOMPARE(ReadFile(Path("typed.txt")).toStdString(), SampleText());
    }

    void exportWritesOutputAsItStands() {
        // Ctrl+Home puts the caret before the first character, so the typed comment stands in
        // front of the whole header and its place in the file is known.
        QTest::keyClick(ui->seOut, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(ui->seOut, "/* mine */");
        desktop->files << Path("usertcdata.h");
        ui->commands.actExport->trigger();
        QCOMPARE(desktop->dialogs.size(), 1);
        QCOMPARE(desktop->dialogs[0].fileName, QStringLiteral("usertcdata"));
        QCOMPARE(desktop->dialogs[0].defaultSuffix, QStringLiteral("h"));
        QCOMPARE(desktop->dialogs[0].filters, QStringList{"C header files [*.h] (*.h)"});
        const QByteArray written = ReadFile(Path("usertcdata.h"));
        const QByteArray expected = ("/* mine */" + ExpectedOutput(SampleLines(), desktop->clock)).c_str();
        QCOMPARE(written, expected);
        QVERIFY(written.startsWith("/* mine *///_"));
        QVERIFY(written.contains("#endif /* _USERTCDATA_H_ */\r\n"));
        QVERIFY(!written.endsWith('\n') && !written.endsWith('\r'));
        // As many CR LF pairs as CRs, and no two CRs in a row: the line ends of the editor are not
        // translated a second time on their way to the file.
        QVERIFY(!written.contains("\r\r") && written.count("\r\n") == written.count('\r'));
        // After a successful export the command is off, which is why the handler is called
        // directly for the second dialog below; triggering the command would do nothing.
        QVERIFY(!ui->commands.actExport->isEnabled());
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
        // The dialog proposes the name last chosen in it.
        desktop->files << QString();
        window->actExportExecute();
        QCOMPARE(desktop->dialogs[1].fileName, Path("usertcdata.h"));
    }

    void drops_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("ontoOutput");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("asked");
        using A = QList<Answer>;
        QTest::newRow("table.txt") << QStringList{"table.txt"} << false << false << A{} << true << 0;
        QTest::newRow("table.csv") << QStringList{"table.csv"} << false << false << A{} << true << 0;
        QTest::newRow("TABLE.TXT") << QStringList{"TABLE.TXT"} << false << false << A{} << false << 0;
        QTest::newRow("table.Csv") << QStringList{"table.Csv"} << false << false << A{} << false << 0;
        QTest::newRow("table.txt.bak") << QStringList{"table.txt.bak"} << false << false << A{} << false << 0;
        QTest::newRow("only the first counts") << QStringList{"a.h", "b.txt"} << false << false << A{} << false << 0;
        QTest::newRow("later ones are ignored") << QStringList{"b.txt", "a.h"} << false << false << A{} << true << 0;
        QTest::newRow("onto seOut") << QStringList{"table.txt"} << true << false << A{} << true << 0;
        QTest::newRow("modified, Cancel") << QStringList{"table.txt"} << false << true << A{Answer::Cancel} << false
                                          << 1;
        QTest::newRow("modified, No") << QStringList{"table.txt"} << true << true << A{Answer::No} << true << 1;
        // The name is looked at before the question is asked: a file that would not be loaded
        // anyway must not trouble the user about his edit.
        QTest::newRow("modified, other extension") << QStringList{"TABLE.TXT"} << false << true << A{} << false << 0;
    }
    void drops() {
        QFETCH(QStringList, names);
        QFETCH(bool, ontoOutput);
        QFETCH(bool, edit);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, loaded);
        QFETCH(int, asked);
        QStringList paths;
        for (const QString& name : names) {
            paths << Path(name);
            // All the named files exist and hold a valid table, so a drop that loads nothing was
            // refused for its name and not for its content.
            WriteFile(paths.back(), "-10;14;15\n10;13.5;14.5");
        }
        if (edit) EditKeepingValid();
        const std::string before = Text(ui->seIn);
        desktop->answers = answers;
        Drop(ontoOutput ? ui->seOut : ui->seIn, paths);
        QCOMPARE(desktop->questions.size(), asked);
        QCOMPARE(Text(ui->seIn), loaded ? std::string("-10;14;15\n10;13.5;14.5") : before);
        QCOMPARE(window->windowTitle(), loaded ? "Vorlix - " + paths[0] : QStringLiteral("Vorlix - untitled"));
        // A load after the answer No leaves the modified flag set, so this follows from the edit
        // alone and not from whether the file was loaded.
        QCOMPARE(ui->seIn->Modified(), edit);
        QCOMPARE(ui->commands.actSave->isEnabled(), edit);  // the cycle after a load follows the flag
        QCOMPARE(Text(ui->seOut), ExpectedOutput(ui->seIn->Lines(), desktop->clock));
    }

    void openAsksFirst_data() {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("Cancel: no dialog, nothing changes") << QList<Answer>{Answer::Cancel} << 0 << false;
        QTest::newRow("No: loaded, still modified") << QList<Answer>{Answer::No} << 1 << true;
        QTest::newRow("Yes, save cancelled: no open") << QList<Answer>{Answer::Yes} << 1 << false;
    }
    // For Yes the one dialog that appears is the save dialog, and its cancel must stop the open as
    // well. For No it is the open dialog, and for Cancel there is none.
    void openAsksFirst() {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, dialogs);
        QFETCH(bool, loaded);
        WriteFile(Path("t.txt"), "0;13;14\n5;13;14");
        EditKeepingValid();
        const std::string before = Text(ui->seIn);
        desktop->answers = answers;
        // The answer goes to whichever dialog comes first: an empty name cancels the save after
        // Yes, the path serves the open after No. After Cancel it stays unused.
        desktop->files << (answers[0] == Answer::Yes ? QString() : Path("t.txt"));
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->dialogs.size(), dialogs);
        QCOMPARE(Text(ui->seIn), loaded ? std::string("0;13;14\n5;13;14") : before);
        // True for all three rows, the loaded one included.
        QVERIFY(ui->seIn->Modified());
        QVERIFY(ui->commands.actSave->isEnabled());
    }

    void fileErrors_data() {
        QTest::addColumn<int>("command");  // 0 open, 1 drop, 2 save, 3 export
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // %1 is the full path
        QTest::newRow("open a missing file") << 0 << "missing.txt"
                                             << "Cannot open file \"%1\". No such file or directory.";
        QTest::newRow("drop a missing file") << 1 << "missing.txt"
                                             << "Cannot open file \"%1\". No such file or directory.";
        QTest::newRow("open a folder") << 0 << "folder.txt" << "Cannot open file \"%1\". %2.";
        QTest::newRow("save into a missing folder") << 2 << "none/t.txt"
                                                    << "Cannot create file \"%1\". No such file or directory.";
        QTest::newRow("export into a missing folder") << 3 << "none/usertcdata.h"
                                                      << "Cannot create file \"%1\". No such file or directory.";
        QTest::newRow("save over a folder") << 2 << "folder.txt" << "Cannot create file \"%1\". %2.";
    }
    void fileErrors() {
        QFETCH(int, command);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Made for each row, so that "folder.txt" is there to be opened or saved over, while its
        // extension lets it pass for a table.
        QVERIFY(QDir(dir->path()).mkdir("folder.txt"));
        EditKeepingValid();
        const std::string input = Text(ui->seIn);
        const std::string output = Text(ui->seOut);
        const QString path = Path(name);
        desktop->files << path;
        desktop->answers << Answer::No;  // open and drop ask about the edit first
        switch (command) {
        case 0: ui->commands.actOpen->trigger(); break;
        case 1: Drop(ui->seIn, {path}); break;
        case 2: ui->commands.actSave->trigger(); break;
        case 3: ui->commands.actExport->trigger(); break;
        }
        QCOMPARE(desktop->messages.size(), 1);
        const Message& box = desktop->messages[0];
        QCOMPARE(box.kind, MessageKind::Error);
        QCOMPARE(box.caption, QStringLiteral("Vorlix"));
        // Where the message has a %2, the system's own words follow, and these may vary. Only the
        // part in front of it is compared, with the path put in for %1.
        const QString prefix = message.left(message.indexOf("%2")).arg(path);
        if (message.contains("%2"))
            QVERIFY2(box.text.startsWith(prefix) && box.text.size() > prefix.size() + 1 && box.text.endsWith('.'),
                     qPrintable(box.text));
        else
            QCOMPARE(box.text, message.arg(path));
        // The full stop is added by the window, so a reason that already ends with one must not
        // give two.
        QVERIFY(!box.text.endsWith(".."));
        // A failed command changes nothing: both texts, the flag, the commands and the title are
        // as before, even though the question about the edit was answered with No.
        QCOMPARE(Text(ui->seIn), input);
        QCOMPARE(Text(ui->seOut), output);
        QVERIFY(ui->seIn->Modified());
        QVERIFY(ui->commands.actSave->isEnabled());
        QVERIFY(ui->commands.actExport->isEnabled());
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
    }

    void failedWriteKeepsOldFile_data() {
        QTest::addColumn<bool>("exporting");
        QTest::newRow("save") << false;
        QTest::newRow("export") << true;
    }
    void failedWriteKeepsOldFile() {
        QFETCH(bool, exporting);
        EditKeepingValid();
        const QString path = Path("old.txt");
        WriteFile(path, "the old file");
        desktop->files << path;
        {
            // Eight bytes are fewer than either the table or the header needs, so the write breaks
            // off in the middle. The block ends before the checks, which lifts the limit again for
            // whatever they write.
            FileSizeLimit limit(8);
            if (exporting)
                window->actExportExecute();
            else
                window->actSaveExecute();
        }
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text, QStringLiteral("Stream write error\n\"%1\": %2.").arg(path, qt_error_string(EFBIG)));
        // The old file is whole and stands alone in the folder: a write that fails must neither
        // touch the target nor leave a half-written file beside it.
        QCOMPARE(ReadFile(path), QByteArray("the old file"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"old.txt"});
        QVERIFY(ui->seIn->Modified());
        QVERIFY(ui->commands.actSave->isEnabled());
        QVERIFY(ui->commands.actExport->isEnabled());
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
    }

    // The window's given place and outer size (733 x 514 with a frame), on screens of scale 1, 1.5
    // and 2 in their pixels of scale 1: kept where they fit, else moved, and shrunk where even
    // the size does not fit.
    void windowFitsTheScreen_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect given(291, 214, 733, 514);
        QTest::newRow("1920x1080 at scale 1: as given") << QRect(0, 0, 1920, 1040) << given;
        // The given bottom edge is 214 + 514 = 728, beyond the 693 available, so the top moves to
        // 693 - 514 = 179. The width fits and x stays.
        QTest::newRow("1920x1080 at 1.5: up") << QRect(0, 0, 1280, 693) << QRect(291, 179, 733, 514);
        // Both edges pass the area: 960 - 733 = 227 and 520 - 514 = 6.
        QTest::newRow("1920x1080 at 2: left and up") << QRect(0, 0, 960, 520) << QRect(227, 6, 733, 514);
        QTest::newRow("1366x768 at scale 1, a panel at the bottom") << QRect(0, 0, 1366, 728) << given;
        QTest::newRow("1366x768 with a panel on top") << QRect(0, 32, 1366, 736) << QRect(291, 214, 733, 514);
        // The right edge is brought in by moving, 911 - 733 = 178. The height of 514 exceeds 485,
        // so it is cut to 485 and the top goes to 0.
        QTest::newRow("1366x768 at 1.5: up") << QRect(0, 0, 911, 485) << QRect(178, 0, 733, 485);
        QTest::newRow("1366x768 at 2: shrunk to the area") << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384);
        // The area begins at x 1920, so a place left of it moves to its left edge and not to 0.
        QTest::newRow("a second screen to the right") << QRect(1920, 0, 1280, 1024) << QRect(1920, 214, 733, 514);
    }
    void windowFitsTheScreen() {
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(FitInto(QRect(291, 214, 733, 514), area), fitted);
        QVERIFY(area.contains(fitted));
    }

    // The window's own area fitted with a window manager's frame in the screen's device pixels
    // (openbox's: 1 pixel at the sides, 22 above, 5 below; none without a window manager), on
    // screens scaled 1, 1.5 and 2, as an X server tells them before the window shows: the given
    // place and size where the frame fits; else moved, and shrunk where even the size does not
    // fit, so that Qt's rounding of each logical coordinate to device pixels never takes the
    // frame past the area's edge.
    void clientFitsWithItsFrame_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");  // logical
        QTest::addColumn<QRect>("area");    // device pixels
        QTest::addColumn<QRect>("fitted");  // logical
        const QMargins openbox(1, 22, 1, 5);
        // The three start from the same outer place, 291,214, and about the same outer height of
        // 500, with the frame taken off at each scale. At 1 the frame's 22 + 5 leaves 473; at 1.5
        // those 27 device pixels are 18 logical ones and leave 482; at 2 they are 13.5 and leave
        // 486.
        const QRect at1(292, 236, 725, 473), at15(292, 229, 725, 482), at2(292, 225, 725, 486);
        QTest::newRow("1920x1080 at 1: as given") << 1.0 << openbox << at1 << QRect(0, 0, 1920, 1080) << at1;
        QTest::newRow("1920x1080 at 1.5: as given") << 1.5 << openbox << at15 << QRect(0, 0, 1920, 1080) << at15;
        // In device pixels the client is 1450 x 972. With 1 pixel of frame at the right, 2x may be
        // 469 at most, so x is 234; with 5 below, 2y may be 103 at most, so y is 51.
        QTest::newRow("1920x1080 at 2: left and up")
            << 2.0 << openbox << at2 << QRect(0, 0, 1920, 1080) << QRect(234, 51, 725, 486);
        QTest::newRow("1366x768 at 1, a panel on top") << 1.0 << openbox << at1 << QRect(0, 32, 1366, 736) << at1;
        // 725 x 1.5 rounds to 1088, so the left edge may stand at device column 277 at most: 184
        // gives 276, while 185 would round to 278. The height is 723, and 26 gives row 39 where 40
        // is the limit.
        QTest::newRow("1366x768 at 1.5: left and up")
            << 1.5 << openbox << at15 << QRect(0, 0, 1366, 768) << QRect(184, 26, 725, 482);
        // The frame's odd left side leaves an even device column free at the left edge.
        QTest::newRow("1366x768 at 2: shrunk") << 2.0 << openbox << at2 << QRect(0, 0, 1366, 768)
                                               << QRect(1, 11, 681, 370);
        // 681 logical pixels would fit (1022 device pixels), but not at any place that rounds
        // the frame's left edge inside.
        QTest::newRow("1024x768 at 1.5: shrunk a pixel more")
            << 1.5 << openbox << at15 << QRect(0, 0, 1024, 768) << QRect(2, 26, 680, 482);
        // 682 logical pixels are 1023 device pixels, the widest that 1024 holds. The height of 750
        // leaves 18 device rows, which are 12 logical ones.
        QTest::newRow("1024x768 at 1.5 without a frame")
            << 1.5 << QMargins() << QRect(291, 214, 725, 500) << QRect(0, 0, 1024, 768) << QRect(0, 12, 682, 500);
        // The frame's left side must not lie before column 48, so the client starts at 49 or
        // later: 32 gives 48, too few, and 33 rounds to 50.
        QTest::newRow("a panel at the left, at 1.5")
            << 1.5 << openbox << QRect(10, 229, 725, 482) << QRect(48, 0, 1872, 1080) << QRect(33, 229, 725, 482);
        // Shrunk both ways: the client begins at device 2,22 to clear the frame, and 318 x 226
        // logical pixels end, frame included, at 639 and 479 of 640 and 480.
        QTest::newRow("640x480 at 2") << 2.0 << openbox << at2 << QRect(0, 0, 640, 480) << QRect(1, 11, 318, 226);
    }
    void clientFitsWithItsFrame() {
        QFETCH(qreal, ratio);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(FitClientInto(client, frame, area, ratio), fitted);
        // As Qt places it: each coordinate to its nearest device pixel.
        const auto device = [ratio](int logical) { return qRound(logical * ratio); };
        const QRect outer = QRect(device(fitted.x()), device(fitted.y()), device(fitted.width()), device(fitted.height()))
                                .marginsAdded(frame);
        // A check apart from the table of expected values: it holds the frame against the area in
        // device pixels, so a row written down wrongly cannot vouch for a window that sticks out.
        QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y())
                                                       .arg(outer.width()).arg(outer.height())));
    }

    // The shown window lies in its screen's available area (the test's screen, 800 x 600, is
    // narrower than the given place and width).
    void shownWindowLiesOnTheScreen() {
        FakeDesktop desktop;
        TfrmMain shown(desktop);
        shown.show();
        // The frame is known only once the window is on the screen, and frameGeometry() below
        // includes it.
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        const QRect area = shown.screen()->availableGeometry();
        QVERIFY2(area.contains(shown.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.frameGeometry().x()).arg(shown.frameGeometry().y())
                                .arg(shown.frameGeometry().width()).arg(shown.frameGeometry().height())));
        QCOMPARE(shown.width(), 725);  // moved, not shrunk: the screen is wide enough
    }

    void help() {
        ui->commands.actHelp->trigger();
        QCOMPARE(desktop->messages.size(), 1);
        const Message& box = desktop->messages[0];
        QCOMPARE(box.kind, MessageKind::Plain);
        QCOMPARE(box.caption, QStringLiteral("Vorlix"));
        const QStringList lines = box.text.split(u'\n');
        // The text itself stands in golden/window_texts.txt (test_texts.cpp): the 23 lines of the
        // rules, one for New from rule, one for each diagram command, led by its key, and one for
        // comparing; then the keys the window reads itself: the focus round, the focused diagram's
        // marker keys, the menus at the caret.
        QCOMPARE(lines.size(), 31);
        const QAction* added[] = {ui->commands.actSaveDiagram, ui->commands.actCopyDiagram, ui->commands.actPrintDiagram};
        // Index 24 follows from the count: the rules take 0 to 22, New from rule 23, and the three
        // diagram commands 24 to 26. A line added before them shifts this index.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines[24 + i].startsWith(added[i]->shortcut().toString() + u':'), qPrintable(lines[24 + i]));
        for (const char* keys : {"Ctrl+Tab, Ctrl+Shift+Tab:", "Left, Right, Home, End in the focused diagram",
                                 "Menu, Shift+F10:"})
            QVERIFY2(box.text.contains(QLatin1String(keys)), keys);
        QVERIFY(!box.text.endsWith(u'\n'));
    }

    void heightRule_data() {
        QTest::addColumn<int>("ratio");  // 0: the ratio of the first valid paint
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("height");
        // The diagram's height is the window's outer height divided by the ratio: 500 / 4 = 125,
        // for which the minimum of 200 stands in.
        QTest::newRow("start: 125 is below the minimum") << 4 << 500 << 200;
        QTest::newRow("after the first paint, 1000") << 0 << 1000 << 400;
        // Halves go to the even neighbour: 400.5 becomes 400 and, in the next row, 401.5 becomes
        // 402. Plain rounding up would give 401 in this one.
        QTest::newRow("ratio 2, 801: 400.5 to even") << 2 << 801 << 400;
        QTest::newRow("ratio 2, 803: 401.5 to even") << 2 << 803 << 402;
        QTest::newRow("ratio 4, 1000") << 4 << 1000 << 250;
    }
    void heightRule() {
        QFETCH(int, ratio);
        QFETCH(int, outer);
        QFETCH(int, height);
        Show();
        QCOMPARE(window->OuterHeight(), 500);
        QTRY_COMPARE(ui->pbDiagram->height(), 200);
        QCOMPARE(ui->pbDiagram->width(), 725);
        ui->pbDiagram->repaint();
        // The first valid paint takes the ratio from what it finds: 500 outer height over 200 of
        // diagram is 2.5. The row with ratio 0 keeps it, and 1000 / 2.5 gives 400.
        QCOMPARE(ui->HeightRatio, vorlix::Extended(5) / 2);
        QCOMPARE(ui->view.ScaleX, vorlix::Extended(8));
        QCOMPARE(ui->seIn->width(), 225);
        QCOMPARE(ui->Splitter2->handleWidth(), 3);
        // Set after the repaint, which would otherwise replace it with the 2.5 of the first paint.
        if (ratio != 0) ui->HeightRatio = ratio;
        // resize() takes the height without what OuterHeight() counts on top, so that surplus is
        // subtracted to arrive at the outer height wanted.
        window->resize(window->width(), outer - (window->OuterHeight() - window->height()));
        QTRY_COMPARE(window->OuterHeight(), outer);
        QCOMPARE(ui->pbDiagram->height(), height);
    }

    void splitterDragLostWhileInError() {
        Show();
        QTRY_COMPARE(ui->pbDiagram->height(), 200);
        ui->pbDiagram->repaint();  // ratio 2.5
        ui->seIn->ReplaceText("x");
        window->seInChange();
        const int total = ui->Splitter2->height() - ui->Splitter2->handleWidth();
        // The sizes have to share out the splitter's height without its handle; otherwise the
        // splitter would scale them and the diagram would not get exactly 300.
        ui->Splitter2->setSizes({300, total - 300});
        QTRY_COMPARE(ui->pbDiagram->height(), 300);
        ui->pbDiagram->repaint();
        window->resize(window->width(), window->height() + 500);
        QTRY_COMPARE(window->OuterHeight(), 1000);
        // 1000 / 2.5 = 400: the ratio is still the one from before the drag, since paints of a
        // table in error do not take a new one. Had the drag counted, 500 / 300 would have led to
        // 600.
        QCOMPARE(ui->pbDiagram->height(), 400);
    }

    void errorPaintKeepsRatio() {
        Show();
        ui->pbDiagram->repaint();
        ui->seIn->ReplaceText("x");
        window->seInChange();
        // A value that a valid paint would not give here, where 500 / 200 is 2.5. If the paint in
        // error set the ratio, the 3 would be gone.
        ui->HeightRatio = 3;
        ui->pbDiagram->repaint();
        QCOMPARE(ui->HeightRatio, vorlix::Extended(3));
    }

    void statusLine_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("marked");     // the input line marked in the margin, 0: none
        QTest::addColumn<QString>("starts");  // how the status line begins
        QTest::addColumn<int>("more");       // the "(+N more)" count, -1: none
        QTest::newRow("valid: nothing") << QByteArray("20;13.5;14\n30;13.4;13.9") << 0 << "" << -1;
        QTest::newRow("line 3 not rising") << QByteArray("20;13.5;14\n30;13.4\n25;13.45") << 3
                                           << "line 3: temperature not greater than the previous point" << -1;
        // The words are about the marked line, whichever line the report names.
        QTest::newRow("reported as 1, failing at 3") << QByteArray("20;13.5;14\n\nabc") << 3 << "line 3: " << -1;
        // From -40 to 41 is 81 degrees, one more than a table may span. Two lines are at fault
        // together, and the later one gets the mark.
        QTest::newRow("span too wide: its later line marked") << QByteArray("-40;14\n41;13") << 2 << "lines 1 and 2: " << -1;
        // Two warnings on a valid table: the first is shown, the other is counted as one more, and
        // no line is marked.
        QTest::newRow("steep: two warnings") << QByteArray("20;13.5;14\n21;15;16") << 0 << "switch-on" << 1;
        // 50 differences out of range at 1..50 degrees: one line for their run.
        QTest::newRow("a column from 0 V: its run of degrees on one line")
            << QByteArray("0;14.1\n20;14.000\n25;13.600\n50;13.400;13.800") << 0 << "the first point gives no switch-off" << 1;
    }
    void statusLine() {
        QFETCH(QByteArray, table);
        QFETCH(int, marked);
        QFETCH(QString, starts);
        QFETCH(int, more);
        ui->seIn->ReplaceText(table.toStdString());
        window->seInChange();
        const QString text = ui->lblStatus->text();
        // An empty `starts` needs its own branch, because startsWith with an empty text is true
        // for anything and would let a stray message through.
        QVERIFY2(starts.isEmpty() ? text.isEmpty() : text.startsWith(starts), qPrintable(text));
        if (more >= 0) {
            QVERIFY2(text.endsWith(QStringLiteral(" (+%1 more)").arg(more)), qPrintable(text));
            // The tool tip lists all the messages, one a line, including the one that the status
            // line shows; hence the count plus one.
            QCOMPARE(ui->lblStatus->toolTip().split(u'\n').size(), more + 1);
        }
        for (int line = 1; line <= ui->seIn->lines(); ++line)
            QCOMPARE((ui->seIn->markersAtLine(line - 1) & 1) != 0, line == marked);
        // The rows without a "more" count but with a text are the errors, and their output must be
        // the report. Warnings leave the table valid.
        if (more < 0 && !starts.isEmpty()) QVERIFY(Text(ui->seOut).starts_with("[Error] in line: ("));
    }

    void statusLineDegreeSign() {
        ui->seIn->ReplaceText("20;13.5;14\n21;15;16");
        window->seInChange();
        // The literal is cut in two because a hexadecimal escape takes in all the hex digits that
        // follow: written together, the C would become part of the number.
        QVERIFY2(ui->lblStatus->text().contains(QString::fromLatin1("21 \xB0" "C")),
                 qPrintable(ui->lblStatus->text()));
    }

    // A comma locale set after start-up, for the C library and for Qt: the table is still read
    // with '.', and the header and the status line still write plain digits.
    void numbersIgnoreTheLocale() {
        // Copied at once into a string, as the pointer that setlocale returns may not be used
        // after the next call of it.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale is not installed");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Read while the locale is set and compared below: it proves that the comma was really in
        // force, without which the test would show nothing.
        const std::string point = std::localeconv()->decimal_point;
        ui->seIn->ReplaceText("20;13.6\n25;13.5\n30;13,6");
        window->seInChange();
        const std::string rejected = Text(ui->seOut);
        ui->seIn->ReplaceText("20;13.6\n21;15;16");
        window->seInChange();
        const std::string header = Text(ui->seOut);
        const QString status = ui->lblStatus->text();
        // Both locales are put back before the first comparison. A failing QCOMPARE leaves the
        // method at once, and the comma would then stay in force for the tests that follow.
        std::setlocale(LC_ALL, saved.c_str());
        QLocale::setDefault(QLocale::c());

        QCOMPARE(point, std::string(","));
        // The comma in "30;13,6" is no decimal point, even under a locale where it is one, so the
        // third line is rejected.
        QCOMPARE(rejected, std::string("[Error] in line: (3)"));
        // 13.6 V is written as 13600 mV. The next point's 15 V is 15000 mV, and the difference of
        // 1400 appears in the header and in the status line without any grouping sign.
        QVERIFY(header.find("#define VBASE_ON 13600U") != std::string::npos);
        QVERIFY(header.find("  1400   //  21.. 30") != std::string::npos);  // the difference to 15000 mV
        QVERIFY2(status.startsWith(QStringLiteral("switch-on difference at 21 ")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral(" is 1400, ")), qPrintable(status));
    }
};

// Makes the application object that widgets need and runs the slots. The moc output is included
// behind it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(WindowTest)
#include "test_window.moc"
