// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --check-files: the headers among some files, and the headers of the tables among them,
// against their tables; what a pre-commit hook hands over is the files of a commit.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/modes.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace vorlix::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderName = "usertcdata.h";
constexpr std::string_view kTableName = "table.txt";

struct Pair {
    std::string header, table;
};

bool SameName(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() || SameFile(a, b);
}

std::string Beside(const std::string& file, std::string_view name) {
    return (fs::path(file).parent_path() / name).string();
}

}  // namespace

int CheckFilesMode(const Options& options) {
    std::vector<Pair> named;
    for (const auto& [header, table] : options.pairs) named.push_back({header, table});
    std::vector<Pair> checks;
    const auto add = [&](const Pair& pair) {
        const bool known = std::any_of(checks.begin(), checks.end(), [&](const Pair& p) { return SameName(p.header, pair.header); });
        if (!known) checks.push_back(pair);
    };
    if (options.files.empty()) {
        if (named.empty()) add({std::string(kHeaderName), std::string(kTableName)});
        for (const Pair& pair : named) add(pair);
    }

    int exit = kOk;
    for (const std::string& file : options.files) {
        bool inPair = false;
        for (const Pair& pair : named) {
            if (SameName(file, pair.header) || SameName(file, pair.table)) {
                add(pair);
                inPair = true;
            }
        }
        if (inPair) continue;
        const std::string name = fs::path(file).filename().string();
        if (name == kHeaderName) {
            const Pair pair{file, Beside(file, kTableName)};
            std::error_code error;
            if (!fs::exists(pair.table, error)) {
                // A header the hook cannot vouch for fails the commit rather than passing unseen.
                SystemMessage(file + ": no " + std::string(kTableName) + " beside it to check it against (name its table with --pair HEADER TABLE)");
                exit = std::max(exit, static_cast<int>(kTableError));
                continue;
            }
            add(pair);
        } else if (name == kTableName) {
            // A table.txt is a common name: without a header beside it, it is none of ours.
            const Pair pair{Beside(file, kHeaderName), file};
            std::error_code error;
            if (fs::exists(pair.header, error)) add(pair);
        }
    }

    for (const Pair& pair : checks) exit = std::max(exit, CheckHeaderAgainstTable(pair.header, pair.table, options.strict));
    return exit;
}

}  // namespace vorlix::cli
