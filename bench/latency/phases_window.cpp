// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as vorlix runs it, with a phase log started as its application object is
// constructed: what bench_latency --phases times. The shipped program keeps no log.
//   bench_vorlix_phases --phases FILE [--first-frame-exit] [TABLE]
// --first-frame-exit ends the program as its first frame is on the screen, for a profile of
// the start alone (valgrind --tool=callgrind --toggle-collect=main bench_vorlix_phases ...).
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/platform/phase_log.h"
#include "app/window_program.h"
#include "bench/latency/first_frame_exit.h"

int main(int argc, char* argv[]) {
    const char* log = nullptr;
    bool exitAtFirstFrame = false;
    std::optional<QString> table;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--phases") == 0 && i + 1 < argc) log = argv[++i];
        else if (std::strcmp(argv[i], "--first-frame-exit") == 0) exitAtFirstFrame = true;
        else if (argv[i][0] != '-' && !table) table = QString::fromLocal8Bit(argv[i]);
        else {
            std::fprintf(stderr, "usage: %s --phases FILE [--first-frame-exit] [TABLE]\n", argv[0]);
            return 2;
        }
    }
    if (log == nullptr) {
        std::fprintf(stderr, "%s: --phases FILE is needed\n", argv[0]);
        return 2;
    }
    return RunWindowProgram(argv[0], {table, [log, exitAtFirstFrame] {
                                          if (!phases::Start(log)) std::fprintf(stderr, "no phase log at %s\n", log);
                                          if (exitAtFirstFrame) ExitAtFirstFrame();
                                      }});
}
