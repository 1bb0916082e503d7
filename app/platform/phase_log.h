// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a key costs, step by step, as the latency benchmark reads it (bench_latency --phases):
// while VORLIX_PHASES names a file, every key the application delivers, every repaint of a
// window (its paints and the flush to the screen) and every step the program marks goes into
// it as a line "STEP NANOSECONDS", on the monotonic clock the benchmark reads too. The lines are
// written when the program waits for its next event, never between a key and its pixels.
// Without the variable nothing is recorded: a mark is one test of a pointer.
#pragma once

class PhaseLog;

namespace phases {

// The log, when the environment asks for one; after the application object exists. It ends
// with the application object, or at Stop, writing what it holds.
void StartFromEnvironment();
void Stop();

extern PhaseLog* g_log;
void Record(const char* step);

// A step of the program's own, named as the benchmark's table names it.
inline void Mark(const char* step) {
    if (g_log != nullptr) Record(step);
}

}  // namespace phases
