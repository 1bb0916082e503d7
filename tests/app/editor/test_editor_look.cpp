// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The black pixel between the margins and the text: drawn by a margin of its own, it looks,
// pixel for pixel, as Scintilla's own gap before the text looked, and a key's repaint stays
// right of it, out of the margins.
#include <QImage>
#include <QPaintEvent>
#include <QtTest>
#include <functional>
#include <string>

#include "app/editor/editor.h"

namespace {

// Where the text begins, in the viewport: the margins and Scintilla's gap before the text.
int TextStart(Editor& editor) {
    long x = editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT);
    for (unsigned long margin = 0; margin < 5; ++margin)
        x += editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin);
    return static_cast<int>(x);
}

// Every rectangle the editor's viewport is asked to paint.
class PaintLog final : public QObject {
public:
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) rects << rect;
        return false;
    }
};

// The caret shown steadily and drawn as in a focused editor, whatever holds the focus.
void Prepare(Editor& editor, const std::string& text) {
    editor.resize(320, 220);
    editor.SetCaretLineColour(QColor(0, 40, 0));
    editor.ReplaceText(text);
    editor.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
    editor.show();
}

// Drawn as a focused editor draws, caret and caret line, whichever window the platform made
// active.
QImage Shown(Editor& editor) {
    editor.SendScintilla(QsciScintillaBase::SCI_SETFOCUS, 1UL);
    return editor.grab().toImage();
}

const std::string kTexts =
    "-30;14.500;16.200\n 20;13.6\n// jf italic at the start\n/* j */ `\\ \"s\" 'c'\n"
    "#if 1\nint jx = 0x1f;\nj;13.5 fj\n";

}  // namespace

class EditorLookTest : public QObject {
    Q_OBJECT

private slots:
    void gapLooksAsScintillasOwn_data() {
        QTest::addColumn<std::function<void(Editor&)>>("set");
        QTest::newRow("caret at a line's end") << std::function<void(Editor&)>([](Editor& e) { e.setCursorPosition(1, 8); });
        QTest::newRow("caret at a line's start") << std::function<void(Editor&)>([](Editor& e) { e.setCursorPosition(2, 0); });
        QTest::newRow("caret on an italic line") << std::function<void(Editor&)>([](Editor& e) { e.setCursorPosition(2, 3); });
        QTest::newRow("selection from a line's start") << std::function<void(Editor&)>([](Editor& e) { e.setSelection(2, 0, 4, 2); });
        QTest::newRow("marked line") << std::function<void(Editor&)>([](Editor& e) {
            e.MarkLine(3);
            e.setCursorPosition(6, 0);
        });
        QTest::newRow("scrolled sideways") << std::function<void(Editor&)>([](Editor& e) {
            e.setCursorPosition(3, 2);
            e.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 3UL);
        });
    }

    // The same editor with Scintilla's gap in place of the margin, as before, is the reference.
    void gapLooksAsScintillasOwn() {
        QFETCH(std::function<void(Editor&)>, set);
        Editor editor;
        Editor reference;
        reference.SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL, 1L);
        reference.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, 3UL, 0L);
        for (Editor* e : {&editor, &reference}) {
            Prepare(*e, kTexts);
            set(*e);
        }
        QCOMPARE(TextStart(editor), TextStart(reference));
        QCoreApplication::processEvents();
        const QImage shown = Shown(editor);
        const QImage expected = Shown(reference);
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown == expected);
        // The pictures hold what is compared: the caret, white, on its line.
        const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int x = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret));
        const int y = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret)) + 2;
        const qreal scale = shown.devicePixelRatio();  // the picture is in the screen's pixels
        bool white = false;
        for (int at = static_cast<int>((x - 1) * scale); at <= static_cast<int>((x + 1) * scale); ++at)
            white = white || shown.pixel(at, static_cast<int>(y * scale)) == qRgb(255, 255, 255);
        QVERIFY(white);
    }

    // The black pixel is the text's edge to the mouse, as before: a click on it puts the caret at
    // the line's start, and selects nothing as a margin's click would.
    void clickOnTheGapPutsTheCaretAtTheLineStart() {
        Editor editor;
        Prepare(editor, kTexts);
        editor.setCursorPosition(0, 5);
        QCoreApplication::processEvents();
        const int height = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(TextStart(editor) - 1, 2 * height + height / 2));
        int line = -1;
        int column = -1;
        editor.getCursorPosition(&line, &column);
        QCOMPARE(line, 2);
        QCOMPARE(column, 0);
        QVERIFY(!editor.hasSelectedText());
    }

    // A typed digit repaints its line's text (and, at a line end, the line below), never the
    // margins with their line numbers.
    void keyRepaintsTheTextAlone() {
        Editor editor;
        Prepare(editor, kTexts);
        editor.setFocus();
        editor.setCursorPosition(1, 8);
        QCoreApplication::processEvents();
        PaintLog log;
        editor.viewport()->installEventFilter(&log);
        QTest::keyClick(&editor, Qt::Key_5, Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(editor.text(1), QStringLiteral(" 20;13.65\r\n"));
        QVERIFY(!log.rects.isEmpty());
        for (const QRect& rect : log.rects) QVERIFY2(rect.left() >= TextStart(editor), qPrintable(QString::number(rect.left())));
    }
};

QTEST_MAIN(EditorLookTest)
#include "test_editor_look.moc"
