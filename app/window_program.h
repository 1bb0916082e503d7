// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program from its application object to the end of its event loop, once its
// command line is read: vorlix runs it, and so does the latency benchmark's instrumented build
// of it, which starts its phase log as the application object is constructed.
#pragma once

#include <QString>
#include <functional>
#include <optional>

struct WindowStart {
    std::optional<QString> table;  // a table file to open at start, as F3 (Open..) opens it
    // Run as soon as the application object exists, before anything else of the start; the
    // program itself has nothing here.
    std::function<void()> instrument;
};

// The exit status of the event loop; argv0 is the program's own name, which Qt reads.
int RunWindowProgram(char* argv0, const WindowStart& start);
