// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vorlix-header: the header of the window's export, for firmware builds that regenerate it.
// Reads the command line into Options and runs the mode they name.
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "cli/options.h"
#include "cli/usage.h"

int main(int argc, char** argv) {
    using namespace vorlix::cli;
    std::setlocale(LC_ALL, "");  // only the date line follows the locale
    UseBinaryStreams();
    const std::optional<Options> options = ParseOptions(CommandLine(argc, argv));
    if (!options) return kFailure;
    switch (options->mode) {
    case Mode::Help: {
        const std::string_view usage = UsageText();
        WriteStream(stdout, usage, Encoding::Utf8);
        return kOk;
    }
    case Mode::Version:
        WriteStream(stdout, std::string(kProgram) + " " + VORLIX_VERSION + "\n", Encoding::Utf8);
        return kOk;
    case Mode::Compare:
        return CompareMode(*options);
    case Mode::Draft:
        return DraftMode(*options);
    case Mode::TableFrom:
        return TableFromMode(*options);
    case Mode::Check:
        return CheckMode(*options);
    case Mode::Values:
        return ValuesMode(*options);
    case Mode::CheckFiles:
        return CheckFilesMode(*options);
    case Mode::ListPresets:
        return ListPresetsMode(*options);
    case Mode::Header:
        return WriteHeaderMode(*options);
    }
    return kFailure;
}
