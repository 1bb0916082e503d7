// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vorlix-header: the header of the window's export, for firmware builds that regenerate it.
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

#include "engine/compare.h"
#include "engine/draft.h"
#include "engine/excerpt.h"
#include "engine/header_text.h"
#include "engine/recompute.h"
#include "engine/recover.h"
#include "engine/text.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace {

constexpr std::string_view kProgram = "vorlix-header";

constexpr std::string_view kUsage =
    "Usage: vorlix-header [TABLE|-] [-o HEADER] [--strict]\n"
    "       vorlix-header --check HEADER [TABLE|-] [--strict]\n"
    "       vorlix-header --table-from HEADER [-o TABLE]\n"
    "       vorlix-header --draft RULE [-o TABLE]\n"
    "       vorlix-header --compare OLD NEW\n"
    "Write the C header for a temperature table, exactly as Vorlix exports it.\n"
    "\n"
    "  TABLE        the table file (a regular file of at most 1 MiB); standard input when\n"
    "               absent or \"-\"\n"
    "  -o HEADER    write the header to HEADER instead of standard output: a file is replaced\n"
    "               whole by a synced temporary file (or left untouched on failure), keeping\n"
    "               its mode, owner, group, attributes and ACL; a symbolic link's target is\n"
    "               replaced and the link kept; a device, FIFO or /dev/stdout is written\n"
    "               directly; a file of mode 0444 is refused; hard links are not kept (other\n"
    "               names keep the old header); in a folder that may not be written, or a\n"
    "               sticky one, a writable file is overwritten in place under a lock; HEADER\n"
    "               must not be the file that is read\n"
    "  --strict     treat warnings (a difference outside int8_t, a base cut to 16 bits,\n"
    "               a curve starting at 0 V, an empty column, switch-on not below\n"
    "               switch-off) as errors\n"
    "  --draft RULE print the table drafted from a battery's temperature-compensation rule\n"
    "               instead of a header. RULE is key=value,... with cells (1, 3 or 6), ref\n"
    "               (the reference temperature), on and off (volts per cell at ref), on-coef\n"
    "               and off-coef (mV per degree and cell), range (LOW..HIGH) and, where the\n"
    "               charger stops compensating outside a window, hold (LOW..HIGH); degrees\n"
    "               Celsius, '.' as the decimal point. For example\n"
    "               cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50,hold=0..40\n"
    "  --check HEADER\n"
    "               write nothing; compare HEADER with the header TABLE gives, all but the\n"
    "               date line (line 2), whatever its line ends: exit 0 when they agree, 1 with\n"
    "               the first differing line when they differ\n"
    "  --table-from HEADER\n"
    "               print a table with the fewest points that gives HEADER again, the date\n"
    "               line aside (LF line ends); exit 1 with the reason when no table does\n"
    "  --compare OLD NEW\n"
    "               write nothing; print, for every whole degree of both ranges where a\n"
    "               threshold differs or only one side has the degree, both sides' thresholds\n"
    "               as the firmware reads them (mV, 12 V system), then a summary line. OLD and\n"
    "               NEW are each a table or a header (a name ending in .h, or a text that\n"
    "               begins with '/' or '#'), one of them \"-\" for standard input; exit 0 when\n"
    "               nothing differs, 1 when something does\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "The date line follows the locale's short date and long time; with SOURCE_DATE_EPOCH set,\n"
    "it shows that moment in UTC as MM/DD/YY, HH:MM:SS, for reproducible builds.\n"
    "Exit status: 0 written (or, with --check, current; with --compare, nothing differs), 1\n"
    "table error, (with --strict) warnings, a rule that cannot be drafted, a header that\n"
    "differs, one that no table gives or (with --compare) a degree that differs, 2 usage or\n"
    "file error (with --compare also a table or header that is not valid). Each option may\n"
    "be given once.\n";

enum Exit { kOk = 0, kTableError = 1, kFailure = 2 };

// Engine texts are single-byte Latin-1; terminals expect UTF-8.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The length of the valid UTF-8 sequence of two to four bytes at text[i], or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// An engine text that quotes an argument as the user typed it: the argument's characters came
// as UTF-8 and stay so, the engine's own bytes above 0x7F (its degree sign, 0xB0, never starts
// a sequence) are Latin-1.
std::string QuotingArgumentToUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8SequenceAt(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += Latin1ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// The locale's clock texts may come as UTF-8; the header is single-byte.
std::string Utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += text[i];
            continue;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra == 0 || i + extra >= text.size()) {
            return std::string(text);  // not UTF-8: take the bytes as they are
        }
        std::uint32_t code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::string(text);
            code = (code << 6) | (next & 0x3F);
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += extra;
    }
    return out;
}

// `text` is as the system gives it (file names, its error texts): written unchanged.
void SystemMessage(std::string_view text) {
    std::string line(kProgram);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// `text` is the engine's single-byte text.
void Message(std::string_view text) { SystemMessage(Latin1ToUtf8(text)); }

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

struct Stamp {
    std::string date, time;
};

// Reads the clock once, so that date and time belong to the same moment.
bool ReadClock(Stamp& stamp) {
    std::time_t now = std::time(nullptr);
    const std::tm* moment = nullptr;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
        const std::string_view text(epoch);
        long long seconds = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            Message("SOURCE_DATE_EPOCH is not a whole number of seconds: " + std::string(text));
            return false;
        }
        now = static_cast<std::time_t>(seconds);
        moment = std::gmtime(&now);
    } else {
        moment = std::localtime(&now);
    }
    if (moment == nullptr) {
        Message("cannot read the clock");
        return false;
    }
    char buffer[256];
    const std::tm copy = *moment;
    // A reproducible build gives the same bytes on every machine: the C locale's forms then,
    // spelt out, as Windows has no way to choose that locale from outside.
    const bool reproducible = std::getenv("SOURCE_DATE_EPOCH") != nullptr;
    stamp.date = Utf8ToLatin1(std::string_view(buffer, std::strftime(buffer, sizeof buffer, reproducible ? "%m/%d/%y" : "%x", &copy)));
    stamp.time = Utf8ToLatin1(std::string_view(buffer, std::strftime(buffer, sizeof buffer, reproducible ? "%H:%M:%S" : "%X", &copy)));
    return true;
}

bool WriteHeader(const std::string& path, std::string_view bytes) {
    const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(path, bytes);
    if (!outcome.ok()) SystemMessage("cannot write " + Quoted(path) + ": " + outcome.cause);
    // The new file is in place: a folder that would not sync is worth a word, not a failure.
    if (outcome.warned())
        SystemMessage("warning: " + Quoted(path) + " is written, but its folder could not be synced: " + outcome.warning);
    return outcome.ok();
}

// A header is read as a table is: a regular file, within the same bound.
bool ReadHeaderFile(const std::string& path, std::string& bytes) {
    vorlix::TableFile file = vorlix::ReadTableFile(path);
    if (!file.ok()) {
        SystemMessage(vorlix::RefusalText(Quoted(path), file));
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// The committed header against the one the table gives: nothing is written.
int CheckHeader(const std::string& path, const std::string& tableName, std::string_view expected) {
    std::string found;
    if (!ReadHeaderFile(path, found)) return kFailure;
    const auto difference = vorlix::CompareHeaders(expected, found);
    if (!difference) return kOk;
    SystemMessage(path + ": line " + std::to_string(difference->line) + " differs from the header " + tableName + " gives");
    const std::string report =
        "expected: " + (difference->expectedMissing ? std::string("(no line)") : Latin1ToUtf8(vorlix::ExcerptForMessage(difference->expected))) +
        "\nfound:    " + (difference->foundMissing ? std::string("(no line)") : Latin1ToUtf8(vorlix::ExcerptForMessage(difference->found))) + "\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    return kTableError;
}

// The tool's output to standard output, or to OUTPUT through the safe write.
int Emit(std::string_view bytes, const std::string& output) {
    if (output.empty()) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
            SystemMessage(std::string("cannot write standard output: ") + std::strerror(errno));
            return kFailure;
        }
        return kOk;
    }
    vorlix::RemoveTemporaryOnSignals();
    return WriteHeader(output, bytes) ? kOk : kFailure;
}

// The output would replace the input it is made from, however the two names are spelt (links,
// hard links, "./"): one typo in a Makefile would lose the source.
int RefuseSameFile(const std::string& output, std::string_view input) {
    SystemMessage("-o " + Quoted(output) + " names " + std::string(input) + ": nothing written");
    return kFailure;
}

// A table that gives the header again, for a header whose table was lost.
int TableFromHeader(const std::string& path, const std::string& output) {
    std::string header;
    if (!ReadHeaderFile(path, header)) return kFailure;
    const vorlix::RecoveredTable recovered = vorlix::RecoverTable(header);
    if (!recovered.ok) {
        SystemMessage(path + ": " + Latin1ToUtf8(recovered.reason));
        return kTableError;
    }
    const std::string table = recovered.Text();
    return Emit(table, output);
}

// The error report, then the reason in words naming the table.
void ReportTableError(std::string_view bytes, const std::string& name, const vorlix::RecomputeResult& result) {
    const std::string report = result.output + "\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    // A byte-order mark or UTF-16 fails the first line; say why in words the user can act on.
    const std::string_view form = vorlix::TextFormReason(vorlix::DetectTextForm(bytes));
    SystemMessage(name + ": " + (form.empty() || result.errorLine != 1 ? Latin1ToUtf8(result.reason) : std::string(form)));
}

// One side of a comparison, as the firmware reads it; false after saying why not.
bool ReadSide(const std::string& name, vorlix::FirmwareThresholds& side) {
    const bool fromStdin = name == "-";
    const std::string shown = fromStdin ? "standard input" : name;
    const vorlix::TableFile file = fromStdin ? vorlix::ReadTableStream(0) : vorlix::ReadTableFile(name);
    if (!file.ok()) {
        SystemMessage(vorlix::RefusalText(fromStdin ? shown : Quoted(shown), file));
        return false;
    }
    vorlix::ComparisonSide read = vorlix::ReadComparisonSide(name, file.bytes);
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

// OLD against NEW degree by degree: the lines of the degrees that differ and the summary.
int CompareFiles(const std::string& oldName, const std::string& newName) {
    vorlix::FirmwareThresholds old, now;
    if (!ReadSide(oldName, old) || !ReadSide(newName, now)) return kFailure;
    const vorlix::Comparison comparison = vorlix::CompareThresholds(old, now);
    std::string text;
    for (const std::string& line : comparison.lines) text += Latin1ToUtf8(line) + "\n";
    text += Latin1ToUtf8(comparison.summary) + "\n";
    if (Emit(text, "") != kOk) return kFailure;
    return comparison.lines.empty() ? kOk : kTableError;
}

// The drafted table as a text file: its own LF line ends.
int WriteDraft(std::string_view text, const std::string& output) {
    vorlix::CompensationRule rule;
    std::string reason = vorlix::ParseRule(text, rule);
    vorlix::DraftResult draft;
    if (reason.empty()) {
        draft = vorlix::DraftTable(rule);
        reason = draft.reason;
    }
    if (!reason.empty()) {
        SystemMessage("--draft: " + QuotingArgumentToUtf8(reason));
        return kTableError;
    }
    return Emit(draft.table, output);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // only the date line follows the locale
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);  // messages end in LF, as everywhere
    // The arguments as the system holds them, in UTF-8 (which the file layer takes): the ANSI
    // code page that argv comes in cannot spell every file name.
    std::vector<std::string> arguments;
    std::vector<char*> pointers;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc)) {
        for (int i = 0; i < argc; ++i) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string& argument = arguments.emplace_back(size > 0 ? std::size_t(size - 1) : 0, '\0');
            if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        }
        LocalFree(wide);
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        argv = pointers.data();
    }
#endif

    std::string input = "-";
    std::string output, check, tableFrom;
    std::optional<std::string> rule;
    std::vector<std::string> compare;  // OLD and NEW
    bool haveInput = false, strict = false, optionsEnded = false;
    // Each option once: a second -o or --check is a typo, and taking the last would hide it.
    bool givenOutput = false, givenCheck = false, givenTableFrom = false, givenDraft = false,
         givenCompare = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool* given = optionsEnded                          ? nullptr
                      : arg == "--strict"                   ? &strict
                      : arg == "-o" || arg == "--output"    ? &givenOutput
                      : arg == "--check"                    ? &givenCheck
                      : arg == "--table-from"               ? &givenTableFrom
                      : arg == "--draft"                    ? &givenDraft
                      : arg == "--compare"                  ? &givenCompare
                                                            : nullptr;
        if (given != nullptr && *given) {
            Message("option " + std::string(arg) + " is given twice (see --help)");
            return kFailure;
        }
        if (given != nullptr) *given = true;
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return kOk;
        }
        if (!optionsEnded && arg == "--version") {
            std::printf("%s %s\n", kProgram.data(), VORLIX_VERSION);
            return kOk;
        }
        if (!optionsEnded && arg == "--strict") {
            strict = true;
        } else if (!optionsEnded && (arg == "-o" || arg == "--output")) {
            if (i + 1 >= argc) {
                Message("option " + std::string(arg) + " needs a file name (see --help)");
                return kFailure;
            }
            output = argv[++i];
            if (output.empty()) {
                Message("option " + std::string(arg) + " needs a file name, not an empty one (see --help)");
                return kFailure;
            }
        } else if (!optionsEnded && (arg == "--check" || arg == "--table-from")) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                Message("option " + std::string(arg) + " needs a file name (see --help)");
                return kFailure;
            }
            (arg == "--check" ? check : tableFrom) = argv[++i];
        } else if (!optionsEnded && arg == "--compare") {
            if (i + 2 >= argc || std::string_view(argv[i + 1]).empty() || std::string_view(argv[i + 2]).empty()) {
                Message("option --compare needs two files, OLD and NEW (see --help)");
                return kFailure;
            }
            compare = {argv[i + 1], argv[i + 2]};
            i += 2;
        } else if (!optionsEnded && arg == "--draft") {
            // A rule starts with a key, never with "-": "--draft -o x" lacks its rule.
            if (i + 1 >= argc || argv[i + 1][0] == '-') {
                Message("option --draft needs a rule (see --help)");
                return kFailure;
            }
            rule = argv[++i];
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            Message("unknown option " + std::string(arg) + " (see --help)");
            return kFailure;
        } else if (haveInput) {
            Message("only one table can be read (see --help)");
            return kFailure;
        } else {
            input = arg;
            haveInput = true;
        }
    }

    if (!compare.empty()) {
        if (haveInput || rule || !check.empty() || !tableFrom.empty() || !output.empty() || strict) {
            Message("--compare reads its two files only and writes nothing: no other table, -o, --draft, --check, "
                    "--table-from or --strict (see --help)");
            return kFailure;
        }
        if (compare[0] == "-" && compare[1] == "-") {
            Message("--compare reads standard input for one side only (see --help)");
            return kFailure;
        }
        return CompareFiles(compare[0], compare[1]);
    }
    if (rule) {
        if (haveInput) {
            Message("--draft reads no table (see --help)");
            return kFailure;
        }
        if (!check.empty() || !tableFrom.empty() || strict) {
            Message("--draft writes a table only: no --check, --table-from or --strict (see --help)");
            return kFailure;
        }
        return WriteDraft(*rule, output);
    }
    if (!tableFrom.empty()) {
        if (haveInput || !check.empty() || strict) {
            Message("--table-from reads a header only (see --help)");
            return kFailure;
        }
        if (!output.empty() && vorlix::SameFile(tableFrom, output)) return RefuseSameFile(output, "the header being read");
        return TableFromHeader(tableFrom, output);
    }
    if (!check.empty() && !output.empty()) {
        Message("--check writes nothing: no -o (see --help)");
        return kFailure;
    }
    const bool fromStdin = input == "-";
    if (!output.empty() && (fromStdin ? vorlix::SameFile(0, output) : vorlix::SameFile(input, output)))
        return RefuseSameFile(output, fromStdin ? "the file standard input reads" : "the table being read");
    const std::string inputName = fromStdin ? "standard input" : input;
    const vorlix::TableFile file = fromStdin ? vorlix::ReadTableStream(0) : vorlix::ReadTableFile(input);
    if (!file.ok()) {
        SystemMessage(vorlix::RefusalText(fromStdin ? inputName : Quoted(inputName), file));
        return kFailure;
    }
    const std::string& bytes = file.bytes;

    Stamp stamp;
    if (!ReadClock(stamp)) return kFailure;

    vorlix::TextLines lines(bytes);  // cut as the parse reads, not all at once
    vorlix::CorrectionTable table;
    const auto result = vorlix::Recompute(table, lines, stamp.date, stamp.time);
    if (!result.ok()) {
        ReportTableError(bytes, inputName, result);
        return kTableError;
    }
    for (const auto& warning : result.warnings) Message("warning: " + warning.text);
    if (strict && !result.warnings.empty()) {
        Message(check.empty() ? "no header written: --strict refuses a table with warnings"
                              : "--strict refuses a table with warnings");
        return kTableError;
    }
    if (!check.empty()) return CheckHeader(check, fromStdin ? inputName : Quoted(inputName), result.output);

    // The export form: CR LF between lines, nothing after the last.
    const std::string header = vorlix::JoinLines(
        vorlix::SplitLines(result.output, vorlix::FinalLineEnd::AddsNothing), "\r\n");
    return Emit(header, output);
}
