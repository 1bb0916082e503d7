// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees after each key must not depend on how the recompute reaches the screen:
// the window that repaints only what changed shows, pixel for pixel, what the window that
// clears the output and repaints everything shows. The pixels are the ones on the screen (the
// platform's copy of the window), not a fresh rendering, so a line left unpainted shows.
// Likewise the diagram must not depend on how the marker reached its degree (keys or a click),
// and its white stem stands on that degree's grid column.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "tests/support/fake_desktop.h"

namespace {

// Answers nothing; its clock moves on by a second at every reading, so that each header
// differs from the one before in its time, as it does while the user types.
class TickingDesktop final : public Desktop {
public:
    QString ChooseFile(QWidget*, const FileDialog&, int* = nullptr) override { return {}; }
    Answer Ask(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void Show(QWidget*, MessageKind, const QString&, const QString&) override {}
    ClockTexts Now() override {
        ++seconds_;
        const std::string time = QStringLiteral("%1:%2:%3")
                                     .arg(seconds_ / 3600 % 24, 2, 10, QLatin1Char('0'))
                                     .arg(seconds_ / 60 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(seconds_ % 60, 2, 10, QLatin1Char('0'))
                                     .toStdString();
        // Widths change too: the seconds count on past a day in the hour field's place.
        return {"22.12.26", seconds_ > 40 ? "1" + time : time};
    }
    void Terminate() override {}

private:
    int seconds_ = 3595;
};

struct Step {
    const char* name;
    std::function<void(TfrmMain&)> act;
};

void Key(TfrmMain& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : WindowAccess(w).seIn;
    QTest::keyClick(target, key, modifiers);
}

void Type(TfrmMain& w, const char* text) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : WindowAccess(w).seIn;
    QTest::keyClicks(target, QString::fromLatin1(text));
}

// The character after `text` in the first input line that begins with it, typed over with
// `character`: one edit.
void Overtype(TfrmMain& w, const char* text, const char* character) {
    Editor* input = WindowAccess(w).seIn;
    const QString start = QString::fromLatin1(text);
    for (int line = 0; line < input->lines(); ++line) {
        if (input->text(line).startsWith(start)) {
            const int index = static_cast<int>(start.size());
            input->setSelection(line, index, line, index + 1);
            Type(w, character);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no line begins with \"%1\"").arg(start)));
}

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"start", [](TfrmMain&) {}},
        {"caret to line 2", [](TfrmMain& w) { WindowAccess(w).seIn->setCursorPosition(1, 8); }},
        {"a digit keeps the table valid", [](TfrmMain& w) { Type(w, "5"); }},
        {"backspace", [](TfrmMain& w) { Key(w, Qt::Key_Backspace); }},
        {"more digits", [](TfrmMain& w) { Type(w, "12"); }},
        {"a letter makes line 2 fail", [](TfrmMain& w) { Type(w, "x"); }},
        {"the error moves", [](TfrmMain& w) { Key(w, Qt::Key_Backspace), Key(w, Qt::Key_Down), Type(w, "y"); }},
        {"valid again", [](TfrmMain& w) { Key(w, Qt::Key_Backspace); }},
        {"a new line", [](TfrmMain& w) { Key(w, Qt::Key_End), Key(w, Qt::Key_Return); }},
        {"a point in it", [](TfrmMain& w) { Type(w, "27;13.5"); }},
        {"marker right", [](TfrmMain& w) { Key(w, Qt::Key_F9), Key(w, Qt::Key_F9); }},
        {"output scrolled down", [](TfrmMain& w) { WindowAccess(w).seOut->verticalScrollBar()->setValue(40); }},
        {"a key scrolls it back", [](TfrmMain& w) { Type(w, "1"); }},
        {"output scrolled sideways", [](TfrmMain& w) { WindowAccess(w).seOut->horizontalScrollBar()->setValue(30); }},
        {"a key brings it back", [](TfrmMain& w) { Key(w, Qt::Key_Backspace); }},
        {"an edit in the output", [](TfrmMain& w) {
             WindowAccess(w).seOut->setFocus();
             WindowAccess(w).seOut->setCursorPosition(3, 2);
             Type(w, "abc");
         }},
        {"back in the input", [](TfrmMain& w) {
             WindowAccess(w).seIn->setFocus();
             Type(w, "9");
         }},
        {"a selection in the output", [](TfrmMain& w) {
             WindowAccess(w).seOut->setSelection(1, 0, 4, 5);
             WindowAccess(w).seIn->setFocus();
             Key(w, Qt::Key_Backspace);
         }},
        {"the text taken away", [](TfrmMain& w) {
             Key(w, Qt::Key_A, Qt::ControlModifier);
             Key(w, Qt::Key_Delete);
         }},
        {"undone", [](TfrmMain& w) { Key(w, Qt::Key_Z, Qt::ControlModifier); }},
        {"a narrower output", [](TfrmMain& w) { WindowAccess(w).Splitter1->setSizes({400, 322}); }},
        {"a key with it", [](TfrmMain& w) { Type(w, "3"); }},
        {"a taller window", [](TfrmMain& w) { w.resize(w.width(), w.height() + 120); }},
        {"keys again", [](TfrmMain& w) { Key(w, Qt::Key_Backspace), Type(w, "44"); }},
        // The diagram repaints only what a change touched: the marker's columns and levels, the
        // readouts, the curves' segments next to a point that moved.
        {"the sample again", [](TfrmMain& w) {
             WindowAccess(w).seIn->ReplaceAsEdit(vorlix::JoinLines(vorlix::kSampleTable, "\r\n"));
         }},
        {"marker right once more", [](TfrmMain& w) { Key(w, Qt::Key_F9); }},
        {"marker left", [](TfrmMain& w) { Key(w, Qt::Key_F8); }},
        {"a click moves the marker far", [](TfrmMain& w) {
             QTest::mouseClick(WindowAccess(w).pbDiagram, Qt::LeftButton, {}, QPoint(600, 100));
         }},
        {"the marker back by a click", [](TfrmMain& w) {
             QTest::mouseClick(WindowAccess(w).pbDiagram, Qt::LeftButton, {}, QPoint(60, 100));
         }},
        {"an interior point's voltage", [](TfrmMain& w) { Overtype(w, " 30;13.", "5"); }},
        {"the last point's off voltage", [](TfrmMain& w) { Overtype(w, " 50;13.4;13.", "9"); }},
        {"a point's temperature", [](TfrmMain& w) { Overtype(w, " 4", "2"); }},
        {"the focused diagram's End", [](TfrmMain& w) {
             WindowAccess(w).pbDiagram->setFocus();
             Key(w, Qt::Key_End);
         }},
        {"and its Left", [](TfrmMain& w) { Key(w, Qt::Key_Left); }},
        {"back in the input, the marker kept", [](TfrmMain& w) { WindowAccess(w).seIn->setFocus(), Type(w, "1"); }},
    };
    return steps;
}

// Lets every paint, layout and timer of the step happen, then takes the screen's pixels.
QImage Settle(TfrmMain& w) {
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(15);
    }
    return w.screen()->grabWindow(w.winId()).toImage();
}

std::vector<QImage> Run(bool repaintWhole) {
    TickingDesktop desktop;
    TfrmMain window(desktop, repaintWhole ? RepaintPolicy::Whole : RepaintPolicy::Touched);
    // A blinking caret would make the pictures depend on the time they were taken.
    for (Editor* editor : {WindowAccess(window).seIn, WindowAccess(window).seOut}) editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    window.activateWindow();
    WindowAccess(window).seIn->setFocus();
    std::vector<QImage> pictures;
    for (const Step& step : Steps()) {
        step.act(window);
        pictures.push_back(Settle(window));
    }
    return pictures;
}

// The diagram as its widget paints it, one pixel per pixel whatever the screen's scale.
QImage Diagram(TfrmMain& w) {
    QWidget* box = w.findChild<QWidget*>(QStringLiteral("pbDiagram"));
    if (box == nullptr) return {};
    QCoreApplication::processEvents();
    QImage image(box->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    box->render(&image);
    return image;
}

// The column of the marker's white stem, which runs from the top grid line (40) to one row above
// the bottom one; -1 when no column holds it. Looked for below the top grid line's row, which
// the readouts' text cells reach in some faces.
int StemColumn(const QImage& diagram) {
    const int top = 41, bottom = diagram.height() - 31;
    for (int x = 0; x < diagram.width(); ++x) {
        int white = 0;
        for (int y = top; y <= bottom; ++y) white += diagram.pixel(x, y) == qRgb(255, 255, 255);
        if (white == bottom - top + 1) return x;
    }
    return -1;
}

// A window with the sample table, shown and focused in its input editor.
struct SampleWindow {
    FakeDesktop desktop;
    TfrmMain window{desktop};
    SampleWindow() {
        window.show();
        if (QTest::qWaitForWindowExposed(&window)) WindowAccess(window).seIn->setFocus();
    }
};

}  // namespace

class PixelTest : public QObject {
    Q_OBJECT

private slots:
    void sameScreenBothWays() {
        const std::vector<QImage> whole = Run(true);
        const std::vector<QImage> changed = Run(false);
        QCOMPARE(whole.size(), Steps().size());
        QCOMPARE(changed.size(), Steps().size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            QVERIFY2(!whole[i].isNull(), Steps()[i].name);
            if (whole[i] != changed[i]) {
                const QString base = QDir::temp().filePath(QStringLiteral("vorlix-pixels-%1").arg(i));
                whole[i].save(base + QStringLiteral("-whole.png"));
                changed[i].save(base + QStringLiteral("-changed.png"));
                QFAIL(qPrintable(QStringLiteral("step %1 (%2) differs; pictures in %3-*.png")
                                     .arg(i)
                                     .arg(QLatin1String(Steps()[i].name))
                                     .arg(base)));
            }
        }
    }

    // The sample table at the start-up width has 8 pixels a degree: degree k's column is 25 + 8 k.
    void markerKeysMoveTheStem() {
        SampleWindow start;
        QCOMPARE(StemColumn(Diagram(start.window)), 25);
        SampleWindow right;
        QTest::keyClick(WindowAccess(right.window).seIn, Qt::Key_F9);
        const QImage once = Diagram(right.window);
        QCOMPARE(StemColumn(once), 33);
        QVERIFY(once != Diagram(start.window));  // the readouts of -29 degrees too
        QVERIFY(WindowAccess(right.window).commands.actLeft->isEnabled());
        QVERIFY(WindowAccess(right.window).commands.actRight->isEnabled());
        // There and back, or a click just right of the stem: the same degree, the same pixels.
        SampleWindow back;
        for (Qt::Key key : {Qt::Key_F9, Qt::Key_F9, Qt::Key_F8}) QTest::keyClick(WindowAccess(back.window).seIn, key);
        QCOMPARE(Diagram(back.window), once);
        SampleWindow clicked;
        QWidget* box = clicked.window.findChild<QWidget*>(QStringLiteral("pbDiagram"));
        QVERIFY(box != nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(26, 100));
        QCOMPARE(Diagram(clicked.window), once);
    }

    // A click steps the marker to the first column beyond it, and left of the plot back to 0.
    void clickStepsTheMarkerBeyondIt() {
        SampleWindow w;
        QWidget* box = w.window.findChild<QWidget*>(QStringLiteral("pbDiagram"));
        QVERIFY(box != nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(104, 100));
        QCOMPARE(StemColumn(Diagram(w.window)), 105);  // 104 lies between 97 and 105
        QVERIFY(WindowAccess(w.window).commands.actLeft->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 100));
        QCOMPARE(StemColumn(Diagram(w.window)), 25);
        QVERIFY(!WindowAccess(w.window).commands.actLeft->isEnabled());
    }
};

QTEST_MAIN(PixelTest)
#include "test_pixels.moc"
