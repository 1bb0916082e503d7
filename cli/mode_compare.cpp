// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --compare: OLD against NEW degree by degree, as the firmware reads them: the lines of the
// degrees that differ and the summary.
#include <string>
#include <utility>

#include "cli/files.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "engine/compare.h"
#include "fileio/table_file.h"

namespace vorlix::cli {
namespace {

// One side of a comparison, as the firmware reads it; false after saying why not.
bool ReadSide(const std::string& name, FirmwareThresholds& side) {
    const bool fromStdin = name == "-";
    const std::string shown = fromStdin ? "standard input" : name;
    const TableFile file = fromStdin ? ReadTableStream(0) : ReadTableFile(name);
    if (!file.ok()) {
        SystemMessage(RefusalText(fromStdin ? shown : Quoted(shown), file));
        return false;
    }
    ComparisonSide read = ReadComparisonSide(name, file.bytes);
    if (read.header && !read.ok()) {
        SystemMessage(shown + ": " + Latin1ToUtf8(read.reason()));
        return false;
    }
    if (!read.ok()) {
        ReportTableError(file.bytes, shown, read.recomputed);
        return false;
    }
    for (const auto& warning : read.recomputed.warnings) SystemMessage(shown + ": warning: " + Latin1ToUtf8(warning.text));
    side = std::move(read.thresholds);
    return true;
}

}  // namespace

int CompareMode(const Options& options) {
    FirmwareThresholds old, now;
    if (!ReadSide(options.compare[0], old) || !ReadSide(options.compare[1], now)) return kFailure;
    const Comparison comparison = CompareThresholds(old, now);
    std::string text;
    for (const std::string& line : comparison.lines) text += Latin1ToUtf8(line) + "\n";
    text += Latin1ToUtf8(comparison.summary) + "\n";
    if (Emit(text, "", Encoding::Utf8) != kOk) return kFailure;
    return comparison.lines.empty() ? kOk : kTableError;
}

}  // namespace vorlix::cli
