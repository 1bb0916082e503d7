// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's modes, one file each; every one yields the exit status.
#pragma once

#include <string>

#include "cli/options.h"

namespace vorlix::cli {

int WriteHeaderMode(const Options& options);  // the default: the header of a table
int CheckMode(const Options& options);        // --check
int TableFromMode(const Options& options);    // --table-from
int DraftMode(const Options& options);        // --draft
int CompareMode(const Options& options);      // --compare
int ValuesMode(const Options& options);       // --values
int CheckFilesMode(const Options& options);   // --check-files
int ListPresetsMode(const Options& options);  // --list-presets

// HEADER against the header TABLE gives, all but the date line, the first differing line
// said: kOk when current, kTableError when stale or the table fails, kFailure when a file
// cannot be read.
int CheckHeaderAgainstTable(const std::string& header, const std::string& table, bool strict);

}  // namespace vorlix::cli
