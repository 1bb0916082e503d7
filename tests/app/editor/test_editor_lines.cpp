// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The input editor's lines as the parse reads them from the buffer, passing over blank
// stretches it remembers, must be the editor's lines cut whole: through random edits of
// every kind, with the same texts, numbers and count, so the same ErrorLine.
#include <QtTest>
#include <random>
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "engine/lines.h"
#include "engine/parse.h"

namespace {

// Each piece is equally likely, so lone halves of a line end often land beside each other or
// inside text, and the two long runs make blank stretches that later pieces split.
std::string Piece(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "\r", "\n", "\r\n", "\n\r", " ", "\t", "\x1f", "20;13.5", "-30;14.5;16.2", ";", "x",
        "30", "40;13.4", "41;13", "50;13.4;13.8", std::string(700, '\n'), std::string(300, ' ')};
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
}

}  // namespace

class EditorLinesTest : public QObject {
    Q_OBJECT

private slots:
    void readAsTheWholeCut() {
        std::mt19937 random(21);
        // Both ends are included; the fixed seed above makes a failing text and edit come up again
        // on the next run.
        auto uniform = [&](long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); };
        for (int n = 0; n < 60; ++n) {
            Editor editor;
            for (int edit = 0; edit < 40; ++edit) {
                const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
                // Two of the three draws insert, so texts tend to grow; an empty text has nothing
                // to delete and always gets a piece.
                if (uniform(0, 2) > 0 || length == 0) {
                    const std::string piece = Piece(random);
                    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(uniform(0, length)),
                                         piece.c_str());
                } else {
                    // The count stays within the text: with length 10 and at 7 it is 0 to 3, and
                    // at the very end it is 0.
                    const long at = uniform(0, length);
                    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at),
                                         uniform(0, length - at));
                }

                const std::vector<std::string_view> cut = editor.Lines();
                std::vector<std::size_t> expected;
                for (std::size_t i = 0; i < cut.size(); ++i) {
                    // An empty line never enters the loop and stays blank: "x", "" and "30" give
                    // expected 0 and 2, though Count() must still be 3.
                    bool blank = true;
                    for (char c : cut[i]) blank = blank && vorlix::IsBlank(c);
                    if (!blank) expected.push_back(i);
                }
                EditorLines lines(editor);
                std::vector<std::size_t> read;
                std::string_view line;
                for (std::size_t i = lines.NextLine(0, line); i != vorlix::LineSource::kNone;
                     i = lines.NextLine(i + 1, line)) {
                    // The bound is tested first, so a wrong index fails here instead of reading
                    // past cut.
                    QVERIFY2(i < cut.size() && line == cut[i], qPrintable(QStringLiteral("text %1 edit %2").arg(n).arg(edit)));
                    read.push_back(i);
                }
                // The loop checks only lines that were returned; this finds one passed over
                // wrongly.
                QCOMPARE(read, expected);
                QCOMPARE(lines.Count(), cut.size());

                vorlix::CorrectionTable whole, lazy;
                // A fresh reader and separate tables keep the two parses independent.
                EditorLines again(editor);
                QCOMPARE(vorlix::ParseTable(lazy, again), vorlix::ParseTable(whole, cut));
            }
        }
    }
};

QTEST_MAIN(EditorLinesTest)
#include "test_editor_lines.moc"
