// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --check-files: the headers among some files, and the headers of the tables among them,
// against their tables; what a pre-commit hook hands over is the files of a commit.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/modes.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace vorlix::cli {
namespace {

constexpr std::string_view kHeaderName = "usertcdata.h";
constexpr std::string_view kTableName = "table.txt";

struct Pair {
    std::string header, table;
};

// Names are the system's bytes (UTF-8 on Windows too), cut at either slash by hand: a path
// object would take them through the ANSI code page there.
bool IsSlash(char c) { return c == '/' || c == '\\'; }

std::size_t NameStart(const std::string& file) {
    std::size_t start = file.size();
    while (start > 0 && !IsSlash(file[start - 1])) --start;
    return start;
}

std::string Beside(const std::string& file, std::string_view name) { return file.substr(0, NameStart(file)) + std::string(name); }

// "./fw//tc.h" and "fw/x/../tc.h" are "fw/tc.h".
std::string Normal(const std::string& file) {
    std::vector<std::string> parts;
    std::string part;
    const bool rooted = !file.empty() && IsSlash(file.front());
    for (std::size_t i = 0; i <= file.size(); ++i) {
        if (i < file.size() && !IsSlash(file[i])) {
            part += file[i];
            continue;
        }
        if (part == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
        else if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    std::string normal = rooted ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) normal += (k > 0 ? "/" : "") + parts[k];
    return normal;
}

bool SameName(const std::string& a, const std::string& b) { return Normal(a) == Normal(b) || SameFile(a, b); }

bool Missing(const std::string& file) {
    const TableFile probe = ReadTableFile(file);
    return probe.failure == ReadFailure::Open && probe.error == ENOENT;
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
        const std::string name = file.substr(NameStart(file));
        if (name == kHeaderName) {
            const Pair pair{file, Beside(file, kTableName)};
            if (Missing(pair.table)) {
                // A header the hook cannot vouch for fails the commit rather than passing unseen.
                SystemMessage(file + ": no " + std::string(kTableName) + " beside it to check it against (name its table with --pair HEADER TABLE)");
                exit = std::max(exit, static_cast<int>(kTableError));
                continue;
            }
            add(pair);
        } else if (name == kTableName) {
            // A table.txt is a common name: without a header beside it, it is none of ours.
            const Pair pair{Beside(file, kHeaderName), file};
            if (!Missing(pair.header)) add(pair);
        }
    }

    for (const Pair& pair : checks) exit = std::max(exit, CheckHeaderAgainstTable(pair.header, pair.table, options.strict));
    return exit;
}

}  // namespace vorlix::cli
