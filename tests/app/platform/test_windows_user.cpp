// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows, as its users meet the window. Why a save or an open failed, in the words the error
// box shows: each failure is named once, in the system's words, the C library's where they say
// what Windows says (as the tool and Linux word them), the system's own (FormatMessageW) where
// they would say less; the box names the file in Windows' form, backslashes and all. Print
// where no printer is installed; the diagram saved as a PDF document instead; the help.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <windows.h>

#include "app/document/window_files.h"
#include "app/platform/desktop.h"
#include "app/window/main_window.h"
#include "app/window/texts.h"
#include "fileio/rescue_file.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/window_access.h"

namespace {

// The system's words for a Windows error, without the closing full stop.
QString SystemWords(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString words = QString::fromWCharArray(text).trimmed();
    LocalFree(text);
    while (words.endsWith(u'.')) words.chop(1);
    return words;
}

// A file another program has open without sharing it, as an editor or a virus scanner may.
class HeldOpen {
public:
    explicit HeldOpen(const QString& path)
        : handle_(CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                              GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class WindowsUserTest : public QObject {
    Q_OBJECT

private slots:
    void saveNamesTheTrueReason_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");  // %1: the name as the box shows it
        QTest::newRow("read-only file") << "read-only" << "t2.txt" << "Cannot create file \"%1\". Permission denied";
        QTest::newRow("missing folder") << "" << "no such folder/t2.txt"
                                        << "Cannot create file \"%1\". No such file or directory";
        QTest::newRow("held open without sharing")
            << "held" << "t2.txt"
            << QStringLiteral("Cannot create file \"%1\". ") + SystemWords(ERROR_SHARING_VIOLATION);
        QTest::newRow("a folder where a file is expected")
            << "folder" << "t2.txt" << QStringLiteral("Cannot create file \"%1\". ") + QString::fromLocal8Bit(std::strerror(EISDIR));
    }

    void saveNamesTheTrueReason() {
        QFETCH(QString, setUp);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + u'/' + name;  // Qt's form: the box shows Windows'
        if (setUp == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (!setUp.isEmpty()) {
            WriteBytes(path, "old\r\n");
        }
        if (setUp == u"read-only") {
            QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                       FILE_ATTRIBUTE_READONLY));
        }
        QString error;
        {
            HeldOpen held(setUp == u"held" ? path : QString());
            QCOMPARE(held.held(), setUp == u"held");
            error = WriteWindowFile(path, "new\r\n");
        }
        QCOMPARE(error, expected.arg(QDir::toNativeSeparators(path)));
        QVERIFY(!error.contains(u'/'));
        if (setUp == u"read-only" || setUp == u"held") QCOMPARE(Bytes(path), QByteArray("old\r\n"));
        if (setUp == u"read-only")
            SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                               FILE_ATTRIBUTE_NORMAL);
        // No temporary file is left beside it.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.size() <= 1, qPrintable(left.join(u", ")));
    }

    void openNamesTheTrueReason() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString missing = dir.path() + QStringLiteral("/t\u00e4ble\u20ac\u4e2d.txt");
        QCOMPARE(ReadWindowFile(missing).error, QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                                    .arg(QDir::toNativeSeparators(missing)));
        const QString held = dir.path() + QStringLiteral("/held.txt");
        WriteBytes(held, " 20;13.6\r\n");
        HeldOpen holder(held);
        QVERIFY(holder.held());
        QCOMPARE(ReadWindowFile(held).error, QStringLiteral("Cannot open file \"%1\". %2")
                                                 .arg(QDir::toNativeSeparators(held), SystemWords(ERROR_SHARING_VIOLATION)));
    }

    // Windows' print dialog does not open without a printer (and Wine has none): the window
    // says so; F6 saves the page as a PDF document instead, A4 with the faces in it.
    void withoutAPrinterThePdfComesFromF6() {
        QtDesktop system;
        QVERIFY(!system.CanPrint());
        FakeDesktop desktop;
        desktop.canPrint = system.CanPrint();
        TfrmMain window(desktop);
        WindowAccess ui(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui.commands.actPrintDiagram->trigger();
        QCOMPARE(desktop.printDialogs, 0);
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(desktop.messages[0].text,
                 QStringLiteral("No printer is installed.\nF6 (Save diagram..) saves the diagram as a PDF document."));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("diagram.pdf"));
        desktop.files = {pdf};
        desktop.filters = {2};  // PNG, PNG at twice the size, PDF: no SVG here
        ui.commands.actSaveDiagram->trigger();
        QCOMPARE(desktop.dialogs.last().filters,
                 QStringList({QStringLiteral("PNG images [*.png] (*.png)"), QStringLiteral("PNG images, twice the size [*.png] (*.png)"),
                              QStringLiteral("PDF document [*.pdf] (*.pdf)")}));
        QCOMPARE(desktop.messages.size(), 1);
        const QByteArray bytes = Bytes(pdf);
        QVERIFY2(bytes.startsWith("%PDF-"), bytes.left(20).constData());
        // One A4 page (595 x 842 points), both faces embedded (TrueType font files).
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595(\\.\\d+)? 841\\.8|/MediaBox \\[0 0 595(\\.\\d+)? 842"))
                     .match(QString::fromLatin1(bytes)).hasMatch(),
                 "no A4 MediaBox");
        QCOMPARE(bytes.count("/FontFile2"), 2);
    }

    // An untitled table, or one whose folder takes no new file, is rescued into the user's own
    // folder, then the temporary one: Windows has no HOME and no /tmp.
    void rescueGoesToTheUsersFolders() {
        QTemporaryDir profile, temporary;
        QVERIFY(profile.isValid() && temporary.isValid());
        const QByteArray oldProfile = qgetenv("USERPROFILE"), oldTemp = qgetenv("TEMP");
        qputenv("USERPROFILE", QDir::toNativeSeparators(profile.path()).toLocal8Bit());
        qputenv("TEMP", QDir::toNativeSeparators(temporary.path()).toLocal8Bit());
        const vorlix::RescueFolders folders = vorlix::RescueFoldersFromEnvironment();
        qputenv("USERPROFILE", oldProfile);
        qputenv("TEMP", oldTemp);
        QCOMPARE(QString::fromStdString(folders.home), profile.path());
        QCOMPARE(QString::fromStdString(folders.temporary), temporary.path());
        QVERIFY(folders.runtime.empty());
        const std::vector<vorlix::RescuePlace> places = vorlix::RescuePlaces({}, folders);
        QCOMPARE(places.size(), std::size_t(2));
        const std::string rescued = vorlix::WriteRescueFile(places, " 20;13.6\r\n");
        QCOMPARE(QString::fromStdString(rescued), QString::fromStdString(folders.home) + QStringLiteral("/vorlix-untitled.save"));
        QCOMPARE(Bytes(QString::fromStdString(rescued)), QByteArray(" 20;13.6\r\n"));
        QVERIFY(QFile::remove(QString::fromStdString(rescued)));
    }

    // The help names the types this build saves: no SVG on Windows, and the PDF document.
    void helpNamesWhatThisBuildSaves() {
        const QString help = texts::kHelpLines.join(u'\n');
        QVERIFY(help.contains(QStringLiteral("F6: save the diagram as a PNG picture or a PDF document.")));
        QVERIFY(!help.contains(QStringLiteral("SVG")));
    }
};

QTEST_MAIN(WindowsUserTest)
#include "test_windows_user.moc"
