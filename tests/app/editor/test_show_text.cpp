// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The output's text written as the few bytes that differ, without the editor's notices of each
// edit while no screen reader listens: the lines read afterwards are read from the new text.
#include <QtTest>
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "engine/lines.h"

namespace {

// The lines the parse reads, as "index:text" in order.
std::vector<std::string> Read(Editor& editor) {
    EditorLines lines(editor);
    std::vector<std::string> read;
    std::string_view line;
    for (std::size_t i = lines.NextLine(0, line); i != vorlix::LineSource::kNone; i = lines.NextLine(i + 1, line))
        read.push_back(std::to_string(i) + ":" + std::string(line));
    return read;
}

}  // namespace

class ShowTextTest : public QObject {
    Q_OBJECT

private slots:
    // The parse passes over blank stretches it has read before; after a rewrite it must not
    // pass over what the rewrite put there, in a line of its own or inside a line.
    void linesReadFromTheNewText() {
        Editor editor;
        editor.ShowText(std::string(1000, '\n') + "20;13.5");
        QCOMPARE(Read(editor), (std::vector<std::string>{"1000:20;13.5"}));
        editor.ShowText("30;14" + std::string(1000, '\n') + "20;13.5");
        QCOMPARE(Read(editor), (std::vector<std::string>{"0:30;14", "1000:20;13.5"}));
        editor.ShowText(std::string(500, '\n') + "40;13" + std::string(500, '\n') + "20;13.5");
        QCOMPARE(Read(editor), (std::vector<std::string>{"500:40;13", "1000:20;13.5"}));
    }
};

QTEST_MAIN(ShowTextTest)
#include "test_show_text.moc"
