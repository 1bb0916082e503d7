// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --values: the thresholds the firmware reads, degree by degree, as CSV or JSON, from a table
// or a header (read as --compare reads a side).
#include <string>

#include "cli/files.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "engine/compare.h"
#include "engine/values.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace vorlix::cli {

// Reads the input, lets ReadComparisonSide take it as a header or a table, and emits its
// thresholds only after each check has passed. An input that cannot be read ends in kFailure; one
// that was read but is refused ends in kTableError.
int ValuesMode(const Options& options) {
    const bool fromStdin = options.input == "-";
    const std::string& output = options.output;
    // This comes before any reading or writing, while the input is still whole.
    if (!output.empty() && (fromStdin ? SameFile(0, output) : SameFile(options.input, output)))
        return RefuseSameFile(output, fromStdin ? "the file standard input reads" : "the table being read");
    const std::string shown = fromStdin ? "standard input" : options.input;
    const TableFile file = fromStdin ? ReadTableStream(0) : ReadTableFile(options.input);
    if (!file.ok()) {
        SystemMessage(RefusalText(fromStdin ? shown : Quoted(shown), file));
        return kFailure;
    }
    const ComparisonSide read = ReadComparisonSide(options.input, file.bytes);
    // A failed header has one reason to print; a failed table needs its bytes as well, for the
    // error report.
    if (read.header && !read.ok()) {
        SystemMessage(shown + ": " + Latin1ToUtf8(read.reason()));
        return kTableError;
    }
    if (!read.ok()) {
        ReportTableError(file.bytes, shown, read.recomputed);
        return kTableError;
    }
    for (const auto& warning : read.recomputed.warnings) Message("warning: " + warning.text);
    // The warnings are already said by now, so the user sees what --strict refused; returning
    // before Emit leaves an existing output file as it was.
    if (options.strict && !read.recomputed.warnings.empty()) {
        Message("no values written: --strict refuses a table with warnings");
        return kTableError;
    }
    // ParseOptions lets through only "csv" and "json", so whatever is not "json" here is CSV.
    return Emit(ValuesText(read.thresholds, options.format == "json" ? ValuesFormat::Json : ValuesFormat::Csv), output, Encoding::Latin1);
}

}  // namespace vorlix::cli
