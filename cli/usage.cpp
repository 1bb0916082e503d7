// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

#include <string>

namespace vorlix::cli {
namespace {

// Assembles the --help text from three pieces: this head, the platform's -o entry and the tail.
// Head and tail are compile-time views of literals, so they need no start-up code and are ready
// whenever UsageText first joins them. The compiler merges the adjacent literals with nothing
// between, so each row carries its own \n; without it, two rows would run together. The head stops
// after the TABLE entry because the -o entry follows it directly. Descriptions start 15 characters
// in: "  --strict" is 10 characters and gets 5 spaces, while "  --list-presets" is already 16, so
// its description begins on the next row.
constexpr std::string_view kUsageHead =
    "Usage: vorlix-header [TABLE|-] [-o HEADER] [--strict] [--if-changed]\n"
    "       vorlix-header --check HEADER [TABLE|-] [--strict]\n"
    "       vorlix-header --table-from HEADER [-o TABLE]\n"
    "       vorlix-header --draft RULE [-o TABLE]\n"
    "       vorlix-header --list-presets\n"
    "       vorlix-header --compare OLD NEW\n"
    "       vorlix-header --values [TABLE|-] [--format csv|json] [-o FILE]\n"
    "       vorlix-header --check-files [--strict] [--pair HEADER TABLE]... [FILE]...\n"
    "Write the C header for a temperature table, exactly as Vorlix exports it.\n"
    "\n"
    "  TABLE        the table file (a regular file of at most 1 MiB); standard input when\n"
    "               absent or \"-\"\n";

// What -o keeps is the platform's: OutputOptionText (usage_posix.cpp, usage_win32.cpp).
constexpr std::string_view kUsageTail =
    "  --strict     treat warnings (a difference outside int8_t, a base cut to 16 bits,\n"
    "               a curve starting at 0 V, an empty column, switch-on not below\n"
    "               switch-off) as errors\n"
    "  --if-changed with -o: leave HEADER as it is (bytes, inode, time) when it already\n"
    "               holds the header TABLE gives, all but the date line; else write it. One\n"
    "               line on standard error says which; exit 0 either way\n"
    "  --draft RULE print the table drafted from a battery's temperature-compensation rule\n"
    "               instead of a header. RULE is key=value,... with cells (1, 3 or 6), ref\n"
    "               (the reference temperature), on and off (volts per cell at ref), on-coef\n"
    "               and off-coef (mV per degree and cell), range (LOW..HIGH) and, where the\n"
    "               charger stops compensating outside a window, hold (LOW..HIGH); degrees\n"
    "               Celsius, '.' as the decimal point. For example\n"
    "               cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50,hold=0..40\n"
    "               on-coef-battery and off-coef-battery give a coefficient for the whole\n"
    "               battery instead (one form per threshold); preset=NAME starts from a\n"
    "               preset's figures, which the other keys given override:\n"
    "               preset=gel,cells=3,range=0..40\n"
    "  --list-presets\n"
    "               print the presets, one a line, tab-separated: name, battery, rule,\n"
    "               source (the published figures are starting points, not a promise)\n"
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
    "               begins with '/' or '#', after a UTF-8 byte-order mark if any), one of them\n"
    "               \"-\" for standard input; a header's thresholds (base plus differences,\n"
    "               as its comment rows list them) must lie between 0 and 2147483647 mV;\n"
    "               exit 0 when nothing differs, 1 when something does\n"
    "  --values     print, for every whole degree, the thresholds --compare reads (mV, 12 V\n"
    "               system) of TABLE or of a header: CSV (degree_c,switch_on_mv,switch_off_mv\n"
    "               and a line per degree) or, with --format json, an array of objects\n"
    "  --check-files\n"
    "               write nothing; check, as --check does, each usertcdata.h among FILEs\n"
    "               against the table.txt beside it, the usertcdata.h beside each table.txt,\n"
    "               and each --pair HEADER TABLE one of whose files is given (every pair when\n"
    "               no FILE is; ./usertcdata.h and ./table.txt when neither is): for a\n"
    "               pre-commit hook\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "The date line follows the locale's short date and long time; with SOURCE_DATE_EPOCH set,\n"
    "it shows that moment in UTC as MM/DD/YY, HH:MM:SS, for reproducible builds.\n"
    "Exit status: 0 written (or, with --check and --check-files, current; with --compare,\n"
    "nothing differs), 1 table error, (with --strict) warnings, a rule that cannot be\n"
    "drafted, a header that differs, one that no table gives, (with --compare) a degree that\n"
    "differs or (with --values) a header that is not valid, 2 usage or file error (with\n"
    "--compare also a table or header that is not valid). Each option may be given once,\n"
    "--pair as often as needed.\n";

}  // namespace

// The joined text lives in a function-local static because the caller gets only a view: a plain
// local string would be destroyed on return and leave the view dangling. The first call builds it,
// and the language makes that safe even when several threads call at once; later calls return the
// same characters without joining again. The view stays valid until static objects are destroyed
// at exit. The pieces become std::string first, as the + here needs strings, not views. No
// separator is added, so head and -o entry must each end in \n, or the next entry would start on
// their last row.
std::string_view UsageText() {
    static const std::string text = std::string(kUsageHead) + std::string(OutputOptionText()) + std::string(kUsageTail);
    return text;
}

}  // namespace vorlix::cli
