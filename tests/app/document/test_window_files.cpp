// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window against the files real machines have: tables it refuses to load, text that is
// not single-byte, save and export targets whose kind, mode and group must stay, full disks,
// closed folders, pasted text beyond a table's bound, and signals with unsaved edits.
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/window/main_window.h"
#include "tests/support/window_fixture.h"
#include "app/platform/signal_watch.h"
#include "app/document/window_files.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fault_files.h"

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

QByteArray Bytes(const QString& path) { return QByteArray::fromStdString(faults::ReadBytes(Local(path))); }

void Put(const QString& path, const QByteArray& bytes) { QVERIFY(faults::WriteBytes(Local(path), bytes.toStdString())); }

const QByteArray kOld = "the old file\n";

// The window's words for EACCES, as Qt's file classes give them.
QString Denied() { return qt_error_string(EACCES); }

}  // namespace

class WindowFilesTest : public QObject, WindowFixture {
    Q_OBJECT

private:

    // The program itself, offscreen, its home in the test's folder. Started with fork and exec:
    // QProcess's way of starting cannot be emulated by qemu-user, which runs a cross build's
    // program (and starts it slower).
    pid_t StartProgram(const QStringList& arguments) const {
        const std::string emulator = VORLIX_PROGRAM_EMULATOR, program = VORLIX_PROGRAM;
        const std::string home = "HOME=" + Local(dir->path());
        std::vector<std::string> words;
        if (!emulator.empty()) words.push_back(emulator);
        words.push_back(program);
        for (const QString& argument : arguments) words.push_back(Local(argument));
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::putenv(const_cast<char*>(home.c_str()));
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }
    static int StartTime() { return std::string(VORLIX_PROGRAM_EMULATOR).empty() ? 1500 : 6000; }
    // Whether the child ends within 10 s, by exit with status `expected`; it is killed otherwise.
    static bool EndsWithStatus(pid_t child, int expected) {
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; waited < 10000 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; waited += 50)
            QTest::qWait(50);
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == expected;
    }

    // A table of more than a pipe holds (64 KiB), opened from the test's folder and edited.
    void OpenBigTable(const QString& path) {
        QByteArray text;
        for (int i = 0; i < 1500; ++i) text += "20;13.6" + QByteArray(60, ' ') + "\r\n";
        Put(path, text);
        desktop->files << path;
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->messages.size(), 0);
        Edit();
    }
    // `flock FILE sleep 600` in a process group of its own, holding FILE's lock until killed.
    static pid_t HoldLock(const QString& path) {
        const std::string name = Local(path);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::setpgid(0, 0);
            ::execlp("flock", "flock", name.c_str(), "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(holder, holder);
        for (int tries = 0; tries < 100; ++tries) {  // until flock holds it
            const int probe = ::open(name.c_str(), O_RDONLY);
            const bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
            ::close(probe);
            if (held) break;
            QTest::qWait(20);
        }
        return holder;
    }

    void Edit() {
        ui->seIn->setCursorPosition(0, 0);
        QTest::keyClick(ui->seIn, Qt::Key_Space);
        QVERIFY(ui->seIn->Modified());
    }
    // Makes one of the awkward files; yields why it cannot be made here, or "".
    QString Make(const QString& kind, const QString& path) {
        const std::string name = Local(path);
        if (kind == "fifo") return QString::fromStdString(faults::MakeFifo(name));
        if (kind == "folder") return QDir().mkdir(path) ? QString() : QStringLiteral("mkdir failed");
        if (kind == "device") return QString::fromStdString(faults::MakeDevice(name, 1, 5));
        if (kind == "link to a device") {
            const std::string why = faults::MakeDevice(Local(Path("zero")), 1, 5);
            if (!why.empty()) return QString::fromStdString(why);
            return QFile::link(Path("zero"), path) ? QString() : QStringLiteral("symlink failed");
        }
        if (kind == "over the bound") {
            Put(path, QByteArray(1024 * 1024 + 1, ' '));
            return {};
        }
        if (kind == "a line of a million blanks") {
            Put(path, "0;13;14\n5;13;14" + QByteArray(1'000'000, ' ') + "\n");
            return {};
        }
        if (kind == "a line one past the line bound") {
            Put(path, "0;13;14\r\n5;13;14\r\n" + QByteArray(int(kMaxLineLength) + 1, '7'));
            return {};
        }
        return QStringLiteral("unknown kind");
    }

private slots:
    void init() {
        StartDesktop();
        desktop->unanswered = Answer::No;  // an unsaved table is let go without saving
        StartWindow();
        QVERIFY(dir->isValid());
        QFile::setPermissions(dir->path(), QFileDevice::Permissions(0x7755));
    }
    void cleanup() {
        faults::Unmount(Local(Path("small")));
        EndWindow();
        for (const QString& sub : {QStringLiteral("closed"), QStringLiteral("small")})
            QFile::setPermissions(Path(sub), QFileDevice::Permissions(0x7777));
        dir.reset();
    }

    // ---- loading

    void loadRefusals_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        for (const bool drop : {false, true}) {
            const char* how = drop ? "drop" : "open";
            QTest::addRow("%s a FIFO", how) << drop << "fifo" << "It is not a regular file.";
            QTest::addRow("%s a folder", how) << drop << "folder" << "It is not a regular file.";
            QTest::addRow("%s a device", how) << drop << "device" << "It is not a regular file.";
            QTest::addRow("%s a .txt linked to an endless device", how) << drop << "link to a device"
                                                                        << "It is not a regular file.";
            QTest::addRow("%s a file over the bound", how) << drop << "over the bound"
                                                           << "It is 1025 KB; a table is at most a few KB.";
            QTest::addRow("%s a line of a million blanks", how)
                << drop << "a line of a million blanks"
                << "Its line 2 has 1000007 characters; a table line has a few dozen, at most 128.";
            QTest::addRow("%s a line one past the line bound", how)
                << drop << "a line one past the line bound"
                << "Its line 3 has 129 characters; a table line has a few dozen, at most 128.";
        }
    }
    void loadRefusals() {
        QFETCH(bool, drop);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const QString path = Path("table.txt");
        if (const QString why = Make(kind, path); !why.isEmpty()) QSKIP(qPrintable(why));
        Edit();
        const std::string before(ui->seIn->Text());
        const std::string header(ui->seOut->Text());
        QElapsedTimer clock;
        clock.start();
        if (drop) {
            Drop(ui->seIn, {path});
        } else {
            desktop->files << path;
            ui->commands.actOpen->trigger();
        }
        QVERIFY2(clock.elapsed() < 5000, "refused at once, not after reading on");
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].kind, MessageKind::Error);
        QCOMPARE(desktop->messages[0].text, QStringLiteral("Cannot open file \"%1\". ").arg(path) + cause);
        QCOMPARE(std::string(ui->seIn->Text()), before);
        QCOMPARE(std::string(ui->seOut->Text()), header);
        QVERIFY(ui->seIn->Modified());
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
    }

    // A header with a line of a megabyte: the box names the line by its start, not the whole
    // of it (a box of 32,767 pixels, its OK button off the screen).
    void headerWithALongLine() {
        Put(Path("long.h"), "#define ZERO_OFFSET 30\r\n#define DATA_NO " + QByteArray(1'000'000, '8') + "\r\n");
        desktop->files << Path("long.h");
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->messages.size(), 1);
        const QString& text = desktop->messages[0].text;
        QVERIFY2(text.size() < 400, qPrintable(text.left(400)));
        QVERIFY2(text.contains("'#define DATA_NO " + QString(64, u'8') + "...'"), qPrintable(text));
    }

    void textForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("status");
        const QString plain = QStringLiteral(": save it as plain ANSI/ASCII text");
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF-30;14.5;16.2\r\n50;13.4;13.8\r\n")
                                               << "the file starts with a UTF-8 byte-order mark" + plain;
        QTest::newRow("UTF-16 with a mark") << QByteArray("\xFF\xFE-\0" "3\0" "0\0;\0" "1\0\r\0\n\0", 18)
                                            << "the file is UTF-16 text" + plain;
        QTest::newRow("UTF-16 big-endian without one") << QByteArray("\0-\0" "3\0" "0\0\n\0" "5", 10)
                                                       << "the file is UTF-16 text" + plain;
    }
    void textForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, status);
        Put(Path("t.txt"), bytes);
        desktop->files << Path("t.txt");
        ui->commands.actOpen->trigger();
        QCOMPARE(desktop->messages.size(), 0);
        QCOMPARE(ui->lblStatus->text(), status);
        QCOMPARE(QByteArray::fromStdString(std::string(ui->seOut->Text())), QByteArray("[Error] in line: (1)"));
        // The bytes stay as loaded: saved again, the file is the same.
        desktop->files << Path("again.txt");
        QVERIFY(window->actSaveExecute());
        QCOMPARE(Bytes(Path("again.txt")), bytes);
    }

    // Text that would take the editor past a table's bound, or a line past the line bound, is
    // refused with a box, whether pasted or typed; what fits goes in.
    void insertionBounds_data() {
        QTest::addColumn<QString>("paste");  // empty: type one character instead
        QTest::addColumn<int>("line");       // the caret's line (0-based), at its end, or past it
        QTest::addColumn<int>("column");     // -1: at the end of the line
        QTest::addColumn<QString>("refusal");
        const QString bound = QStringLiteral("; a table line has a few dozen, at most 128.");
        const int most = int(kMaxLineLength);
        QTest::newRow("a paste past 1 MiB") << QString(1024 * 1024, u'1') << 0 << 0
                                            << "The text is not inserted: the table would be 1025 KB; a table is at most a few KB.";
        QTest::newRow("a paste that makes a line of 129")
            << QString(most + 1 - 17, u'1') << 0 << -1 << "The text is not inserted: a line would have 129 characters" + bound;
        QTest::newRow("a paste that makes a line of 128") << QString(most - 17, u'1') << 0 << -1 << "";
        QTest::newRow("a paste of many lines, each within the bound")
            << (QString(most, u' ') + u'\n').repeated(50) << 1 << 0 << "";
        QTest::newRow("a paste whose middle line is too long")
            << "1\n" + QString(most + 1, u' ') + "\n2" << 1 << 0
            << "The text is not inserted: a line would have 129 characters" + bound;
        QTest::newRow("a paste whose last piece makes the line too long")
            << "1\n" + QString(most - 5, u' ') << 1 << 0
            << "The text is not inserted: a line would have 131 characters" + bound;
        QTest::newRow("a key at a line of 128") << "" << 8 << -1
                                                << "The text is not inserted: a line would have 129 characters" + bound;
        QTest::newRow("a key far out in the space past the end") << "" << 1 << most + 40
                                                                 << "The text is not inserted: a line would have 169 characters" + bound;
        QTest::newRow("a key at a line of 127") << "" << 9 << -1 << "";
    }
    void insertionBounds() {
        QFETCH(QString, paste);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, refusal);
        // Lines 9 and 10: at the line bound, and one short of it.
        ui->seIn->ReplaceAsEdit(std::string(ui->seIn->Text()) + "\n" + std::string(kMaxLineLength, ' ') + "\n" +
                                    std::string(kMaxLineLength - 1, ' '));
        ui->seIn->MarkNotModified();
        const std::string before(ui->seIn->Text());
        if (column >= 0) {
            // Past a line's end the caret stands in space that is not text yet.
            ui->seIn->SendScintilla(QsciScintilla::SCI_GOTOLINE, static_cast<unsigned long>(line));
            ui->seIn->SendScintilla(QsciScintilla::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL,
                                        static_cast<long>(std::max(0, column - ui->seIn->lineLength(line) + 2)));
            ui->seIn->SendScintilla(QsciScintilla::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL,
                                        static_cast<long>(std::max(0, column - ui->seIn->lineLength(line) + 2)));
            if (column <= ui->seIn->lineLength(line)) ui->seIn->setCursorPosition(line, column);
        } else {
            ui->seIn->setCursorPosition(line, ui->seIn->text(line).remove(u'\r').remove(u'\n').size());
        }
        if (paste.isEmpty()) {
            QTest::keyClick(ui->seIn, Qt::Key_7);
        } else {
            QGuiApplication::clipboard()->setText(paste);
            QTest::keyClick(ui->seIn, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
        if (refusal.isEmpty()) {
            QCOMPARE(desktop->messages.size(), 0);
            QVERIFY(std::string(ui->seIn->Text()) != before);
            QVERIFY(ui->seIn->Modified());
            return;
        }
        QTRY_COMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text, refusal);
        QCOMPARE(std::string(ui->seIn->Text()), before);
    }

    // ---- saving and exporting

    void targets_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("target");
        for (const bool exporting : {false, true}) {
            const char* how = exporting ? "export" : "save";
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
        QString data = path;  // where the bytes should end up
        bool fails = false;
        gid_t group = 0;
        if (target == "link" || target == "dangling link") {
            data = Path("real.txt");
            if (target == "link") Put(data, kOld);
            QVERIFY(QFile::link("real.txt", path));
        } else if (target == "null device") {
            if (const std::string why = faults::MakeDevice(Local(path), 1, 3); !why.empty()) QSKIP(why.c_str());
        } else if (target.startsWith("mode")) {
            Put(path, kOld);
            if (target.contains("group")) {
                if (const std::string why = faults::SpareGroup(group); !why.empty()) QSKIP(why.c_str());
                QCOMPARE(::chown(Local(path).c_str(), uid_t(-1), group), 0);
            }
            const unsigned mode = target.contains("0600") ? 0600 : target.contains("0640") ? 0640 : 0444;
            QCOMPARE(::chmod(Local(path).c_str(), mode), 0);
            fails = mode == 0444;
        } else if (target == "250-byte name") {
            path = data = Path(QString(246, u'n') + ".txt");
        } else if (target == "hard link") {
            Put(path, kOld);
            QCOMPARE(::link(Local(path).c_str(), Local(Path("twin.txt")).c_str()), 0);
        } else if (target == "full file system") {
            QVERIFY(QDir().mkdir(Path("small")));
            if (const std::string why = faults::MountSmallTmpfs(Local(Path("small"))); !why.empty()) QSKIP(why.c_str());
            path = data = Path("small/out.txt");
            Put(path, kOld);
            faults::FillUp(Local(Path("small")));
            fails = true;
        }
        const unsigned oldMode = faults::Mode(Local(path));
        const QByteArray expected = QByteArray::fromStdString(std::string(exporting ? ui->seOut->Text()
                                                                                    : ui->seIn->Text()));
        desktop->files << path;
        if (exporting)
            window->actExportExecute();
        else
            window->actSaveExecute();
        if (fails) {
            QCOMPARE(desktop->messages.size(), 1);
            // The given words, then which file and why.
            QCOMPARE(desktop->messages[0].text,
                     target == "mode 0444"
                         ? QStringLiteral("Cannot create file \"%1\". %2.").arg(path, Denied())
                         : QStringLiteral("Stream write error\n\"%1\": No space left on device.").arg(path));
            QCOMPARE(Bytes(path), kOld);
            QVERIFY(ui->seIn->Modified());
        } else {
            QCOMPARE(desktop->messages.size(), 0);
            if (target == "null device") {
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
        QCOMPARE(::chmod(Local(Path("closed")).c_str(), 0555), 0);
        const QString open = Path("closed/open.txt"), shut = Path("closed/shut.txt");
        const int status = faults::AsNobody([&] {
            if (!WriteWindowFile(open, "the new text").isEmpty()) return 1;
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

    // The rescue goes to the first place that takes it: beside the table, home, the runtime
    // folder, the temporary folder; a place is closed here by removing its folder (which holds
    // for root too). With none left the table goes to standard error between marker lines.
    void signalRescue_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("tableMode");    // the loaded table's mode; 0: untitled
        QTest::addColumn<bool>("taken");       // the rescue name exists already
        QTest::addColumn<QStringList>("gone"); // folders removed before the signal
        QTest::addColumn<bool>("cutOff");      // writes fail part-way (a file size limit)
        QTest::addColumn<QString>("rescue");   // relative to the test's folder; empty: none
        QTest::addColumn<int>("mode");
        const QStringList none;
        QTest::newRow("SIGTERM, untitled") << SIGTERM << true << 0 << false << none << false
                                           << "home/vorlix-untitled.save" << 0600;
        QTest::newRow("SIGHUP, beside the table, its mode") << SIGHUP << true << 0640 << false << none << false
                                                            << "tables/table.txt.save" << 0640;
        QTest::newRow("SIGHUP, a private table stays private") << SIGHUP << true << 0600 << false << none << false
                                                               << "tables/table.txt.save" << 0600;
        QTest::newRow("SIGINT, rescue name taken") << SIGINT << true << 0644 << true << none << false
                                                   << "tables/table.txt.1.save" << 0644;
        QTest::newRow("SIGTERM, no folder beside: home") << SIGTERM << true << 0644 << false
                                                         << QStringList{"tables"} << false << "home/table.txt.save"
                                                         << 0600;
        QTest::newRow("SIGTERM, nor home: the runtime folder")
            << SIGTERM << true << 0644 << false << QStringList{"tables", "home"} << false << "run/table.txt.save"
            << 0600;
        QTest::newRow("SIGTERM, nor that: the temporary folder")
            << SIGTERM << true << 0644 << false << QStringList{"tables", "home", "run"} << false
            << "tmp/table.txt.save" << 0600;
        QTest::newRow("SIGTERM, no place: standard error")
            << SIGTERM << true << 0644 << false << QStringList{"tables", "home", "run", "tmp"} << false << "" << 0;
        QTest::newRow("SIGHUP, every write cut off: standard error, no partial file")
            << SIGHUP << true << 0644 << false << none << true << "" << 0;
        QTest::newRow("SIGTERM without edits") << SIGTERM << false << 0644 << false << none << false << "" << 0;
        QTest::newRow("SIGHUP without edits, untitled") << SIGHUP << false << 0 << false << none << false << "" << 0;
    }
    void signalRescue() {
        QFETCH(int, signal);
        QFETCH(bool, edited);
        QFETCH(int, tableMode);
        QFETCH(bool, taken);
        QFETCH(QStringList, gone);
        QFETCH(bool, cutOff);
        QFETCH(QString, rescue);
        QFETCH(int, mode);
        const mode_t mask = ::umask(022);
        const QList<QByteArray> variables = {"HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
        QList<QByteArray> saved;
        for (const QByteArray& variable : variables) saved << qgetenv(variable.constData());
        const QStringList folders = {"home", "run", "tmp"};
        for (qsizetype i = 0; i < variables.size(); ++i) {
            QVERIFY(QDir().mkdir(Path(folders[i])));
            qputenv(variables[i].constData(), QFile::encodeName(Path(folders[i])));
        }
        QVERIFY(QDir().mkdir(Path("tables")));
        if (tableMode != 0) {
            Put(Path("tables/table.txt"), "0;13;14\r\n5;13;14\r\n");
            QCOMPARE(::chmod(Local(Path("tables/table.txt")).c_str(), mode_t(tableMode)), 0);
            desktop->files << Path("tables/table.txt");
            ui->commands.actOpen->trigger();
        }
        if (taken) Put(Path("tables/table.txt.save"), "an older rescue");
        if (edited) Edit();
        const QByteArray table = QByteArray::fromStdString(std::string(ui->seIn->Text()));
        for (const QString& folder : gone) QVERIFY(QDir(Path(folder)).removeRecursively());
        // Standard error into a pipe while the signal is handled (a file size limit spares pipes).
        int errors[2] = {-1, -1};
        QCOMPARE(::pipe(errors), 0);
        std::fflush(stderr);
        const int savedError = ::dup(2);
        ::dup2(errors[1], 2);
        ::close(errors[1]);
        {
            SignalWatch watch;
            connect(&watch, &SignalWatch::Caught, window.get(), &TfrmMain::FormSignal);
            rlimit limits{};
            ::getrlimit(RLIMIT_FSIZE, &limits);
            const rlimit unlimited = limits;
            if (cutOff) limits.rlim_cur = 8;
            ::setrlimit(RLIMIT_FSIZE, &limits);
            ::kill(::getpid(), signal);
            ::kill(::getpid(), signal);  // a second signal while ending rescues nothing more
            QTRY_COMPARE(desktop->terminations, 1);
            QTest::qWait(20);
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            QCOMPARE(desktop->terminations, 1);
        }
        std::fflush(stderr);
        ::dup2(savedError, 2);
        ::close(savedError);
        QByteArray said;
        char chunk[4096];
        for (ssize_t got; (got = ::read(errors[0], chunk, sizeof chunk)) > 0;) said.append(chunk, got);
        ::close(errors[0]);
        for (qsizetype i = 0; i < variables.size(); ++i) qputenv(variables[i].constData(), saved[i]);
        ::umask(mask);

        if (taken) QCOMPARE(Bytes(Path("tables/table.txt.save")), QByteArray("an older rescue"));
        QStringList saves;
        for (const QString& folder : QStringList{"tables", "home", "run", "tmp"})
            for (const QString& name : QDir(Path(folder)).entryList({"*.save"}, QDir::Files))
                saves << folder + u'/' + name;
        if (rescue.isEmpty()) {
            QCOMPARE(saves, QStringList());
            if (!edited) {
                QCOMPARE(said, QByteArray());
                return;
            }
            // The table itself, between the marker lines, for the desktop's log to keep.
            QVERIFY2(said.contains("\n----- vorlix: the unsaved table follows -----\n" + table +
                                   "\n----- vorlix: end of the unsaved table -----\n"),
                     said.constData());
            return;
        }
        QCOMPARE(Bytes(Path(rescue)), table);
        QCOMPARE(int(faults::Mode(Local(Path(rescue)))), mode);
        QCOMPARE(saves.size(), taken ? 2 : 1);
        QCOMPARE(said, "vorlix: the unsaved table was written to " + QFile::encodeName(Path(rescue)) + "\n");
    }

    // A file size limit (ulimit -f) reached in a save must not end the window, which would lose
    // the table: the save fails with its message and the old file stays.
    void saveBeyondAFileSizeLimit() {
        Put(Path("old.txt"), kOld);
        Edit();
        SignalWatch watch;
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limit = saved;
        limit.rlim_cur = 8;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        desktop->files << Path("old.txt");
        ui->commands.actSave->trigger();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text,
                 QStringLiteral("Stream write error\n\"%1\": %2.").arg(Path("old.txt"), qt_error_string(EFBIG)));
        QCOMPARE(Bytes(Path("old.txt")), kOld);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
        QVERIFY(ui->seIn->Modified());
    }

    // ---- saves into streams, under locks, onto the wrong file

    // A FIFO whose reader takes 100 bytes and leaves (another process): the write fails with
    // the system's cause, the table stays modified. SIGPIPE used to end the window with the table.
    // A FIFO nobody has open says so in words.
    void saveIntoAFifoWhoseReaderLeft() {
        OpenBigTable(Path("table.txt"));
        const QString fifo = Path("out.fifo");
        if (const QString why = Make("fifo", fifo); !why.isEmpty()) QSKIP(qPrintable(why));
        SignalWatch watch;
        desktop->files << fifo;
        ui->commands.actSave->trigger();
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text,
                 QStringLiteral("Cannot create file \"%1\". No program is reading this FIFO.").arg(fifo));
        int opened[2] = {-1, -1};
        QCOMPARE(::pipe(opened), 0);
        const std::string name = Local(fifo);
        const pid_t reader = ::fork();
        if (reader == 0) {
            const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
            [[maybe_unused]] const ssize_t told = ::write(opened[1], "r", 1);
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, 10000);
            char taken[100];
            [[maybe_unused]] const ssize_t got = ::read(fd, taken, sizeof taken);
            ::_exit(0);
        }
        char told = 0;
        QCOMPARE(::read(opened[0], &told, 1), ssize_t(1));
        ::close(opened[0]);
        ::close(opened[1]);
        desktop->files << fifo;
        ui->commands.actSave->trigger();
        ::waitpid(reader, nullptr, 0);
        QCOMPARE(desktop->messages.size(), 2);
        QCOMPARE(desktop->messages[1].text, QStringLiteral("Stream write error\n\"%1\": %2.").arg(fifo, qt_error_string(EPIPE)));
        QVERIFY(ui->seIn->Modified());
    }

    // A write that cannot go on (a FIFO whose reader keeps it open and reads nothing; another
    // program's lock on a file written in place, here one bind-mounted over its own name) waits
    // a bounded time while the window paints, runs its timers and serves its signals, the
    // status line saying why; then it fails with the reason and the table stays modified. A
    // signal in the wait rescues the table and ends the program as at any other moment.
    void writesThatWait_data() {
        QTest::addColumn<QString>("what");  // "reader" or "lock"
        QTest::addColumn<int>("signal");    // 0: none, the wait runs out
        QTest::newRow("a reader that reads nothing") << "reader" << 0;
        QTest::newRow("a reader that reads nothing, SIGTERM meanwhile") << "reader" << int(SIGTERM);
        QTest::newRow("another program's lock") << "lock" << 0;
        QTest::newRow("another program's lock, SIGHUP meanwhile") << "lock" << int(SIGHUP);
    }
    void writesThatWait() {
        QFETCH(QString, what);
        QFETCH(int, signal);
        const QString table = Path("table.txt");
        OpenBigTable(table);
        const QByteArray old = Bytes(table);
        QString target = table;
        int readEnd = -1;
        pid_t holder = -1;
        if (what == "reader") {
            target = Path("out.fifo");
            if (const QString why = Make("fifo", target); !why.isEmpty()) QSKIP(qPrintable(why));
            readEnd = ::open(Local(target).c_str(), O_RDONLY | O_NONBLOCK);
            QVERIFY(readEnd >= 0);
        } else {
            if (::geteuid() != 0) QSKIP("a bind mount needs root");
            if (::mount(Local(table).c_str(), Local(table).c_str(), nullptr, MS_BIND, nullptr) != 0)
                QSKIP("cannot bind-mount here");
            holder = HoldLock(table);
        }
        SignalWatch watch;
        connect(&watch, &SignalWatch::Caught, window.get(), &TfrmMain::FormSignal);
        QStringList statuses;
        int ticks = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, [&] {
            ++ticks;
            if (!statuses.contains(ui->lblStatus->text())) statuses << ui->lblStatus->text();
        });
        sampler.start(200);
        if (signal != 0) QTimer::singleShot(1500, [signal] { ::kill(::getpid(), signal); });
        QElapsedTimer clock;
        clock.start();
        desktop->files << target;
        ui->commands.actSave->trigger();
        const qint64 took = clock.elapsed();
        sampler.stop();
        if (readEnd >= 0) ::close(readEnd);
        if (holder > 0) {
            ::kill(-holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        if (what == "lock") faults::Unmount(Local(table));
        const QString waiting = what == "reader" ? QStringLiteral("waiting for a program to read %1").arg(target)
                                                 : QStringLiteral("waiting for another program's lock on %1").arg(target);
        QVERIFY2(statuses.contains(waiting), qPrintable(statuses.join(" | ")));
        QVERIFY2(ticks >= 5, "the window's timers stood still during the wait");
        QCOMPARE(Bytes(table), old);
        if (signal != 0) {
            QVERIFY2(took < 5000, qPrintable(QStringLiteral("the signal ended the wait after %1 ms").arg(took)));
            QCOMPARE(desktop->terminations, 1);
            QCOMPARE(desktop->messages.size(), 0);  // no box over an ending program
            const QByteArray edited = QByteArray::fromStdString(std::string(ui->seIn->Text()));
            QCOMPARE(Bytes(Path("table.txt.save")), edited);
            return;
        }
        QVERIFY2(took >= 9500 && took < 15000, qPrintable(QStringLiteral("the wait took %1 ms").arg(took)));
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text,
                 what == "reader"
                     ? QStringLiteral("Stream write error\n\"%1\": Nothing was read from it for 10 seconds.").arg(target)
                     : QStringLiteral("%1 is locked by another program.").arg(target));
        QVERIFY(ui->seIn->Modified());
        QCOMPARE(desktop->terminations, 0);
    }

    // Export, Save diagram and a print to PDF aimed at the open table's own file, however the
    // name is spelt: refused with a box naming it, the table's file as it was. They used to
    // replace it with the header or the picture while the editor counted as saved.
    void targetThatIsTheOpenTable_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("spelt");  // the name given to the dialog
        for (const char* command : {"export", "diagram", "print"}) {
            QTest::addRow("%s, the same name", command) << command << "t.txt";
            QTest::addRow("%s, a link to it", command) << command << "link.txt";
            QTest::addRow("%s, a hard link", command) << command << "twin.txt";
            QTest::addRow("%s, ./ and //", command) << command << ".//t.txt";
        }
    }
    void targetThatIsTheOpenTable() {
        QFETCH(QString, command);
        QFETCH(QString, spelt);
        const QByteArray text = "0;13;14\r\n5;13;14\r\n";
        Put(Path("t.txt"), text);
        QVERIFY(QFile::link(Path("t.txt"), Path("link.txt")));
        QCOMPARE(::link(Local(Path("t.txt")).c_str(), Local(Path("twin.txt")).c_str()), 0);
        desktop->files << Path("t.txt");
        ui->commands.actOpen->trigger();
        const QString target = dir->path() + u'/' + spelt;
        if (command == "print") {
            desktop->printTo = target;
            ui->commands.actPrintDiagram->trigger();
        } else {
            desktop->files << target;
            (command == "export" ? ui->commands.actExport : ui->commands.actSaveDiagram)->trigger();
        }
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text,
                 QStringLiteral("Cannot create file \"%1\". It is the open table's own file.").arg(target));
        QCOMPARE(Bytes(Path("t.txt")), text);
        QVERIFY(!ui->seIn->Modified());
        // Another file is written as ever.
        desktop->messages.clear();
        if (command == "print") {
            desktop->printTo = Path("out.pdf");
            ui->commands.actPrintDiagram->trigger();
        } else {
            desktop->files << Path("out.file");
            (command == "export" ? ui->commands.actExport : ui->commands.actSaveDiagram)->trigger();
        }
        QCOMPARE(desktop->messages.size(), 0);
    }

    // Every save, export and diagram save asks before it replaces an existing file other than
    // the one the command last wrote in this run (Save: other than the table's own file), No
    // opening the dialog again; F2 onto the table's own file and a second F5 onto the same
    // header ask nothing. A new table's Save used to replace the file last saved, silently.
    void replaceQuestion() {
        Put(Path("other.txt"), "0;13;14\r\n5;13;14\r\n");
        desktop->files << Path("other.txt");
        ui->commands.actOpen->trigger();
        Edit();
        desktop->files << Path("other.txt");
        QVERIFY(window->actSaveExecute());  // its own file: no question
        QCOMPARE(desktop->replaced, QStringList());

        // A header opened: an untitled table, and Save proposes the file last saved.
        desktop->files << Path("out.h");
        ui->commands.actExport->trigger();  // a new file: no question
        desktop->files << Path("out.h");
        ui->commands.actOpen->trigger();
        QVERIFY(ui->document->Path().isEmpty());
        const QByteArray saved = Bytes(Path("other.txt"));
        desktop->files << Path("other.txt") << QString();  // No, then the dialog again: cancelled
        desktop->replaceAnswers << false;
        QVERIFY(!window->actSaveExecute());
        QCOMPARE(desktop->replaced, QStringList{Path("other.txt")});
        QCOMPARE(desktop->dialogs.last().fileName, Path("other.txt"));  // proposed again
        QCOMPARE(Bytes(Path("other.txt")), saved);
        desktop->files << Path("other.txt");  // Yes: replaced
        desktop->replaceAnswers << true;
        QVERIFY(window->actSaveExecute());
        QCOMPARE(desktop->replaced.size(), 2);

        // Export: the file it last wrote again asks nothing, another existing header asks.
        desktop->replaced.clear();
        Put(Path("kept.h"), "kept");
        ui->seIn->setCursorPosition(0, 0);
        QTest::keyClick(ui->seIn, Qt::Key_Space);  // a new header to export
        desktop->files << Path("out.h");
        ui->commands.actExport->trigger();
        QTest::keyClick(ui->seIn, Qt::Key_Backspace);
        desktop->files << Path("kept.h");
        desktop->replaceAnswers << false;
        ui->commands.actExport->trigger();
        QCOMPARE(desktop->replaced, QStringList{Path("kept.h")});
        QCOMPARE(Bytes(Path("kept.h")), QByteArray("kept"));

        // Save diagram alike.
        desktop->replaced.clear();
        desktop->files << Path("d.png") << Path("d.png") << Path("kept.h");
        desktop->replaceAnswers << false;
        for (int i = 0; i < 3; ++i) ui->commands.actSaveDiagram->trigger();
        QCOMPARE(desktop->replaced, QStringList{Path("kept.h")});
        QCOMPARE(Bytes(Path("kept.h")), QByteArray("kept"));
        QCOMPARE(desktop->messages.size(), 0);
    }

    // The program itself ends on SIGTERM as on Exit, rather than being killed by it.
    void programEndsOnSigterm() {
        const pid_t child = StartProgram({});
        QVERIFY(child > 0);
        QTest::qWait(StartTime());  // until its event loop runs
        ::kill(child, SIGTERM);
        QVERIFY2(EndsWithStatus(child, 0), "did not end with status 0 after SIGTERM");
        QCOMPARE(QDir(dir->path()).entryList({"*.save"}, QDir::Files), QStringList());
    }

    // A signal while a start-up error box is open (its own event loop, before the window's
    // runs) ends the program as at any other moment: it used to close the box only, and every
    // later signal was then ignored.
    void signalDuringStartUpBox_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalDuringStartUpBox() {
        QFETCH(int, signal);
        const QString fifo = Path("start.txt");
        if (const QString why = Make("fifo", fifo); !why.isEmpty()) QSKIP(qPrintable(why));
        const pid_t child = StartProgram({fifo});
        QVERIFY(child > 0);
        QTest::qWait(StartTime());  // the box "is not a regular file" is up
        ::kill(child, signal);
        QTest::qWait(300);
        ::kill(child, signal);  // a second one, should the first have closed the box only
        QVERIFY2(EndsWithStatus(child, 0), "did not end with status 0 after the signal");
    }
};

QTEST_MAIN(WindowFilesTest)
#include "test_window_files.moc"
