// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "New from rule…" in the real window: the dialog's fields, its preview and reason, OK with
// the save question, and the drafted table as one undoable edit of the input editor.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QContextMenuEvent>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "app/view/paint_box.h"
#include "app/widgets/rule_dialog.h"
#include "diagram/diagram.h"
#include "engine/draft.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "qtcanvas/qt_canvas.h"
#include "qtcanvas/qt_support.h"
#include "tests/support/fake_desktop.h"

namespace {

// The user's part in the rule dialog, given to the desktop stand-in.
std::function<void(QDialog&)> InRuleDialog(std::function<void(RuleDialog&)> fill) {
    return [fill](QDialog& dialog) {
        auto* rule = qobject_cast<RuleDialog*>(&dialog);
        QVERIFY(rule);
        QVERIFY(QTest::qWaitForWindowExposed(rule));
        fill(*rule);
    };
}

std::string Text(const Editor* editor) { return std::string(editor->Text()); }

std::string Header(std::string_view table) {
    auto t = std::make_unique<vorlix::CorrectionTable>();
    const auto lines = vorlix::SplitLines(table, vorlix::FinalLineEnd::AddsEmptyLine);
    const auto result = vorlix::Recompute(*t, lines, "22.12.26", "01:02:03");
    return vorlix::JoinLines(vorlix::SplitLines(result.output, vorlix::FinalLineEnd::AddsNothing), "\r\n");
}

// What PaintDiagram draws on its own for this table and marker.
QImage Painted(std::string_view table, std::uint8_t marker, QSize size) {
    vorlix::CorrectionTable t;
    if (table.empty()) {
        t.ErrorLine = 1;
    } else {
        const auto lines = vorlix::SplitLines(table, vorlix::FinalLineEnd::AddsNothing);
        vorlix::Recompute(t, lines, {}, {});
    }
    vorlix::ViewState view;
    view.MarkerIndex = marker;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    vorlix::QtCanvas canvas(painter);
    vorlix::PaintDiagram(canvas, t, view, size.width(), size.height());
    return image;
}

QImage Shown(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

const std::string kDefaultTable = "-20;14.310;15.870\n 50;13.050;13.770\n";
const std::string kHeldTable = "-20;13.950;15.270\n  0;13.950;15.270\n 40;13.230;14.070\n 50;13.230;14.070\n";

std::string WithCrLf(std::string_view table) {
    return vorlix::JoinLines(vorlix::SplitLines(table, vorlix::FinalLineEnd::AddsNothing), "\r\n");
}

}  // namespace

class RuleDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<WindowAccess> ui;  // its parts

    void EditKeepingValid() {
        ui->seIn->setCursorPosition(1, 8);  // " 20;13.6" becomes " 20;13.65"
        QTest::keyClick(ui->seIn, Qt::Key_5);
        QVERIFY(ui->seIn->Modified());
    }

private slots:
    void init() {
        desktop = std::make_unique<FakeDesktop>();
        window = std::make_unique<TfrmMain>(*desktop);
        ui = std::make_unique<WindowAccess>(*window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        ui->seIn->setFocus();
    }
    void cleanup() {
        ui.reset();
        window.reset();
        desktop.reset();
    }

    void fieldsPreviewReasonOkAndUndo() {
        const std::string sample = Text(ui->seIn);
        bool checked = false;
        desktop->user = InRuleDialog([&](RuleDialog& d) {
            // The typical figures: a 12 V battery, 25 degrees, 2.25 V -3 mV and 2.42 V -5 mV, -20..50.
            QCOMPARE(d.cbBattery->currentText(), QStringLiteral("12 V battery (6 cells)"));
            QCOMPARE(d.seReference->value(), 25);
            QCOMPARE(d.edOn->text(), QStringLiteral("2.25"));
            QCOMPARE(d.edOnCoef->text(), QStringLiteral("-3"));
            QCOMPARE(d.edOff->text(), QStringLiteral("2.42"));
            QCOMPARE(d.edOffCoef->text(), QStringLiteral("-5"));
            QCOMPARE(d.seLowest->value(), -20);
            QCOMPARE(d.seHighest->value(), 50);
            QVERIFY(!d.chHold->isChecked());
            QVERIFY(!d.seHoldLow->isEnabled());
            QCOMPARE(d.Draft().table, kDefaultTable);
            QCOMPARE(d.lblReason->text(), QString());
            QVERIFY(d.btnOk->isEnabled());
            // The preview is the diagram of the drafted table, its marker on the reference degree.
            QCOMPARE(Shown(d.pbPreview), Painted(kDefaultTable, 45, d.pbPreview->size()));

            // Switch-on at 2.40 V meets switch-off at 35 degrees: the reason, no OK, no diagram.
            d.edOn->selectAll();
            QTest::keyClicks(d.edOn, "2.40");
            QCOMPARE(d.lblReason->text(),
                     QString::fromLatin1("switch-on (14.220 V) is not below switch-off (14.220 V) at 35 \xB0"
                                         "C: the charger would switch off before it switches on"));
            QVERIFY(!d.btnOk->isEnabled());
            QCOMPARE(Shown(d.pbPreview), Painted({}, 0, d.pbPreview->size()));
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
            QVERIFY(d.isVisible());

            // A comma is no decimal point, whatever the locale.
            d.edOn->selectAll();
            QTest::keyClicks(d.edOn, "2,25");
            QVERIFY(d.lblReason->text().startsWith(QStringLiteral("the switch-on voltage is not a number of volts")));
            QVERIFY(!d.btnOk->isEnabled());

            d.edOn->selectAll();
            QTest::keyClicks(d.edOn, "2.25");
            d.chHold->setChecked(true);
            QVERIFY(d.seHoldLow->isEnabled());
            QCOMPARE(d.seHoldLow->value(), 0);
            QCOMPARE(d.seHoldHigh->value(), 40);
            QCOMPARE(d.Draft().table, kHeldTable);
            QCOMPARE(Shown(d.pbPreview), Painted(kHeldTable, 45, d.pbPreview->size()));
            d.seHoldLow->setValue(45);  // inverted
            QVERIFY(!d.btnOk->isEnabled());
            QVERIFY(d.lblReason->text().contains(QStringLiteral("inverted")));
            d.seHoldLow->setValue(0);
            QVERIFY(d.btnOk->isEnabled());
            checked = true;
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
        });
        QTest::keyClick(ui->seIn, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->modals, 1);
        QVERIFY(checked);
        QVERIFY(desktop->questions.isEmpty());  // the start-up table is not modified: nothing to ask

        QCOMPARE(Text(ui->seIn), WithCrLf(kHeldTable));
        QCOMPARE(Text(ui->seOut), Header(kHeldTable));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
        QVERIFY(ui->seIn->Modified());
        QVERIFY(ui->commands.actSave->isEnabled());
        QCOMPARE(ui->lblStatus->text(), QString());

        // One undo gives the old table back, unmodified again; redo the drafted one.
        QTest::keyClick(ui->seIn, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(ui->seIn), sample);
        QCOMPARE(Text(ui->seOut), Header(sample));
        QVERIFY(!ui->seIn->Modified());
        QTest::keyClick(ui->seIn, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Text(ui->seIn), WithCrLf(kHeldTable));
    }

    // "Start from" fills every field with a preset's figures, which draft what the preset's rule
    // drafts; "per battery" shows the same rule's coefficients for the whole battery.
    void startFromAPresetAndCoefficientsPerBattery() {
        const auto drafted = [](const std::string& rule) {
            vorlix::CompensationRule parsed;
            const std::string reason = vorlix::ParseRule(rule, parsed);
            return reason.empty() ? vorlix::DraftTable(parsed).table : reason;
        };
        bool checked = false;
        desktop->user = InRuleDialog([&](RuleDialog& d) {
            const auto presets = vorlix::Presets();
            QCOMPARE(d.cbPreset->count(), static_cast<int>(presets.size()) + 1);
            QCOMPARE(d.cbPreset->currentText(), QStringLiteral("typical figures"));
            int window = 0;
            for (int i = 1; i < d.cbPreset->count(); ++i) {
                const vorlix::Preset& preset = presets[static_cast<std::size_t>(i - 1)];
                QCOMPARE(d.cbPreset->itemText(i), vorlix::FromLatin1(preset.name));
                d.cbPreset->setCurrentIndex(i);
                emit d.cbPreset->activated(i);
                QCOMPARE(d.Draft().table, drafted(std::string(preset.rule)));
                QVERIFY(d.btnOk->isEnabled());
                QVERIFY2(d.lblSource->text().contains(vorlix::FromLatin1(preset.source)), qPrintable(d.lblSource->text()));
                if (preset.name == "vrla-window") window = i;
            }
            QVERIFY(window > 0);
            d.cbPreset->setCurrentIndex(window);
            emit d.cbPreset->activated(window);
            QVERIFY(d.chHold->isChecked());
            QVERIFY(d.seHoldLow->isEnabled());
            QCOMPARE(d.seHoldLow->value(), 5);
            QCOMPARE(d.seHoldHigh->value(), 40);
            const std::string held = d.Draft().table;

            // The same rule per battery: -3 and -5 mV/°C a cell are -18 and -30 for six cells.
            d.cbCoefficients->setCurrentIndex(1);
            QCOMPARE(d.edOnCoef->text(), QStringLiteral("-18"));
            QCOMPARE(d.edOffCoef->text(), QStringLiteral("-30"));
            QCOMPARE(d.Draft().table, held);
            // Another battery keeps the whole battery's coefficient.
            d.cbBattery->setCurrentIndex(d.cbBattery->findData(3));
            QCOMPARE(d.Draft().table, drafted("preset=vrla-window,cells=3,on-coef-battery=-18,off-coef-battery=-30"));
            d.cbCoefficients->setCurrentIndex(0);
            QCOMPARE(d.edOnCoef->text(), QStringLiteral("-6"));
            QCOMPARE(d.edOffCoef->text(), QStringLiteral("-10"));
            // One that the cells do not divide: to the nearest microvolt a cell.
            d.cbCoefficients->setCurrentIndex(1);
            d.edOnCoef->setText(QStringLiteral("-10"));
            d.cbCoefficients->setCurrentIndex(0);
            QCOMPARE(d.edOnCoef->text(), QStringLiteral("-3.333"));

            // The typical figures again, shown per battery as chosen.
            d.cbCoefficients->setCurrentIndex(1);
            d.cbPreset->setCurrentIndex(0);
            emit d.cbPreset->activated(0);
            QCOMPARE(d.cbBattery->currentData().toInt(), 6);
            QCOMPARE(d.edOnCoef->text(), QStringLiteral("-18"));
            QCOMPARE(d.edOffCoef->text(), QStringLiteral("-30"));
            QVERIFY(!d.chHold->isChecked());
            QCOMPARE(d.Draft().table, kDefaultTable);
            checked = true;
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
        });
        ui->commands.actNewFromRule->trigger();
        QVERIFY(checked);
        QCOMPARE(Text(ui->seIn), WithCrLf(kDefaultTable));
    }

    void okAsksAboutAModifiedTable_data() {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("saveAs");  // the save dialog's answer after Yes
        QTest::addColumn<bool>("drafted");
        QTest::newRow("Cancel keeps the dialog, then Cancel of the dialog") << QList<Answer>{Answer::Cancel} << ""
                                                                            << false;
        QTest::newRow("Cancel, then No") << QList<Answer>{Answer::Cancel, Answer::No} << "" << true;
        QTest::newRow("Yes, saved") << QList<Answer>{Answer::Yes} << "t.txt" << true;
        QTest::newRow("Yes, save dialog cancelled: stays") << QList<Answer>{Answer::Yes} << "" << false;
    }
    void okAsksAboutAModifiedTable() {
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, saveAs);
        QFETCH(bool, drafted);
        QTemporaryDir dir;
        EditKeepingValid();
        const std::string edited = Text(ui->seIn);
        desktop->answers = answers;
        if (!saveAs.isEmpty()) desktop->files << dir.filePath(saveAs);
        int presses = 0;
        desktop->user = InRuleDialog([&](RuleDialog& d) {
            for (const Answer& answer : answers) {
                Q_UNUSED(answer);
                ++presses;
                QTest::mouseClick(d.btnOk, Qt::LeftButton);
                if (!d.isVisible()) return;
            }
            QTest::mouseClick(d.buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        ui->commands.actNewFromRule->trigger();
        QCOMPARE(desktop->questions.size(), answers.size());
        for (const QString& question : desktop->questions)
            QCOMPARE(question, QStringLiteral("Warning|Save Changes to File?"));
        QCOMPARE(Text(ui->seIn), drafted ? WithCrLf(kDefaultTable) : edited);
        if (!saveAs.isEmpty()) {
            QFile saved(dir.filePath(saveAs));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll().toStdString(), edited);
        }
        if (drafted) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
            QTest::keyClick(ui->seIn, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Text(ui->seIn), edited);
            QCOMPARE(ui->seIn->Modified(), saveAs.isEmpty());  // back at the saved text, or still unsaved
        }
    }

    // The command sits in the input editor's menu and on Ctrl+N; the menu bar keeps its seven
    // items, all of them inside the 725 pixels of the row.
    void reachableWithoutCrowdingTheMenuBar() {
        // The caption, the key and both context menus' items, whole, stand in
        // golden/window_texts.txt (test_texts.cpp).
        QCOMPARE(ui->commands.pMenuIn->actions().first(), ui->commands.actNewFromRule);
        QVERIFY(!ui->commands.pMenu->actions().contains(ui->commands.actNewFromRule));
        QCOMPARE(window->menuBar()->actions().size(), 7);
        QCOMPARE(window->menuBar()->width(), 725);
        for (QAction* item : window->menuBar()->actions()) {
            const QRect area = window->menuBar()->actionGeometry(item);
            QVERIFY2(area.isValid() && area.right() < 725, qPrintable(item->text()));
        }
        // The menu bar's letters are all taken elsewhere; Ctrl+N also works from the output editor.
        desktop->user = InRuleDialog([](RuleDialog& d) { d.reject(); });
        ui->seOut->setFocus();
        QTest::keyClick(ui->seOut, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->modals, 1);
    }

    // By mouse: the first item of the input editor's context menu; the output editor keeps
    // the menu it had.
    void fromTheInputEditorsContextMenu_data() {
        QTest::addColumn<bool>("input");
        QTest::newRow("input editor: New from rule...") << true;
        QTest::newRow("output editor: the menu as it was") << false;
    }
    void fromTheInputEditorsContextMenu() {
        QFETCH(bool, input);
        desktop->user = InRuleDialog([](RuleDialog& d) { d.reject(); });
        Editor* editor = input ? ui->seIn : ui->seOut;
        QMenu* shown = nullptr;
        QTimer::singleShot(0, this, [&] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!shown) return;
            QAction* first = shown->actions().value(0);
            shown->close();
            if (first == ui->commands.actNewFromRule) first->trigger();
        });
        const QPoint at(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(editor->viewport(), &event);
        QCOMPARE(shown, input ? ui->commands.pMenuIn : ui->commands.pMenu);
        QCOMPARE(desktop->modals, input ? 1 : 0);
    }

    // The preview is at least the window's diagram wide, so no readout or label is cut or runs
    // into the next, and it grows with the dialog; the readouts' last text ends inside it.
    void previewIsWideEnoughAndGrows() {
        bool checked = false;
        desktop->user = InRuleDialog([&](RuleDialog& d) {
            QVERIFY(d.pbPreview->width() >= 725);
            QCOMPARE(d.pbPreview->height(), 200);
            const QImage shown = Shown(d.pbPreview);
            QCOMPARE(shown, Painted(kDefaultTable, 45, d.pbPreview->size()));
            // The window's diagram at 725 keeps its readouts inside: so does the preview.
            const QImage wide = Painted(kDefaultTable, 45, QSize(d.pbPreview->width() + 200, 200));
            QCOMPARE(shown.copy(0, 0, 725, 40), wide.copy(0, 0, 725, 40));
            const QSize before = d.pbPreview->size();
            d.resize(d.width() + 300, d.height() + 100);
            QTRY_COMPARE(d.pbPreview->size(), before + QSize(300, 100));
            QCOMPARE(Shown(d.pbPreview), Painted(kDefaultTable, 45, d.pbPreview->size()));
            checked = true;
            d.reject();
        });
        ui->commands.actNewFromRule->trigger();
        QVERIFY(checked);
    }

    // The focus starts in the battery box, and the box shows it from the start.
    void focusMarkFromTheStart() {
        bool checked = false;
        desktop->user = InRuleDialog([&](RuleDialog& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(QApplication::focusWidget(), d.cbBattery);
            const QImage focused = Shown(d.cbBattery);
            d.seReference->setFocus();
            QVERIFY(Shown(d.cbBattery) != focused);
            checked = true;
            d.reject();
        });
        ui->commands.actNewFromRule->trigger();
        QVERIFY(checked);
    }

    // The warning of a table whose switch-on meets switch-off reaches the status line.
    void statusLineWarnsOfCrossingCurves() {
        ui->seIn->ReplaceText("0;13;14\n10;14;13");
        window->seInChange();
        QCOMPARE(ui->lblStatus->text(),
                 QString::fromLatin1("switch-on threshold is not below switch-off at 5 \xB0"
                                     "C and 5 more degrees: the charger would switch off before it switches on"));
    }

    void helpGainsOneLine() {
        const QStringList lines = TfrmMain::HelpText().split(u'\n');
        // and after it one line for each of the diagram's three commands, one for comparing, three
        // for the keys the window reads itself
        QCOMPARE(lines.size(), 31);
        QCOMPARE(lines[22], QStringLiteral("The cariage return character <CR> is a line terminator."));
        QVERIFY(lines[23].startsWith(QString::fromUtf8("Ctrl+N: New from rule\u2026")));
    }
};

QTEST_MAIN(RuleDialogTest)
#include "test_rule_dialog.moc"
