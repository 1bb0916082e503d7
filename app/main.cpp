// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vorlix: the window program. Reads its command line, then starts the window.
#include <QString>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/platform/native_names.h"
#include "app/platform/platform.h"
#include "app/window_program.h"

namespace {

// Turns the arguments into at most one table path and hands it to the window program, whose result
// becomes the exit status. Arguments are taken from left to right, and the first one that settles
// the run ends it: help and version go to standard output, a wrong argument puts the usage on
// standard error. The check for a graphical session comes last, so a wrong command line gives 2
// even without a display.
constexpr std::string_view kUsage = "Usage: vorlix [--help] [--version] [TABLE]\n";

constexpr std::string_view kHelp =
    "Usage: vorlix [TABLE]\n"
    "Edit a charger's temperature table and export its firmware's C header.\n"
    "\n"
    "  TABLE        a table file to open at start, as F3 (Open..) opens it\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Vorlix opens a window: it needs a graphical session (DISPLAY or WAYLAND_DISPLAY).\n"
    "Exit status: 0; 1 without a graphical session; 2 for a wrong command line.\n";

constexpr std::string_view kNoSession =
    "vorlix: no graphical session to open the window in (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "Start it from a desktop session; without a screen, try: xvfb-run -a vorlix, or\n"
    "QT_QPA_PLATFORM=offscreen vorlix (runs, but shows nothing).\n";

// The numbers are the exit statuses that kHelp promises; change both together.
enum Exit { kOk = 0, kNoDisplay = 1, kUsageError = 2 };

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before Qt starts, so that --help works without a display.
    std::optional<QString> table;
    bool optionsEnded = false;
    for (const QString& arg : CommandLineArguments(argc, argv)) {
        if (!optionsEnded && (arg == u"--help" || arg == u"-h")) {
            Write(stdout, kHelp);
            return kOk;
        }
        if (!optionsEnded && arg == u"--version") {
            std::printf("vorlix %s\n", VORLIX_VERSION);
            return kOk;
        }
        // After "--", a name such as "-x.txt" is a table, and so is a second "--".
        if (!optionsEnded && arg == u"--") {
            // A lone "-" passes as a table name; a second table is an error, even after an empty
            // first one, since the optional is then set.
            optionsEnded = true;
        } else if ((!optionsEnded && arg.size() > 1 && arg[0] == u'-') || table) {
            Write(stderr, kUsage);
            return kUsageError;
        } else {
            table = arg;
        }
    }
    if (!HasGraphicalSession()) {
        Write(stderr, kNoSession);
        return kNoDisplay;
    }

    return RunWindowProgram(argv[0], {table, {}});
}
