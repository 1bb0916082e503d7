// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the standard streams as the system hands them over, one file per
// platform: the arguments in UTF-8 (which the file layer takes), the streams as bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::cli {

// Standard input, output and error passed byte for byte: messages end in LF, as everywhere.
// Where the system has SIGPIPE, it is ignored: a write whose reader left fails with "Broken
// pipe", said on standard error, rather than end the program without a word.
void UseBinaryStreams();

// The program's arguments, its name first.
std::vector<std::string> CommandLine(int argc, char** argv);

// How a text's bytes read: the header's and the engine's single bytes (Latin-1, the degree
// sign 0xB0), or the tool's messages in UTF-8.
enum class Encoding { Latin1, Utf8 };

// Writes `bytes` to standard output or error; false when they could not be written. Where the
// stream is Windows' console, the text goes in as characters (WriteConsoleW), converted from
// its encoding, so that "°" shows as "°" whatever the console's code page; to a file or a pipe,
// and everywhere else, the bytes go as they are (a header keeps its 0xB0).
bool WriteStream(std::FILE* stream, std::string_view bytes, Encoding encoding);

}  // namespace vorlix::cli
