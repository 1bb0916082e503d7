// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The modes' reading and writing: a header read as a table is, the output to standard output
// or through the safe write, the refusal to overwrite the input, a table's error report.
#pragma once

#include "cli/arguments.h"

#include <string>
#include <string_view>

#include "engine/recompute.h"

namespace vorlix::cli {

// A header is read as a table is: a regular file, within the same bound. False after saying why not.
bool ReadHeaderFile(const std::string& path, std::string& bytes);

// The tool's output to standard output (`output` empty), or to `output` through the safe write;
// `encoding` says how its bytes read, for a console (a header's are single bytes).
int Emit(std::string_view bytes, const std::string& output, Encoding encoding);

// The output would replace the input it is made from, however the two names are spelt (links,
// hard links, "./"): one typo in a Makefile would lose the source.
int RefuseSameFile(const std::string& output, std::string_view input);

// Standard output redirected onto the input (`>> t.txt`, `1<>t.txt`; "-": onto the file
// standard input reads), and its refusal.
bool StandardOutputIs(const std::string& input);
int RefuseStandardOutput(std::string_view input);

// The error report, then the reason in words naming the table.
void ReportTableError(std::string_view bytes, const std::string& name, const RecomputeResult& result);

}  // namespace vorlix::cli
