// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's modes, one file each; every one yields the exit status.
#pragma once

#include "cli/options.h"

namespace vorlix::cli {

int WriteHeaderMode(const Options& options);  // the default: the header of a table
int CheckMode(const Options& options);        // --check
int TableFromMode(const Options& options);    // --table-from
int DraftMode(const Options& options);        // --draft
int CompareMode(const Options& options);      // --compare

}  // namespace vorlix::cli
