// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/messages.h"

namespace vorlix::cli {
namespace {

// What a command line gave, as bits, for the conflicts.
enum Given : unsigned {
    kNone = 0,
    kInput = 1u << 0,
    kOutput = 1u << 1,
    kStrict = 1u << 2,
    kCheck = 1u << 3,
    kTableFrom = 1u << 4,
    kDraft = 1u << 5,
    kCompare = 1u << 6,
    kValues = 1u << 7,
    kFormat = 1u << 8,
    kIfChanged = 1u << 9,
    kCheckFiles = 1u << 10,
    kPair = 1u << 11,
    kListPresets = 1u << 12,
};

// The options that choose what the tool does; two of them never go together.
constexpr unsigned kModes = kCompare | kDraft | kTableFrom | kCheck | kCheckFiles | kValues | kListPresets;

enum class Operand {
    None,
    Output,  // a file name; an empty one is refused in words of its own
    File,    // a file name, not empty
    Files,   // two file names, neither empty
    Rule,    // a rule starts with a key, never with "-": "--draft -o x" lacks its rule
};

struct OptionRow {
    std::string_view name, alias;
    Given given;                       // kNone: an option that ends the reading (--help)
    Mode mode;                         // for kNone, what runs at once
    Operand operand;
    std::string_view needs;            // what a missing operand is said to be
    std::string Options::*target;      // where a one-operand option's operand goes
    bool repeatable;                   // may be given more than once (--pair)
};

constexpr OptionRow kOptions[] = {
    {"--help", "-h", kNone, Mode::Help, Operand::None, "", nullptr, false},
    {"--version", "", kNone, Mode::Version, Operand::None, "", nullptr, false},
    {"--strict", "", kStrict, Mode::Header, Operand::None, "", nullptr, false},
    {"-o", "--output", kOutput, Mode::Header, Operand::Output, "a file name", &Options::output, false},
    {"--check", "", kCheck, Mode::Check, Operand::File, "a file name", &Options::check, false},
    {"--table-from", "", kTableFrom, Mode::TableFrom, Operand::File, "a file name", &Options::tableFrom, false},
    {"--draft", "", kDraft, Mode::Draft, Operand::Rule, "a rule", &Options::rule, false},
    {"--compare", "", kCompare, Mode::Compare, Operand::Files, "two files, OLD and NEW", nullptr, false},
    {"--values", "", kValues, Mode::Values, Operand::None, "", nullptr, false},
    {"--format", "", kFormat, Mode::Values, Operand::File, "csv or json", &Options::format, false},
    {"--if-changed", "", kIfChanged, Mode::Header, Operand::None, "", nullptr, false},
    {"--check-files", "", kCheckFiles, Mode::CheckFiles, Operand::None, "", nullptr, false},
    {"--pair", "", kPair, Mode::CheckFiles, Operand::Files, "two files, HEADER and TABLE", nullptr, true},
    {"--list-presets", "", kListPresets, Mode::ListPresets, Operand::None, "", nullptr, false},
};

// The modes in the order that one given with another wins, each with what it cannot go with;
// the first row that matches is the one said.
struct Conflict {
    Given mode;
    unsigned with;
    std::string_view message;
};

constexpr Conflict kConflicts[] = {
    {kCompare, kInput | kDraft | kCheck | kTableFrom | kOutput | kStrict,
     "--compare reads its two files only and writes nothing: no other table, -o, --draft, --check, "
     "--table-from or --strict (see --help)"},
    {kDraft, kInput, "--draft reads no table (see --help)"},
    {kDraft, kCheck | kTableFrom | kStrict, "--draft writes a table only: no --check, --table-from or --strict (see --help)"},
    {kTableFrom, kInput | kCheck | kStrict, "--table-from reads a header only (see --help)"},
    {kCheck, kOutput, "--check writes nothing: no -o (see --help)"},
    {kCheckFiles, kOutput, "--check-files writes nothing: no -o (see --help)"},
    {kListPresets, kInput | kOutput | kStrict, "--list-presets takes no table, -o or --strict (see --help)"},
};

// Options that serve one mode only (kNone: the header's), each said in its own words.
struct Belonging {
    Given option;
    Given mode;
    std::string_view message;
};

constexpr Belonging kBelongings[] = {
    {kIfChanged, kNone, "--if-changed goes with a table's header written by -o only (see --help)"},
    {kFormat, kValues, "--format goes with --values only (see --help)"},
    {kPair, kCheckFiles, "--pair goes with --check-files only (see --help)"},
};

std::string_view NameOf(Given given) {
    for (const OptionRow& row : kOptions)
        if (row.given == given) return row.name;
    return {};
}

struct ModeOption {
    Given given;
    Mode mode;
};
constexpr ModeOption kModeOrder[] = {
    {kCompare, Mode::Compare},       {kDraft, Mode::Draft},   {kTableFrom, Mode::TableFrom},
    {kCheck, Mode::Check},           {kCheckFiles, Mode::CheckFiles}, {kValues, Mode::Values},
    {kListPresets, Mode::ListPresets}};

const OptionRow* Find(std::string_view arg) {
    for (const OptionRow& row : kOptions)
        if (arg == row.name || (!row.alias.empty() && arg == row.alias)) return &row;
    return nullptr;
}

// What the option at arguments[i] lacks of its operands ("a file name"), or nothing.
std::string_view Lack(const OptionRow& row, const std::vector<std::string>& arguments, std::size_t i) {
    const std::size_t left = arguments.size() - i - 1;
    switch (row.operand) {
    case Operand::None:
        return {};
    case Operand::Output:
        if (left < 1) return row.needs;
        return arguments[i + 1].empty() ? "a file name, not an empty one" : std::string_view{};
    case Operand::File:
        return left >= 1 && !arguments[i + 1].empty() ? std::string_view{} : row.needs;
    case Operand::Files:
        return left >= 2 && !arguments[i + 1].empty() && !arguments[i + 2].empty() ? std::string_view{} : row.needs;
    case Operand::Rule:
        return left >= 1 && (arguments[i + 1].empty() || arguments[i + 1][0] != '-') ? std::string_view{} : row.needs;
    }
    return row.needs;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    unsigned given = kNone;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        const OptionRow* row = optionsEnded ? nullptr : Find(arg);
        if (row != nullptr && row->given == kNone) {
            options.mode = row->mode;
            return options;
        }
        if (row != nullptr) {
            // Each option once: a second -o or --check is a typo, and taking the last would hide it.
            if ((given & row->given) != 0 && !row->repeatable) {
                Message("option " + std::string(arg) + " is given twice (see --help)");
                return std::nullopt;
            }
            given |= row->given;
            if (const std::string_view lack = Lack(*row, arguments, i); !lack.empty()) {
                Message("option " + std::string(arg) + " needs " + std::string(lack) + " (see --help)");
                return std::nullopt;
            }
            if (row->given == kStrict) options.strict = true;
            if (row->given == kIfChanged) options.ifChanged = true;
            if (row->given == kPair) {
                options.pairs.emplace_back(arguments[i + 1], arguments[i + 2]);
                i += 2;
            } else if (row->operand == Operand::Files) {
                options.compare = {arguments[i + 1], arguments[i + 2]};
                i += 2;
            } else if (row->target != nullptr) {
                options.*(row->target) = arguments[++i];
            }
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            Message("unknown option " + std::string(arg) + " (see --help)");
            return std::nullopt;
        } else {
            // Several only for --check-files, which is known once every option is read.
            if (!options.inputGiven) options.input = arg;
            options.files.emplace_back(arg);
            options.inputGiven = true;
            given |= kInput;
        }
    }

    Given mode = kNone;
    for (const ModeOption& candidate : kModeOrder) {
        if ((given & candidate.given) != 0) {
            mode = candidate.given;
            options.mode = candidate.mode;
            break;
        }
    }
    if (mode != kCheckFiles && options.files.size() > 1) {
        Message("only one table can be read (see --help)");
        return std::nullopt;
    }
    for (const Conflict& conflict : kConflicts) {
        if (conflict.mode == mode && (given & conflict.with) != 0) {
            Message(conflict.message);
            return std::nullopt;
        }
    }
    if (const unsigned others = given & kModes & ~static_cast<unsigned>(mode); others != 0) {
        const auto other = static_cast<Given>(others & -others);  // the first of them in the table's bits
        Message(std::string(NameOf(mode)) + " and " + std::string(NameOf(other)) +
                " do different things: give one of them (see --help)");
        return std::nullopt;
    }
    for (const Belonging& belonging : kBelongings) {
        if ((given & belonging.option) != 0 && mode != belonging.mode) {
            Message(belonging.message);
            return std::nullopt;
        }
    }
    if (options.ifChanged && options.output.empty()) {
        Message("--if-changed needs -o HEADER, the file it leaves alone when current (see --help)");
        return std::nullopt;
    }
    if (options.format != "csv" && options.format != "json") {
        Message("--format is csv or json, not \"" + options.format + "\" (see --help)");
        return std::nullopt;
    }
    if (mode == kCompare && options.compare[0] == "-" && options.compare[1] == "-") {
        Message("--compare reads standard input for one side only (see --help)");
        return std::nullopt;
    }
    return options;
}

}  // namespace vorlix::cli
