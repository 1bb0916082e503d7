// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line read into Options: which mode runs and on which files. One table holds the
// options with their operands, one the options that cannot go together.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::cli {

enum class Mode {
    Header,     // the default: the table's header, to standard output or -o
    Check,      // --check: the committed header against the table's
    TableFrom,  // --table-from: a table that gives a header again
    Draft,      // --draft: a table drafted from a compensation rule
    Compare,    // --compare: two tables or headers degree by degree
    Values,     // --values: the thresholds per degree as CSV or JSON
    CheckFiles, // --check-files: the headers among files (a pre-commit hook's) against their tables
    ListPresets,  // --list-presets: the presets --draft takes
    Help,
    Version,
};

struct Options {
    Mode mode = Mode::Header;
    std::string input = "-";  // the table; "-" is standard input
    bool inputGiven = false;
    std::string output;       // -o; empty: standard output
    std::string check;        // --check's header
    std::string tableFrom;    // --table-from's header
    std::string rule;         // --draft's rule
    std::vector<std::string> compare;  // --compare's OLD and NEW
    bool strict = false;
    bool ifChanged = false;   // --if-changed: leave a current -o header alone
    std::string format = "csv";  // --values's: csv or json
    std::vector<std::string> files;  // every file named without an option; input is the first
    std::vector<std::pair<std::string, std::string>> pairs;  // --check-files's --pair HEADER TABLE
};

// The options of `arguments` (the program's name first, as argv), or nothing after saying
// what is wrong with them.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments);

}  // namespace vorlix::cli
