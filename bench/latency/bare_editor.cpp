// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the latency benchmark: a plain Qt window holding one QsciScintilla with the
// sample table, in the input editor's font, and nothing else (but the program's phase log, which
// records nothing unless the benchmark asks for it).
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include "app/platform/phase_log.h"
#include "engine/sample.h"
#include "engine/text.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    phases::StartFromEnvironment();
    QsciScintilla editor;
    editor.setObjectName(QStringLiteral("editor"));
    editor.setWindowTitle(QStringLiteral("bare editor"));
    QFont font(QStringLiteral("Courier New"), 12);
    font.setFixedPitch(true);
    editor.setFont(font);
    editor.setText(QString::fromLatin1(vorlix::JoinLines(vorlix::kSampleTable, "\n")));
    editor.move(291, 214);
    editor.resize(725, 500);
    editor.show();
    editor.setFocus();
    return application.exec();
}
