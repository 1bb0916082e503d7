// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the standard streams as the system hands them over, one file per
// platform: the arguments in UTF-8 (which the file layer takes), the streams as bytes.
#pragma once

#include <string>
#include <vector>

namespace vorlix::cli {

// Standard input, output and error passed byte for byte: messages end in LF, as everywhere.
// Where the system has SIGPIPE, it is ignored: a write whose reader left fails with "Broken
// pipe", said on standard error, rather than end the program without a word.
void UseBinaryStreams();

// The program's arguments, its name first.
std::vector<std::string> CommandLine(int argc, char** argv);

}  // namespace vorlix::cli
