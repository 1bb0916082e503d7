// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The header of a table, written (the default mode) or held against a committed one (--check).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/clock.h"
#include "cli/files.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "engine/compare.h"
#include "engine/excerpt.h"
#include "engine/header_text.h"
#include "engine/recompute.h"
#include "engine/text.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace vorlix::cli {
namespace {

struct Header {
    std::string text;  // as the recompute gives it, LF between lines
    std::string tableName;
};

// The table read and recomputed, its warnings said; nothing, with `exit` set, when that failed.
std::optional<Header> HeaderOfTable(const Options& options, int& exit) {
    exit = kFailure;
    const bool fromStdin = options.input == "-";
    const std::string& output = options.output;
    if (!output.empty() && (fromStdin ? SameFile(0, output) : SameFile(options.input, output))) {
        exit = RefuseSameFile(output, fromStdin ? "the file standard input reads" : "the table being read");
        return std::nullopt;
    }
    // Standard output counts as -o does: `vorlix-header t.txt >> t.txt` would append the
    // header to the table.
    if (output.empty() && options.mode != Mode::Check && StandardOutputIs(options.input)) {
        exit = RefuseStandardOutput(fromStdin ? "the file standard input reads" : "the table being read");
        return std::nullopt;
    }
    const std::string inputName = fromStdin ? "standard input" : options.input;
    const TableFile file = fromStdin ? ReadTableStream(0) : ReadTableFile(options.input);
    if (!file.ok()) {
        SystemMessage(RefusalText(fromStdin ? inputName : Quoted(inputName), file));
        return std::nullopt;
    }
    const std::string& bytes = file.bytes;

    Stamp stamp;
    if (!ReadClock(stamp)) return std::nullopt;

    TextLines lines(bytes);  // cut as the parse reads, not all at once
    CorrectionTable table;
    const auto result = Recompute(table, lines, stamp.date, stamp.time);
    if (!result.ok()) {
        ReportTableError(bytes, inputName, result);
        exit = kTableError;
        return std::nullopt;
    }
    for (const auto& warning : result.warnings) Message("warning: " + warning.text);
    if (options.strict && !result.warnings.empty()) {
        Message(options.mode != Mode::Check ? "no header written: --strict refuses a table with warnings"
                                            : "--strict refuses a table with warnings");
        exit = kTableError;
        return std::nullopt;
    }
    exit = kOk;
    return Header{result.output, fromStdin ? inputName : Quoted(inputName)};
}

}  // namespace

int WriteHeaderMode(const Options& options) {
    int exit = kOk;
    const std::optional<Header> header = HeaderOfTable(options, exit);
    if (!header) return exit;
    const std::string& output = options.output;
    // A header that is already what the table gives keeps its bytes, inode and time, so that a
    // build which looks at the time rebuilds nothing after it. Anything that is no readable
    // regular file (none yet, a device, a FIFO) is written as -o writes it.
    if (options.ifChanged) {
        if (const TableFile existing = ReadTableFile(output); existing.ok() && !CompareHeaders(header->text, existing.bytes)) {
            SystemMessage(output + ": current, left as it is");
            return kOk;
        }
    }
    const std::string exported = ExportedHeader(HeaderLines(header->text));
    const int written = Emit(exported, output, Encoding::Latin1);
    if (options.ifChanged && written == kOk) SystemMessage(output + ": written");
    return written;
}

// The committed header against the one the table gives: nothing is written.
int CheckMode(const Options& options) {
    return CheckHeaderAgainstTable(options.check, options.input, options.strict);
}

int CheckHeaderAgainstTable(const std::string& path, const std::string& table, bool strict) {
    Options options;
    options.mode = Mode::Check;
    options.input = table;
    options.strict = strict;
    int exit = kOk;
    const std::optional<Header> header = HeaderOfTable(options, exit);
    if (!header) return exit;
    std::string found;
    if (!ReadHeaderFile(path, found)) return kFailure;
    const auto difference = CompareHeaders(header->text, found);
    if (!difference) return kOk;
    SystemMessage(path + ": line " + std::to_string(difference->line) + " differs from the header " + header->tableName + " gives");
    const std::string report =
        "expected: " + (difference->expectedMissing ? std::string("(no line)") : Latin1ToUtf8(ExcerptForMessage(difference->expected))) +
        "\nfound:    " + (difference->foundMissing ? std::string("(no line)") : Latin1ToUtf8(ExcerptForMessage(difference->found))) + "\n";
    WriteStream(stderr, report, Encoding::Utf8);
    return kTableError;
}

}  // namespace vorlix::cli
