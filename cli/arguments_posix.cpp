// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

namespace vorlix::cli {

// The streams are bytes already.
void UseBinaryStreams() {}

// File names are bytes as well: argv holds them as they are.
std::vector<std::string> CommandLine(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace vorlix::cli
