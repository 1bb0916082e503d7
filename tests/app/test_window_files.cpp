// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window against the files real machines have: tables it refuses to load, text that is
// not single-byte, save and export targets whose kind, mode and group must stay, full disks,
// closed folders, pasted text beyond a table's bound, and signals with unsaved edits.
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/signal_watch.h"
#include "app/window_files.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fault_files.h"

namespace {

// POSIX calls and the fault helpers take raw bytes, so the name goes through Qt's own encoding for
// file names.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

QByteArray Bytes(const QString& path) { return QByteArray::fromStdString(faults::ReadBytes(Local(path))); }

// QVERIFY leaves only this helper when it fails: the failure is recorded, but the calling test
// runs on.
void Put(const QString& path, const QByteArray& bytes) { QVERIFY(faults::WriteBytes(Local(path), bytes.toStdString())); }

// These 13 bytes are what a failed save must leave behind; they are also more than the 8-byte
// limit set in saveBeyondAFileSizeLimit.
const QByteArray kOld = "the old file\n";

// The window's words for EACCES, as Qt's file classes give them.
QString Denied() { return qt_error_string(EACCES); }

// Plays a whole drag by hand, enter first and then the drop, on the viewport, where a scroll area
// receives them. sendEvent returns only when the event is handled, so the caller can check the
// result at once, and the mime data on the stack outlives both events.
void Drop(Editor* editor, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
}

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, which is built on a reference to it, so that it is also
    // destroyed after the window.
    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<QTemporaryDir> dir;

    QString Path(const QString& name) const { return dir->filePath(name); }
    // One typed space makes the table count as edited. Tests call it after loading, since a load
    // would take the edit away.
    void Edit() {
        window->seIn->setCursorPosition(0, 0);
        QTest::keyClick(window->seIn, Qt::Key_Space);
        QVERIFY(window->seIn->Modified());
    }
    // Makes one of the awkward files; yields why it cannot be made here, or "".
    QString Make(const QString& kind, const QString& path) {
        const std::string name = Local(path);
        // An empty reason from the helper becomes an empty QString, which the caller reads as
        // success.
        if (kind == "fifo") return QString::fromStdString(faults::MakeFifo(name));
        if (kind == "folder") return QDir().mkdir(path) ? QString() : QStringLiteral("mkdir failed");
        // On Linux, device 1, 5 is the zero device: reading it never reaches an end. Where such a
        // node may not be made, the reason returned here skips the row.
        if (kind == "device") return QString::fromStdString(faults::MakeDevice(name, 1, 5));
        if (kind == "link to a device") {
            // The device lies beside the link under another name, so the path under test is a
            // symlink whose own name looks like any table's.
            const std::string why = faults::MakeDevice(Local(Path("zero")), 1, 5);
            if (!why.empty()) return QString::fromStdString(why);
            return QFile::link(Path("zero"), path) ? QString() : QStringLiteral("symlink failed");
        }
        if (kind == "over the bound") {
            // One byte past 1024 KB. The message rounds up: 1048577 / 1024 is just over 1024,
            // hence the "1025 KB" expected in loadRefusals_data.
            Put(path, QByteArray(1024 * 1024 + 1, ' '));
            return {};
        }
        return QStringLiteral("unknown kind");
    }

private slots:
    void init() {
        desktop = std::make_unique<FakeDesktop>();
        desktop->unanswered = Answer::No;  // an unsaved table is let go without saving
        window = std::make_unique<TfrmMain>(*desktop);
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The hex digits stand for owner, user, group and others. A temporary folder starts closed
        // to everyone but its owner; with read and search for others, user nobody can reach the
        // files in readOnlyFolder.
        QFile::setPermissions(dir->path(), QFileDevice::Permissions(0x7755));
    }
    void cleanup() {
        // A mounted folder cannot be removed, so this comes before the temporary folder goes. It
        // runs after every test, whether or not one was mounted.
        faults::Unmount(Local(Path("small")));
        // The window goes before the desktop it refers to.
        window.reset();
        desktop.reset();
        // Removing the temporary folder means deleting entries inside these two, which needs write
        // permission on them; readOnlyFolder leaves "closed" at 0555. Where a folder does not
        // exist the call just fails, and nothing depends on it.
        for (const QString& sub : {QStringLiteral("closed"), QStringLiteral("small")})
            QFile::setPermissions(Path(sub), QFileDevice::Permissions(0x7777));
        dir.reset();
    }

    // ---- loading

    void loadRefusals_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        // Both ways in must refuse the same five kinds with the same words, which makes ten rows.
        for (const bool drop : {false, true}) {
            const char* how = drop ? "drop" : "open";
            QTest::addRow("%s a FIFO", how) << drop << "fifo" << "It is not a regular file.";
            QTest::addRow("%s a folder", how) << drop << "folder" << "It is not a regular file.";
            QTest::addRow("%s a device", how) << drop << "device" << "It is not a regular file.";
            QTest::addRow("%s a .txt linked to an endless device", how) << drop << "link to a device"
                                                                        << "It is not a regular file.";
            QTest::addRow("%s a file over the bound", how) << drop << "over the bound"
                                                           << "It is 1025 KB; a table is at most a few KB.";
        }
    }
    void loadRefusals() {
        QFETCH(bool, drop);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const QString path = Path("table.txt");
        if (const QString why = Make(kind, path); !why.isEmpty()) QSKIP(qPrintable(why));
        // The edit comes first so that there is something to lose: a refused load must leave the
        // text, the header and the modified flag as they were.
        Edit();
        const std::string before(window->seIn->Text());
        const std::string header(window->seOut->Text());
        QElapsedTimer clock;
        clock.start();
        if (drop) {
            Drop(window->seIn, path);
        } else {
            // The path has to be waiting before the trigger, which runs the whole command before
            // it returns.
            desktop->files << path;
            window->actOpen->trigger();
        }
        QVERIFY2(clock.elapsed() < 5000, "refused at once, not after reading on");
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].kind, MessageKind::Error);
        QCOMPARE(desktop->messages[0].text, QStringLiteral("Cannot open file \"%1\". ").arg(path) + cause);
        QCOMPARE(std::string(window->seIn->Text()), before);
        QCOMPARE(std::string(window->seOut->Text()), header);
        QVERIFY(window->seIn->Modified());
        // The refused file must not lend its name to the table either.
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
    }

    void textForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("status");
        const QString plain = QStringLiteral(": save it as plain ANSI/ASCII text");
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF-30;14.5;16.2\r\n50;13.4;13.8\r\n")
                                               << "the file starts with a UTF-8 byte-order mark" + plain;
        QTest::newRow("UTF-16 with a mark") << QByteArray("\xFF\xFE-\0" "3\0" "0\0;\0" "1\0\r\0\n\0", 18)
                                            << "the file is UTF-16 text" + plain;
        // The length is given because the text begins with a zero byte, where a plain C string
        // would end: five characters of two bytes each make 10. The literal is split so that \0
        // and a following digit are not read as one octal escape.
        QTest::newRow("UTF-16 big-endian without one") << QByteArray("\0-\0" "3\0" "0\0\n\0" "5", 10)
                                                       << "the file is UTF-16 text" + plain;
    }
    void textForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, status);
        Put(Path("t.txt"), bytes);
        desktop->files << Path("t.txt");
        window->actOpen->trigger();
        // Unlike the files in loadRefusals, these are loaded: no box appears, the status line
        // names the cause, and the output holds the error instead of a header.
        QCOMPARE(desktop->messages.size(), 0);
        QCOMPARE(window->lblStatus->text(), status);
        QCOMPARE(QByteArray::fromStdString(std::string(window->seOut->Text())), QByteArray("[Error] in line: (1)"));
        // The bytes stay as loaded: saved again, the file is the same.
        desktop->files << Path("again.txt");
        QVERIFY(window->actSaveExecute());
        QCOMPARE(Bytes(Path("again.txt")), bytes);
    }

    // Pasting more than a table's bound is refused with a box; a table-sized paste goes in.
    void pasteBeyondTheBound() {
        const std::string before(window->seIn->Text());
        // The clipboard alone is exactly 1024 KB. The text already in the table carries the sum
        // past that, so the bound is tested on the table that would result, not on the pasted
        // part.
        QGuiApplication::clipboard()->setText(QString(1024 * 1024, u'1'));
        window->seIn->setCursorPosition(0, 0);
        QTest::keyClick(window->seIn, Qt::Key_V, Qt::ControlModifier);
        // The box may come only after the key event has returned, so the check lets the event loop
        // run until it is there.
        QTRY_COMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text,
                 QStringLiteral("The text is not inserted: the table would be 1025 KB; a table is at most a few KB."));
        QCOMPARE(std::string(window->seIn->Text()), before);
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(window->seIn, Qt::Key_V, Qt::ControlModifier);
        // The refused paste has not moved the caret from the start, so the "7" lands in front of
        // the old text.
        QCOMPARE(std::string(window->seIn->Text()), "7" + before);
        // Gives a late box the chance to appear before the count is checked; the one message is
        // still that of the first paste.
        QCoreApplication::processEvents();
        QCOMPARE(desktop->messages.size(), 1);
    }

    // ---- saving and exporting

    void targets_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("target");
        for (const bool exporting : {false, true}) {
            const char* how = exporting ? "export" : "save";
            // targets() picks its setup and its checks by looking for "mode", "group", "link" and
            // the octal digits in these names, so a renamed row can change what is tested.
            for (const char* target : {"link", "dangling link", "null device", "mode 0600", "mode 0640 and a group",
                                       "mode 0444", "250-byte name", "hard link", "full file system"})
                QTest::addRow("%s: %s", how, target) << exporting << QString::fromLatin1(target);
        }
    }
    void targets() {
        QFETCH(bool, exporting);
        QFETCH(QString, target);
        Edit();
        QString path = Path("out.txt");
        // Differs from path only for the symlinks, where the bytes must arrive in the file the
        // link points to.
        QString data = path;  // where the bytes should end up
        bool fails = false;
        // Stays 0 unless a spare group is found, and 0 then means that no group is checked at the
        // end.
        gid_t group = 0;
        if (target == "link" || target == "dangling link") {
            data = Path("real.txt");
            if (target == "link") Put(data, kOld);
            // The link's target is relative, so it is resolved from the link's own folder. For the
            // dangling link real.txt does not exist yet and the save has to create it there.
            QVERIFY(QFile::link("real.txt", path));
        } else if (target == "null device") {
            if (const std::string why = faults::MakeDevice(Local(path), 1, 3); !why.empty()) QSKIP(why.c_str());
        } else if (target.startsWith("mode")) {
            Put(path, kOld);
            if (target.contains("group")) {
                if (const std::string why = faults::SpareGroup(group); !why.empty()) QSKIP(why.c_str());
                // An owner of -1 leaves the owner alone and changes only the group.
                QCOMPARE(::chown(Local(path).c_str(), uid_t(-1), group), 0);
            }
            const unsigned mode = target.contains("0600") ? 0600 : target.contains("0640") ? 0640 : 0444;
            // Set after the file has its contents, because mode 0444 would keep an ordinary user
            // from writing them.
            QCOMPARE(::chmod(Local(path).c_str(), mode), 0);
            // The refusal is expected whoever runs the test, root included, although the system
            // would let root write a read-only file.
            fails = mode == 0444;
        } else if (target == "250-byte name") {
            // 246 letters and ".txt" make 250 bytes, close to the usual limit of 255 for one name.
            // A temporary name made by adding more than five bytes to it would not fit.
            path = data = Path(QString(246, u'n') + ".txt");
        } else if (target == "hard link") {
            Put(path, kOld);
            // Both names share one file now. The twin must still hold the old text afterwards,
            // which holds only if the save puts a new file under the name instead of writing into
            // the shared one.
            QCOMPARE(::link(Local(path).c_str(), Local(Path("twin.txt")).c_str()), 0);
        } else if (target == "full file system") {
            QVERIFY(QDir().mkdir(Path("small")));
            if (const std::string why = faults::MountSmallTmpfs(Local(Path("small"))); !why.empty()) QSKIP(why.c_str());
            path = data = Path("small/out.txt");
            // The old file has to be there before the space is used up.
            Put(path, kOld);
            faults::FillUp(Local(Path("small")));
            fails = true;
        }
        // Taken before the save, which might change it. Only the "mode" rows use the value, so it
        // does not matter that some targets do not exist yet.
        const unsigned oldMode = faults::Mode(Local(path));
        const QByteArray expected = QByteArray::fromStdString(std::string(exporting ? window->seOut->Text()
                                                                                    : window->seIn->Text()));
        desktop->files << path;
        if (exporting)
            window->actExportExecute();
        else
            window->actSaveExecute();
        if (fails) {
            QCOMPARE(desktop->messages.size(), 1);
            QCOMPARE(desktop->messages[0].text, target == "mode 0444"
                                                    ? QStringLiteral("Cannot create file \"%1\". %2.").arg(path, Denied())
                                                    : QStringLiteral("Stream write error."));
            // A failed save must cost neither the file on disk nor the unsaved state of the table.
            QCOMPARE(Bytes(path), kOld);
            QVERIFY(window->seIn->Modified());
        } else {
            QCOMPARE(desktop->messages.size(), 0);
            if (target == "null device") {
                // What is written to the null device cannot be read back; the check is that the
                // save has not put a regular file in its place.
                QVERIFY(faults::IsCharDevice(Local(path)));
            } else {
                QCOMPARE(Bytes(data), expected);
            }
        }
        if (target.contains("link") && target != "hard link") QVERIFY(faults::IsLink(Local(path)));
        if (target.startsWith("mode")) QCOMPARE(faults::Mode(Local(path)), oldMode);
        if (group != 0) QCOMPARE(faults::Group(Local(path)), group);
        if (target == "hard link") QCOMPARE(Bytes(Path("twin.txt")), kOld);
        const QFileInfo folder(path);
        // No temporary file may remain, after a failure as after a success. Their names start with
        // a dot, so they are listed only with QDir::Hidden.
        QCOMPARE(QDir(folder.path()).entryList({".vorlix-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A file that may be written in a folder that may not: written in place. Root may write any
    // folder, so the save runs as user nobody then.
    void readOnlyFolder() {
        QVERIFY(QDir().mkdir(Path("closed")));
        Put(Path("closed/open.txt"), kOld);
        Put(Path("closed/shut.txt"), kOld);
        QCOMPARE(::chmod(Local(Path("closed/open.txt")).c_str(), 0666), 0);
        QCOMPARE(::chmod(Local(Path("closed/shut.txt")).c_str(), 0444), 0);
        // The folder is closed last, since no file could be added to it by an ordinary user
        // afterwards.
        QCOMPARE(::chmod(Local(Path("closed")).c_str(), 0555), 0);
        const QString open = Path("closed/open.txt"), shut = Path("closed/shut.txt");
        // The checks report by number, because QVERIFY returns without a value and cannot stand in
        // a function that yields an int: 1 means the writable file was refused, 2 that the
        // read-only one did not give the expected error.
        const int status = faults::AsNobody([&] {
            if (!WriteWindowFile(open, "the new text").isEmpty()) return 1;
            // WriteWindowFile gives the error without a closing full stop; the box checked in
            // targets() has one.
            if (WriteWindowFile(shut, "the new text") != QStringLiteral("Cannot create file \"%1\". %2").arg(shut, Denied()))
                return 2;
            return 0;
        });
        if (status == faults::kCannotBecomeNobody) QSKIP("cannot become user nobody here");
        QCOMPARE(status, 0);
        QCOMPARE(Bytes(open), QByteArray("the new text"));
        QCOMPARE(Bytes(shut), kOld);
        QCOMPARE(QDir(Path("closed")).entryList(QDir::Files | QDir::Hidden), QStringList({"open.txt", "shut.txt"}));
    }

    // ---- signals

    void signalRescue_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("titled");      // a table file was loaded first
        QTest::addColumn<bool>("taken");       // the rescue name exists already
        QTest::addColumn<QString>("rescue");   // relative to the test's folder; empty: none
        QTest::newRow("SIGTERM, untitled") << SIGTERM << true << false << false << "home/vorlix-untitled.save";
        QTest::newRow("SIGHUP, beside the table") << SIGHUP << true << true << false << "table.txt.save";
        // With table.txt.save taken, the number goes before the ending, and the older rescue must
        // survive untouched.
        QTest::newRow("SIGINT, rescue name taken") << SIGINT << true << true << true << "table.txt.1.save";
        QTest::newRow("SIGTERM without edits") << SIGTERM << false << true << false << "";
        QTest::newRow("SIGHUP without edits, untitled") << SIGHUP << false << false << false << "";
    }
    void signalRescue() {
        QFETCH(int, signal);
        QFETCH(bool, edited);
        QFETCH(bool, titled);
        QFETCH(bool, taken);
        QFETCH(QString, rescue);
        QVERIFY(QDir().mkdir(Path("home")));
        const QByteArray home = qgetenv("HOME");
        // An untitled table is rescued into the home folder, so HOME points into the test's folder
        // for the while and the user's own home stays out of it.
        qputenv("HOME", QFile::encodeName(Path("home")));
        if (titled) {
            Put(Path("table.txt"), "0;13;14\r\n5;13;14\r\n");
            desktop->files << Path("table.txt");
            window->actOpen->trigger();
        }
        if (taken) Put(Path("table.txt.save"), "an older rescue");
        if (edited) Edit();
        {
            // The watch must stand before the first kill, as the default action of each of these
            // signals would end the test program itself.
            SignalWatch watch;
            connect(&watch, &SignalWatch::Caught, window.get(), &TfrmMain::FormSignal);
            ::kill(::getpid(), signal);
            ::kill(::getpid(), signal);  // a second signal while ending rescues nothing more
            QTRY_COMPARE(desktop->terminations, 1);
            // Time for the second signal to show an effect, if it had one, before the count is
            // checked again.
            QTest::qWait(20);
            QCOMPARE(desktop->terminations, 1);
        }
        qputenv("HOME", home);
        if (taken) QCOMPARE(Bytes(Path("table.txt.save")), QByteArray("an older rescue"));
        // Both places a rescue can land in are searched, so a file in the wrong folder, or one too
        // many, shows up in the count.
        QStringList saves = QDir(Path("home")).entryList({"*.save"}, QDir::Files);
        for (const QString& name : QDir(dir->path()).entryList({"*.save"}, QDir::Files)) saves << name;
        if (rescue.isEmpty()) {
            QCOMPARE(saves, QStringList());
            return;
        }
        QCOMPARE(Bytes(Path(rescue)), QByteArray::fromStdString(std::string(window->seIn->Text())));
        // Two when the name was taken: the older rescue and the new one.
        QCOMPARE(saves.size(), taken ? 2 : 1);
    }

    // The program itself ends on SIGTERM as on Exit, rather than being killed by it. Started
    // with fork and exec: QProcess's way of starting cannot be emulated by qemu-user, which
    // runs a cross build's program (and starts it slower).
    // A file size limit (ulimit -f) reached in a save must not end the window, which would lose
    // the table: the save fails with its message and the old file stays.
    void saveBeyondAFileSizeLimit() {
        Put(Path("old.txt"), kOld);
        Edit();
        // Nothing is connected to this watch. A write past the limit raises SIGXFSZ, whose default
        // action ends the process, so the watch has to exist before the save.
        SignalWatch watch;
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard one stays, so the old value can be set again
        // without privileges.
        limit.rlim_cur = 8;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        desktop->files << Path("old.txt");
        window->actSave->trigger();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit is lifted before the first check, since a failed check leaves the test at once
        // and would keep the limit for those that follow.
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text, QStringLiteral("Stream write error."));
        QCOMPARE(Bytes(Path("old.txt")), kOld);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
        QVERIFY(window->seIn->Modified());
    }

    void programEndsOnSigterm() {
        const std::string emulator = VORLIX_PROGRAM_EMULATOR, program = VORLIX_PROGRAM;
        // putenv keeps the pointer it is given rather than a copy, so the string is made here,
        // where it lives until the child's exec.
        const std::string home = "HOME=" + dir->path().toStdString();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::putenv(const_cast<char*>(home.c_str()));
            // The program is started by its path, an emulator is looked up in PATH and given the
            // program as its argument. If exec fails, the child leaves with 127 at once and never
            // runs on into the test's own code.
            if (emulator.empty()) ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            else ::execlp(emulator.c_str(), emulator.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // A signal sent before the program is ready for it would kill it, and the WIFEXITED check
        // below would fail.
        QTest::qWait(emulator.empty() ? 1500 : 6000);  // until its event loop runs
        ::kill(child, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        // With WNOHANG waitpid yields 0 while the child runs, so this asks every 50 ms, up to 200
        // times, and stops when the child has ended or the call fails.
        for (int waited = 0; waited < 10000 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; waited += 50)
            QTest::qWait(50);
        // A child that does not end is killed and reaped so that it does not outlive the test.
        // ended stays 0, so the next check still reports it.
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        QVERIFY2(ended == child, "still running 10 s after SIGTERM");
        QVERIFY2(WIFEXITED(status), "ended by the signal");
        QCOMPARE(WEXITSTATUS(status), 0);
        // Nothing was edited, so no rescue file may appear in the folder that served as the
        // program's home.
        QCOMPARE(QDir(dir->path()).entryList({"*.save"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(WindowFilesTest)
#include "test_window_files.moc"
