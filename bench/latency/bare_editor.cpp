// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the latency benchmark: a plain Qt window holding one QsciScintilla with the
// sample table, in the input editor's font, and nothing else (but, with --phases FILE, the
// program's phase log, and with --first-frame-exit the end at its first frame, as
// bench_vorlix_phases has them).
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <cstring>

#include "app/platform/phase_log.h"
#include "bench/latency/first_frame_exit.h"
#include "engine/sample.h"
#include "engine/text.h"

int main(int argc, char** argv) {
    const char* log = nullptr;
    bool exitAtFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--phases") == 0 && i + 1 < argc) log = argv[++i];
        else if (std::strcmp(argv[i], "--first-frame-exit") == 0) exitAtFirstFrame = true;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (log != nullptr) phases::Start(log);
    if (exitAtFirstFrame) ExitAtFirstFrame();
    phases::MarkStart("application");
    QsciScintilla editor;
    editor.setObjectName(QStringLiteral("editor"));
    editor.setWindowTitle(QStringLiteral("bare editor"));
    QFont font(QStringLiteral("Courier New"), 12);
    font.setFixedPitch(true);
    editor.setFont(font);
    editor.setText(QString::fromLatin1(vorlix::JoinLines(vorlix::kSampleTable, "\n")));
    editor.move(291, 214);
    editor.resize(725, 500);
    phases::MarkStart("window built");
    editor.show();
    editor.setFocus();
    phases::MarkStart("window shown");
    return application.exec();
}
