// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <csignal>

namespace vorlix::cli {

// The streams are bytes already.
void UseBinaryStreams() { std::signal(SIGPIPE, SIG_IGN); }

// File names are bytes as well: argv holds them as they are.
std::vector<std::string> CommandLine(int argc, char** argv) { return {argv, argv + argc}; }

// A terminal takes the bytes and reads them in its own character set.
bool WriteStream(std::FILE* stream, std::string_view bytes, Encoding /*encoding*/) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace vorlix::cli
