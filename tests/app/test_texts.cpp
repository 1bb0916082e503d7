// The window's given texts, whole, against one golden file: every command's caption and keys,
// the menu row, the context menus and the help box. The captions' odd spellings ("Expot
// header", "actright", "cariage") are the program's own; the golden file holds them so that
// nobody corrects them unseen. The window is read through Qt's object tree alone.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <algorithm>

#include "app/main_window.h"
#include "tests/app/fake_desktop.h"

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

}  // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void givenTexts() {
        QFile golden(QStringLiteral(GOLDEN_TEXTS));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
        QVERIFY(!expected.isEmpty() && expected.takeLast().isEmpty());  // the file ends with a line end
        FakeDesktop desktop;
        TfrmMain window(desktop);
        const QStringList actual = WindowTexts(window, desktop);
        for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("line %1: \"%2\", golden \"%3\"")
                                                               .arg(i + 1).arg(actual[i], expected[i])));
        QCOMPARE(actual.size(), expected.size());
    }
};

QTEST_MAIN(TestTexts)
#include "test_texts.moc"
