// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a key and the start cost, step by step, as the latency benchmark reads it
// (bench_latency --phases). The program never starts a log itself: an instrumented build of the
// window, made for the benchmark alone (bench/latency's bench_vorlix_phases), starts one as it
// constructs the application. While a log runs, every key the application delivers, every
// repaint of a window (its paints and the flush to the screen) and every step the program marks
// goes into it as a line "STEP NANOSECONDS", on the monotonic clock the benchmark reads too; the
// steps of the start carry the process's memory with them. The lines are written when the
// program waits for its next event, never between a key and its pixels. Without a log nothing
// is recorded: a mark is one test of a pointer.
#pragma once

class PhaseLog;

namespace phases {

// The log into the file at `path` (created or emptied), once the application object exists;
// false when there is none, or the file cannot be opened. It ends with the application object,
// or at Stop, writing what it holds.
bool Start(const char* path);
void Stop();

extern PhaseLog* g_log;
void Record(const char* step);
void RecordWithMemory(const char* step);

// A step of the program's own, named as the benchmark's table names it.
inline void Mark(const char* step) {
    if (g_log != nullptr) Record(step);
}

// A step of the start: the log adds the process's peak and present resident memory to it
// ("memory STEP peak=KB now=KB NANOSECONDS"), so that the benchmark can say what each step took.
inline void MarkStart(const char* step) {
    if (g_log != nullptr) RecordWithMemory(step);
}

}  // namespace phases
