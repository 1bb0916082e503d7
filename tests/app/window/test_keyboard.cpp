// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse and for a screen reader: the focus round its controls by
// Ctrl+Tab, the diagram's keys and focus frame, the editors' menus from the keyboard with their
// editing commands, the controls' names and what a reader reads, and the status line's
// words about the marked line and about what a command just did.
#include <QAccessible>
#include <QAction>
#include <cstdlib>
#include <QApplication>
#include <QClipboard>
#include <QSplitter>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "app/view/paint_box.h"
#include "app/widgets/rule_dialog.h"
#include "app/widgets/status_flash.h"
#include "tests/support/fake_desktop.h"

namespace {

// What a menu shows for an item: its caption and, after a tab, its key.
class MenuProbe : public QMenu {
public:
    static QString Shown(QMenu* menu, QAction* action) {
        QStyleOptionMenuItem option;
        static_cast<MenuProbe*>(menu)->initStyleOption(&option, action);
        return option.text;
    }
};

// Runs `look` on the popup menu once it is open, then closes it; the menu's own loop runs
// meanwhile.
void WhenMenuOpens(QObject* context, std::function<void(QMenu*)> look) {
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, look] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        look(menu);
        if (menu->isVisible()) menu->close();
    });
    timer->start();
}

QStringList Items(QMenu* menu) {
    QStringList items;
    for (QAction* item : menu->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
    return items;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<WindowAccess> ui;  // its parts
    std::unique_ptr<QTemporaryDir> dir;

    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused() ? Focused() : window.get(), key, modifiers);
    }

private slots:
    void init() {
        desktop = std::make_unique<FakeDesktop>();
        window = std::make_unique<TfrmMain>(*desktop);
        ui = std::make_unique<WindowAccess>(*window);
        dir = std::make_unique<QTemporaryDir>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(ui->pbDiagram->size(), QSize(725, 200));
        ui->seIn->setFocus();
    }
    void cleanup() {
        ui.reset();
        window.reset();
        desktop.reset();
    }

    // Ctrl+Tab: input, output, diagram, Diagram button, and round again; Ctrl+Shift+Tab back.
    // No editor gets a tab character from it.
    void ctrlTabGoesRound() {
        const std::string input(ui->seIn->Text()), output(ui->seOut->Text());
        const QList<QWidget*> ring{ui->seIn, ui->seOut, ui->pbDiagram, ui->commands.btnDiagram};
        for (int i = 1; i <= 8; ++i) {
            Key(Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(Focused(), ring[i % 4]);
        }
        for (int i = 7; i >= 0; --i) {
            // Shift+Tab comes as Backtab, with Shift still held.
            Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(Focused(), ring[i % 4]);
        }
        QCOMPARE(std::string(ui->seIn->Text()), input);
        QCOMPARE(std::string(ui->seOut->Text()), output);
        // A click on the diagram moves the marker and leaves the keyboard where it was.
        QTest::mouseClick(ui->pbDiagram, Qt::LeftButton, {}, QPoint(104, 100));
        QCOMPARE(Focused(), ui->seIn);
    }

    // The focused diagram: arrows as F8 and F9, Home and End to the ends; other keys reach the
    // window as before (Esc ends it).
    void diagramKeysMoveTheMarker() {
        ui->pbDiagram->setFocus();
        struct Step {
            Qt::Key key;
            int marker;
        };
        for (const Step step : {Step{Qt::Key_Left, 0}, Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2},
                                Step{Qt::Key_Left, 1}, Step{Qt::Key_End, 80}, Step{Qt::Key_Right, 80},
                                Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0}}) {
            Key(step.key);
            QCOMPARE(int(ui->view.MarkerIndex), step.marker);
            QCOMPARE(ui->commands.actLeft->isEnabled(), step.marker != 0);
            QCOMPARE(ui->commands.actRight->isEnabled(), step.marker != 80);
        }
        Key(Qt::Key_F9);
        QCOMPARE(int(ui->view.MarkerIndex), 1);
        QCOMPARE(Focused(), ui->pbDiagram);
        Key(Qt::Key_Escape);
        QCOMPARE(desktop->terminations, 1);
    }

    // The frame lies along the edge, on the diagram's black ground: nothing the diagram paints
    // changes.
    void focusedDiagramIsFramedOutsideItsPixels() {
        const QImage plain = ui->pbDiagram->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ui->pbDiagram->setFocus();
        const QImage framed = ui->pbDiagram->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(framed.size(), plain.size());
        const qreal ratio = framed.devicePixelRatio();
        const int edge = static_cast<int>(PaintBox::kFocusFrame * ratio);
        int frame = 0;
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                const bool border = x < edge || y < edge || x >= framed.width() - edge || y >= framed.height() - edge;
                if (border && plain.pixel(x, y) == qRgb(0, 0, 0)) {
                    QCOMPARE(framed.pixel(x, y), ui->pbDiagram->palette().color(QPalette::Highlight).rgb());
                    ++frame;
                } else if (framed.pixel(x, y) != plain.pixel(x, y)) {
                    QFAIL(qPrintable(QString("pixel %1,%2 changed").arg(x).arg(y)));
                }
            }
        // All round: nearly all of the edge is ground (the readouts reach the right edge).
        QVERIFY2(frame > 2 * edge * (framed.width() + framed.height()) * 9 / 10, qPrintable(QString::number(frame)));
        // The button shows the focus too.
        const QImage button = ui->commands.btnDiagram->grab().toImage();
        ui->commands.btnDiagram->setFocus();
        QVERIFY(ui->commands.btnDiagram->grab().toImage() != button);
    }

    // Shift+F10 and the Menu key open the editor's menu at the caret, the given items first and
    // the editing commands below a separator, each enabled as it can act.
    void editorMenuAtTheCaretWithEditingCommands_data() {
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("input editor, Shift+F10") << true << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("input editor, Menu key") << true << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("output editor, Shift+F10") << false << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void editorMenuAtTheCaretWithEditingCommands() {
        QFETCH(bool, input);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Editor* editor = input ? ui->seIn : ui->seOut;
        editor->setFocus();
        editor->setCursorPosition(2, 4);
        QCursor::setPos(editor->mapToGlobal(QPoint(editor->width() - 10, editor->height() - 10)));
        const QPoint caret = editor->CaretPoint();
        QStringList items;
        QMenu* shown = nullptr;
        QPoint at;
        QRect shownAt;
        QString undoShown;
        WhenMenuOpens(this, [&](QMenu* menu) {
            shown = menu;
            items = Items(menu);
            at = menu->pos();
            shownAt = menu->geometry();
            undoShown = MenuProbe::Shown(menu, menu->actions().value(menu->actions().size() - 7));
        });
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown, input ? ui->commands.pMenuIn : ui->commands.pMenu);
        // At the caret, or, on an axis where the menu would leave the screen, moved back just
        // inside its edge.
        const QRect screen = editor->screen()->availableGeometry();
        const bool xFits = std::abs(at.x() - caret.x()) <= 2 || (at.x() < caret.x() && shownAt.right() >= screen.right() - 2);
        const bool yFits = std::abs(at.y() - caret.y()) <= 2 || (at.y() < caret.y() && shownAt.bottom() >= screen.bottom() - 2);
        QVERIFY2(xFits && yFits,
                 qPrintable(QString("menu at %1,%2, caret at %3,%4").arg(at.x()).arg(at.y()).arg(caret.x()).arg(caret.y())));
        QStringList given;
        for (QAction* item : (input ? ui->commands.pMenuIn : ui->commands.pMenu)->actions())
            given << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
        // The editing commands join the menu only while it is open.
        QCOMPARE(items.mid(0, given.size()), given);
        QCOMPARE(items.mid(given.size()), (QStringList{"-", "&Undo (off)", "&Redo (off)", "Cu&t (off)", "&Copy (off)",
                                                       QStringLiteral("&Paste") + (QGuiApplication::clipboard()->text().isEmpty() ? " (off)" : ""),
                                                       "&Delete (off)", "Select &All"}));
        QCOMPARE(undoShown, QStringLiteral("&Undo\t") + QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
    }

    // The commands act on the editor whose menu it is, as the user's own edits: the recompute
    // follows, and Undo brings the text back.
    void editingCommandsEditAsTheUserDoes() {
        Editor* editor = ui->seIn;
        const std::string sample(editor->Text());
        const auto fromMenu = [&](const QString& caption) {
            bool found = false;
            WhenMenuOpens(this, [&](QMenu* menu) {
                for (QAction* item : menu->actions())
                    if (item->text() == caption && item->isEnabled()) {
                        found = true;
                        menu->close();
                        item->trigger();
                        return;
                    }
            });
            QTest::keyClick(editor, Qt::Key_F10, Qt::ShiftModifier);
            QVERIFY2(found, qPrintable(caption));
        };
        editor->setFocus();
        fromMenu(QStringLiteral("Select &All"));
        QVERIFY(editor->hasSelectedText());
        fromMenu(QStringLiteral("Cu&t"));
        QCOMPARE(std::string(editor->Text()), std::string());
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), sample);
        QCOMPARE(ui->seOut->text(), QStringLiteral("[Error] in line: (1)"));
        QVERIFY(editor->Modified());
        fromMenu(QStringLiteral("&Undo"));
        QCOMPARE(std::string(editor->Text()), sample);
        QVERIFY(!editor->Modified());
        QVERIFY(ui->commands.actExport->isEnabled());
        editor->setSelection(0, 0, 0, 3);  // "-30"
        fromMenu(QStringLiteral("&Delete"));
        QCOMPARE(std::string(editor->Text()), sample.substr(3));
        fromMenu(QStringLiteral("&Paste"));
        QCOMPARE(std::string(editor->Text()), sample + sample.substr(3));
    }

    // Every item of the menus added to the given ones has a mnemonic of its own in its menu; the
    // given context menu items (Open.., Save.., Expot header, Help) keep their captions.
    void addedMenuItemsHaveUniqueMnemonics() {
        const QSet<QString> given{QStringLiteral("Open.."), QStringLiteral("Save.."), QStringLiteral("Expot header"),
                                  QStringLiteral("Help")};
        const auto check = [&](const QString& name, const QStringList& items) {
            QSet<QChar> taken;
            for (const QString& item : items) {
                if (item == QStringLiteral("-")) continue;
                const QString caption = item.section(u'\t', 0, 0);
                if (given.contains(caption)) {
                    QVERIFY2(!caption.contains(u'&'), qPrintable(name + ": " + caption));
                    continue;
                }
                QCOMPARE(caption.count(u'&'), 1);
                const qsizetype at = caption.indexOf(u'&');
                QVERIFY2(at + 1 < caption.size(), qPrintable(name + ": " + caption));
                const QChar key = caption.at(at + 1).toLower();
                QVERIFY2(!taken.contains(key), qPrintable(name + ": a second " + key + " in " + caption));
                taken << key;
            }
        };
        QStringList diagram;
        for (QAction* item : ui->commands.pDiagramMenu->actions()) diagram << (item->isSeparator() ? "-" : item->text());
        check(QStringLiteral("the diagram's menu"), diagram);
        for (Editor* editor : {ui->seIn, ui->seOut}) {
            QStringList items;
            WhenMenuOpens(this, [&](QMenu* menu) { items = Items(menu); });
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_F10, Qt::ShiftModifier);
            QVERIFY(!items.isEmpty());
            for (QString& item : items) item.remove(QStringLiteral(" (off)"));
            check(editor->objectName(), items);
        }
    }

    // A menu that does not drop from the menu bar shows its keys too, even where the desktop
    // would hide them.
    void diagramMenuShowsTheKeys() {
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
        const QString save = MenuProbe::Shown(ui->commands.pDiagramMenu, ui->commands.actSaveDiagram);
        const QString copy = MenuProbe::Shown(ui->commands.pDiagramMenu, ui->commands.actCopyDiagram);
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
        QCOMPARE(save, QStringLiteral("&Save diagram..\tF6"));
        QCOMPARE(copy, QStringLiteral("&Copy diagram\t") +
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C).toString(QKeySequence::NativeText));
    }

    // The Menu key in the focused diagram opens the diagram's menu at the marker.
    void focusedDiagramOpensItsMenu() {
        ui->pbDiagram->setFocus();
        QCursor::setPos(ui->seOut->mapToGlobal(QPoint(50, 50)));
        Key(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(ui->commands.pDiagramMenu->isVisible());
        QCOMPARE(ui->commands.pDiagramMenu->pos(), ui->pbDiagram->mapToGlobal(QPoint(ui->view.MarkerX, 40)));
        ui->commands.pDiagramMenu->close();
    }

    void everyControlHasANameAndADescription() {
        for (QWidget* control : QList<QWidget*>{ui->seIn, ui->seOut, ui->commands.btnDiagram, ui->Splitter1,
                                                ui->Splitter2}) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
        }
        QCOMPARE(ui->seIn->accessibleName(), QStringLiteral("Input editor"));
        QCOMPARE(ui->seOut->accessibleName(), QStringLiteral("Output editor"));
        QCOMPARE(ui->pbDiagram->accessibleName(), QStringLiteral("Diagram"));
        QCOMPARE(ui->lblStatus->accessibleName(), QStringLiteral("Status line"));
        RuleDialog dialog(window.get());
        for (QWidget* field : QList<QWidget*>{dialog.cbBattery, dialog.seReference, dialog.edOn, dialog.edOnCoef,
                                              dialog.edOff, dialog.edOffCoef, dialog.seLowest, dialog.seHighest,
                                              dialog.chHold, dialog.seHoldLow, dialog.seHoldHigh, dialog.pbPreview,
                                              dialog.lblReason, dialog.btnOk}) {
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->metaObject()->className()));
            QVERIFY2(!field->accessibleDescription().isEmpty(), qPrintable(field->accessibleName()));
        }
    }

    // The diagram's description follows the marker and the table (the AT-SPI test hears it
    // change: offscreen there is no reader to tell).
    void diagramDescriptionFollowsTheMarker() {
        const QString degree = QString(QChar(0xB0));
        QCOMPARE(ui->pbDiagram->accessibleDescription(),
                 "-30 " + degree + "C: switch-off 16.200 V, switch-on 14.500 V");
        ui->commands.actRight->trigger();
        QCOMPARE(ui->pbDiagram->accessibleDescription(),
                 "-29 " + degree + "C: switch-off 16.170 V, switch-on 14.482 V");
        ui->seIn->ReplaceText("x");
        window->seInChange();
        QCOMPARE(ui->pbDiagram->accessibleDescription(), QStringLiteral("Diagram No Avaiable.."));
    }

    // The status line's description is its text, after every change (the AT-SPI test hears
    // the change announced).
    void statusChangesAreAnnounced() {
        ui->seIn->setCursorPosition(1, 8);
        QTest::keyClick(ui->seIn, Qt::Key_X);
        const QString reason = ui->lblStatus->text();
        QVERIFY(!reason.isEmpty());
        QCOMPARE(ui->lblStatus->accessibleDescription(), reason);
        QTest::keyClick(ui->seIn, Qt::Key_Backspace);
        QCOMPARE(ui->lblStatus->accessibleDescription(), QString());
    }

    // What a reader finds (the events that tell it, Orca's test hears): the diagram is a slider
    // over the degrees, and after each step while it has the focus its one part is the new
    // reading; the status line is a status bar whose value is its text, with a notification of
    // that text inside it.
    void readersFindTheChanges() {
        const QString degree = QString(QChar(0xB0));
        QAccessibleInterface* diagram = QAccessible::queryAccessibleInterface(ui->pbDiagram);
        QCOMPARE(diagram->role(), QAccessible::Slider);
        QVERIFY(diagram->valueInterface());
        QCOMPARE(diagram->valueInterface()->currentValue().toInt(), -30);
        QCOMPARE(diagram->valueInterface()->minimumValue().toInt(), -30);
        QCOMPARE(diagram->valueInterface()->maximumValue().toInt(), 50);
        QCOMPARE(diagram->childCount(), 0);
        ui->pbDiagram->setFocus();
        for (const auto& [key, reading] : {std::pair{Qt::Key_Right, "-29 " + degree + "C: switch-off 16.170 V, switch-on 14.482 V"},
                                           std::pair{Qt::Key_End, "50 " + degree + "C: switch-off 13.800 V, switch-on 13.400 V"}}) {
            QTest::keyClick(ui->pbDiagram, key);
            QCOMPARE(diagram->childCount(), 1);
            QCOMPARE(diagram->child(0)->text(QAccessible::Name), reading);
            QCOMPARE(diagram->child(0)->parent(), diagram);
        }
        QCOMPARE(diagram->valueInterface()->currentValue().toInt(), 50);
        diagram->valueInterface()->setCurrentValue(0);  // a reader may set it, as a slider's
        QCOMPARE(ui->pbDiagram->accessibleDescription(), "0 " + degree + "C: switch-off 15.300 V, switch-on 13.960 V");

        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(ui->lblStatus);
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Status line"));
        ui->commands.actCopyDiagram->trigger();
        QCOMPARE(status->text(QAccessible::Value), QStringLiteral("Diagram copied"));
        QAccessibleInterface* notice = nullptr;
        for (int i = 0; i < status->childCount(); ++i)
            if (status->child(i)->role() == QAccessible::Notification) notice = status->child(i);
        QVERIFY(notice);
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Diagram copied"));
        QVERIFY(!notice->state().invisible);
    }

    // The reason speaks of the line the margin marks; the output's report stays as it was.
    void statusReasonMatchesTheMarkedLine_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("span past the last line") << "-30;14.5;16.2\r\n20;13.6\r\n60;13.4" << "[Error] in line: (4)" << 3
                                                 << "lines 1 and 3: temperatures -30 and 60 span more than 80 degrees";
        QTest::newRow("a failing line 2 before too few points")
            << "-30;14.5;16.2\r\n20;13.x" << "[Error] in line: (1)" << 2
            << "line 2: voltage is not a number; so the table has fewer than two points and the header names line 1";
        QTest::newRow("a failing line") << "-30;14.5;16.2\r\n20;13.6\r\n10;13" << "[Error] in line: (3)" << 3
                                        << "line 3: temperature not greater than the previous point";
    }
    void statusReasonMatchesTheMarkedLine() {
        QFETCH(QString, table);
        QFETCH(QString, report);
        QFETCH(int, marked);
        QFETCH(QString, reason);
        ui->seIn->ReplaceText(table.toStdString());
        window->seInChange();
        QCOMPARE(ui->seOut->text(), report);
        QCOMPARE(ui->lblStatus->text(), reason);
        for (int line = 0; line < ui->seIn->lines(); ++line)
            QCOMPARE(ui->seIn->markersAtLine(line) != 0, line + 1 == marked);
    }

    // After a command the status line says what it did, for a few seconds, then shows what it
    // showed before; a recompute meanwhile ends it at once.
    void statusSaysWhatACommandDid() {
        ui->seIn->setCursorPosition(1, 8);
        QTest::keyClick(ui->seIn, Qt::Key_X);
        const QString reason = ui->lblStatus->text();
        QTest::keyClick(ui->seIn, Qt::Key_Backspace);
        QCOMPARE(ui->lblStatus->text(), QString());

        const QString header = dir->filePath(QStringLiteral("usertcdata.h"));
        desktop->files = {header};
        ui->commands.actExport->trigger();
        QCOMPARE(ui->lblStatus->text(), "Header exported to " + QDir::toNativeSeparators(header));
        QTRY_COMPARE_WITH_TIMEOUT(ui->lblStatus->text(), QString(), StatusFlash::kMilliseconds + 2000);

        const QString table = dir->filePath(QStringLiteral("table.txt"));
        desktop->files = {table};
        ui->commands.actSave->trigger();
        QCOMPARE(ui->lblStatus->text(), "Table saved to " + QDir::toNativeSeparators(table));
        const QString picture = dir->filePath(QStringLiteral("table.png"));
        desktop->files = {picture};
        ui->commands.actSaveDiagram->trigger();
        QCOMPARE(ui->lblStatus->text(), "Diagram saved to " + QDir::toNativeSeparators(picture));
        ui->commands.actCopyDiagram->trigger();
        QCOMPARE(ui->lblStatus->text(), QStringLiteral("Diagram copied"));
        QTest::keyClick(ui->seIn, Qt::Key_X);
        QCOMPARE(ui->lblStatus->text(), reason);
        QVERIFY(!ui->lblStatus->Flashing());
        // A cancelled dialog says nothing.
        desktop->files = {QString()};
        ui->commands.actExport->trigger();
        QCOMPARE(ui->lblStatus->text(), reason);
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
