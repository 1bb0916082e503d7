// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: why a save or an open failed, in the words the error box shows. Each failure is
// named once, in the system's words: the C library's where they say what Windows says (as the
// tool and Linux word them), the system's own (FormatMessageW) where they would say less. The
// box names the file in Windows' form, backslashes and all.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <windows.h>

#include "app/document/window_files.h"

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

class FileReasonsTest : public QObject {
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
};

QTEST_MAIN(FileReasonsTest)
#include "test_file_reasons.moc"
