// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's given texts, whole, against one golden file: every command's caption and keys,
// the menu row, the context menus and the help box; and the keys that README's table and the
// manual page name against the commands' keys. The captions' odd spellings ("Expot
// header", "actright", "cariage") are the program's own; the golden file holds them so that
// nobody corrects them unseen. The window is read through Qt's object tree alone.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "app/window/main_window.h"
#include "app/view/diagram_export.h"
#include "app/window/window_commands.h"
#include "tests/support/fake_desktop.h"

namespace {

QStringList Items(const QList<QAction*>& actions) {
    QStringList items;
    for (const QAction* item : actions) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
}

QStringList WindowTexts(TfrmMain& window, FakeDesktop& desktop) {
    QStringList texts{QStringLiteral("[commands]")};
    QList<QAction*> commands;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->objectName().startsWith(QLatin1String("act"))) commands << action;
    std::sort(commands.begin(), commands.end(),
              [](const QAction* a, const QAction* b) { return a->objectName() < b->objectName(); });
    for (const QAction* command : commands) {
        QStringList keys;
        for (const QKeySequence& key : command->shortcuts()) keys << key.toString(QKeySequence::PortableText);
        texts << command->objectName() + u'\t' + command->text() +
                     (keys.isEmpty() ? QString() : u'\t' + keys.join(QStringLiteral(", ")));
    }
    texts << QStringLiteral("[menu row]") << Items(window.menuBar()->actions());
    for (const char* name : {"pMenu", "pMenuIn", "pDiagramMenu"}) {
        const QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
        if (menu == nullptr) return {QStringLiteral("no menu ") + QLatin1String(name)};
        texts << u'[' + QLatin1String(name) + u']' + (menu->title().isEmpty() ? QString() : u' ' + menu->title());
        texts << Items(menu->actions());
    }
    const auto help = window.findChild<QAction*>(QStringLiteral("actHelp"));
    if (help == nullptr) return {QStringLiteral("no actHelp")};
    help->trigger();
    if (desktop.messages.size() != 1) return {QStringLiteral("the help shows no single box")};
    texts << QStringLiteral("[help] ") + desktop.messages[0].caption << desktop.messages[0].text.split(u'\n');
    return texts;
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first column of README's table of keys: "F3, Ctrl+O" gives F3 and Ctrl+O.
QSet<QString> ReadmeKeys(const QString& text) {
    QSet<QString> keys;
    bool inTable = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("| Key | Command |"))) {
            inTable = true;
            continue;
        }
        if (!inTable || line.startsWith(QLatin1String("|---"))) continue;
        if (!line.startsWith(u'|')) break;
        for (const QString& key : line.section(u'|', 1, 1).split(u','))
            if (!key.trimmed().isEmpty()) keys << key.trimmed();
    }
    return keys;
}

// The tags of the manual page's KEYS section: ".BR F3 \", \" Ctrl+O" gives F3 and Ctrl+O.
QSet<QString> ManPageKeys(const QString& text) {
    QSet<QString> keys;
    bool inKeys = false, tag = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String(".SH"))) {
            inKeys = line == QLatin1String(".SH KEYS");
            continue;
        }
        if (!inKeys) continue;
        if (line == QLatin1String(".TP")) {
            tag = true;
            continue;
        }
        if (tag) {
            QString names = line;
            names.remove(QRegularExpression(QStringLiteral("^\\.BR? ")));
            names.remove(QStringLiteral("\", \""));
            for (const QString& key : names.split(u' ', Qt::SkipEmptyParts)) keys << key;
        }
        tag = false;
    }
    return keys;
}

}  // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void givenTexts() {
        QFile golden(QStringLiteral(GOLDEN_TEXTS));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
        QVERIFY(!expected.isEmpty() && expected.takeLast().isEmpty());  // the file ends with a line end
        // The golden file is the full build's; a build without SVG (Windows) says what it saves.
        if (!kDiagramSvgAvailable) {
            const qsizetype line = expected.indexOf(
                QStringLiteral("F6: save the diagram as a PNG picture, an SVG drawing or a PDF document."));
            QVERIFY(line >= 0);
            expected[line] = QStringLiteral("F6: save the diagram as a PNG picture or a PDF document.");
        }
        FakeDesktop desktop;
        TfrmMain window(desktop);
        const QStringList actual = WindowTexts(window, desktop);
        for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("line %1: \"%2\", golden \"%3\"")
                                                               .arg(i + 1).arg(actual[i], expected[i])));
        QCOMPARE(actual.size(), expected.size());
    }

    // Every command's keys stand in both, and nothing else but the keys the window reads itself:
    // Esc (exit) and, over the diagram, Menu and Shift+F10 (its menu).
    void documentedKeysAreTheCommands() {
        FakeDesktop desktop;
        TfrmMain window(desktop);
        QSet<QString> commands;
        for (const QAction* action : window.findChildren<QAction*>())
            if (action->objectName().startsWith(QLatin1String("act")))
                for (const QKeySequence& key : action->shortcuts()) commands << key.toString(QKeySequence::PortableText);
        QVERIFY(commands.contains(QStringLiteral("Ctrl+Shift+C")));
        // Keys the window reads itself: Esc, the menus at the caret, the focus round and the
        // marker keys of the focused diagram.
        const QSet<QString> ownKeys{QStringLiteral("Esc"),      QStringLiteral("Menu"),           QStringLiteral("Shift+F10"),
                                    QStringLiteral("Ctrl+Tab"), QStringLiteral("Ctrl+Shift+Tab"), QStringLiteral("Left"),
                                    QStringLiteral("Right"),    QStringLiteral("Home"),           QStringLiteral("End")};
        const QSet<QString> readme = ReadmeKeys(ReadText(QStringLiteral(README_FILE)));
        const QSet<QString> manPage = ManPageKeys(ReadText(QStringLiteral(MAN_PAGE)));
        for (const auto& [name, keys] : {std::pair{"README.md", readme}, std::pair{"vorlix.1", manPage}}) {
            for (const QString& key : commands)
                QVERIFY2(keys.contains(key), qPrintable(QStringLiteral("%1 does not name %2").arg(QLatin1String(name), key)));
            for (const QString& key : keys)
                QVERIFY2(commands.contains(key) || ownKeys.contains(key),
                         qPrintable(QStringLiteral("%1 names %2, no command's key").arg(QLatin1String(name), key)));
        }
        QVERIFY(readme.contains(QStringLiteral("Esc")) && manPage.contains(QStringLiteral("Esc")));
    }

    // The table of commands holds each command's caption, keys, picture, menu caption and help
    // line together; the keys written into the texts are the command's own, and the window's
    // commands are the table's.
    void commandTableAgreesWithItsTexts() {
        FakeDesktop desktop;
        TfrmMain window(desktop);
        const QString helpBox = TfrmMain::HelpText();
        for (const WindowCommands::Row& row : WindowCommands::Rows()) {
            const QString name = QLatin1String(row.name);
            // Exit's key is Esc, which the window reads itself (FormKeyDown).
            const QString key = row.keys.isEmpty() ? QStringLiteral("Esc") : row.keys[0].toString(QKeySequence::PortableText);
            QVERIFY2(row.menuCaption != nullptr || row.help != nullptr || row.keys.isEmpty(),
                     qPrintable(name + ": its key is told nowhere"));
            if (row.menuCaption != nullptr)
                QVERIFY2(row.menuCaption->startsWith(key + u':'), qPrintable(name + ": " + *row.menuCaption + " is not led by " + key));
            if (row.help != nullptr) {
                QVERIFY2(row.help->contains(key + u':') || row.help->contains(key + u' '),
                         qPrintable(name + ": " + *row.help + " does not name " + key));
                QVERIFY2(helpBox.contains(*row.help), qPrintable(name + ": its help line is not in the help box"));
            }
            const auto* command = window.findChild<QAction*>(name);
            QVERIFY2(command != nullptr, qPrintable(name + ": not in the window"));
            QCOMPARE(command->text(), *row.caption);
            QCOMPARE(command->shortcuts(), row.keys);
        }
    }
};

QTEST_MAIN(TestTexts)
#include "test_texts.moc"
