// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vorlix-header end to end: the files it writes, what it refuses, how it exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sample.h"
#include "engine/text.h"
#include "tests/cli/run_tool.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR and LF as they stand on disk, also on Windows, where text mode would turn
// CR LF into LF. A file that cannot be opened gives an empty string, the same as an empty file, so
// the tests ask fs::exists when absence is the point.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so a tool
// started on the next line finds all the bytes. Existing content is replaced, and bytes go out
// untranslated, which the line-end tests rely on.
void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a folder of its own and one way to start the tool there. Tests put inputs into
// `dir`, call Run, then look at the exit status, at `out` and `err`, and at the files left behind.
class Tool : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the test's name keeps the
    // tests of one program apart.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vorlix-cli-" + std::to_string(vorlix::test::ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run could carry the same name. It must start empty: some
        // tests assert that a file does not exist, and one counts the entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool in the test's folder with a fixed clock and locale; yields its exit status.
    // `arguments` are words as a shell would split them ('quoted' words, "< file" for input).
    int Run(const std::string& arguments, const std::string& environment = "SOURCE_DATE_EPOCH=1766367252") {
        // The time zone is deliberately not UTC. The default epoch is 01:34:12 UTC, which Berlin's
        // clocks show as 02:34:12 in December, so a header stamped with local time would fail the
        // comparison.
        std::vector<std::string> variables = {"LC_ALL=C", "TZ=Europe/Berlin"};
        // An empty `environment` adds no variable at all, rather than an empty SOURCE_DATE_EPOCH;
        // the test of the running clock depends on that.
        if (!environment.empty()) variables.push_back(environment);
        // File names in `arguments` are relative to `dir`. The two captures are files in that same
        // folder, so they count among its entries, and they are replaced by the next run.
        const int status = vorlix::test::RunTool({TOOL_EMULATOR, TOOL}, arguments, variables, dir, dir / "stdout", dir / "stderr");
        out = Read(dir / "stdout");
        err = Read(dir / "stderr");
        return status;
    }

    // The sample table's lines with `eol` between them and none after the last; a test that wants
    // a final line end appends it.
    static std::string Sample(std::string_view eol) { return vorlix::JoinLines(vorlix::kSampleTable, eol); }

    // The sample header as exported: CR LF between lines, none after the last.
    static std::string ExpectedExport(std::string_view date, std::string_view time) {
        // The golden file is kept with plain LF ends and a placeholder for the clock; the steps
        // below turn it into the bytes the tool must write for the given date and time.
        std::string golden = Read(fs::path(GOLDEN_DIR) / "sample.h");
        golden.pop_back();  // the last line end
        std::string text;
        // LF becomes CR LF one character at a time. The last line end is already gone by now, so
        // the result ends with the last line's text.
        for (const char c : golden) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const std::string placeholder = "<date>, <time>";
        // If the golden file lost its placeholder, find would give npos and replace would throw,
        // so the test fails here instead of comparing against a header without a date.
        text.replace(text.find(placeholder), placeholder.size(), std::string(date) + ", " + std::string(time));
        return text;
    }

    // Absolute path of the test's folder. The tests reach files through it, while the tool's
    // arguments use bare names.
    fs::path dir;
    // What the latest Run wrote. The next Run overwrites both, so a test that needs earlier output
    // copies it first.
    std::string out, err;
};

// The header must be the same bytes whichever of the three line ends the table uses: the input's
// line ends must not leak into the output.
TEST_F(Tool, WritesTheExportFormByteForByte) {
    for (const std::string_view eol : {"\r\n", "\n", "\r"}) {
        Write(dir / "table.txt", Sample(eol) + std::string(eol));  // a final line end: one more, empty line
        // ASSERT rather than EXPECT: after a failed run the header on disk could be the one from
        // the previous round, and comparing it would prove nothing.
        ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0) << err;
        // 2025-12-22 01:34:12 UTC, in the C locale's %x and %X.
        EXPECT_EQ(Read(dir / "usertcdata.h"), ExpectedExport("12/22/25", "01:34:12"));
        EXPECT_EQ(err, "");
        EXPECT_EQ(out, "");
    }
    // The table still on disk is the last round's, with lone CR ends, so this also covers that
    // form on standard input. The dash names standard input, and without -o the header goes to
    // standard output.
    ASSERT_EQ(Run("- < table.txt"), 0);
    EXPECT_EQ(out, ExpectedExport("12/22/25", "01:34:12")) << "standard input to standard output";
}

TEST_F(Tool, DateLineFollowsTheClockWithoutSourceDateEpoch) {
    Write(dir / "table.txt", Sample("\n"));
    ASSERT_EQ(Run("table.txt", ""), 0) << err;
    const auto lines = vorlix::SplitLines(out, vorlix::FinalLineEnd::AddsEmptyLine);
    // Counted with AddsEmptyLine so that a stray line end after the last line would show as a 72nd
    // line.
    ASSERT_EQ(lines.size(), 71u);
    const std::string_view line2 = lines[1];
    // The fixed prefix is 23 characters long, so the date starts at offset 23. The date itself
    // cannot be predicted here; only the shape of the line is checked.
    EXPECT_EQ(line2.substr(0, 23), "// Generated: Vorlix - ");
    EXPECT_EQ(line2.back(), '.');
#ifdef _WIN32
    // The user's locale decides, and nothing from outside sets it: "12/22/2025, 1:34:12 AM." for
    // English (United States).
    EXPECT_NE(line2.find(", ", 24), std::string_view::npos) << line2;
#else
    // "// Generated: Vorlix - MM/DD/YY, HH:MM:SS." in the C locale.
    ASSERT_EQ(line2.size(), std::string_view("// Generated: Vorlix - 12/22/25, 01:34:12.").size()) << line2;
    // MM/DD/YY takes eight characters from offset 23, so the comma must stand at 23 + 8 = 31.
    EXPECT_EQ(line2.substr(31, 2), ", ");
#endif
}

// The third line's 25 comes after 30, and temperatures must rise. The test wants status 1, an
// untouched old header and nothing on standard output, so a failed build step cannot leave half a
// header.
TEST_F(Tool, TableErrorWritesNothing) {
    Write(dir / "table.txt", "20;13.5;14\n30;13.4\n25;13.45\n");
    Write(dir / "usertcdata.h", "old header");
    EXPECT_EQ(Run("table.txt -o usertcdata.h"), 1);
    EXPECT_EQ(Read(dir / "usertcdata.h"), "old header");
    // Two messages for one fault: a bare report with the line number, then a sentence with the
    // file's name. Comparing the whole of `err` also proves that nothing else was said.
    EXPECT_EQ(err,
              "[Error] in line: (3)\n"
              "vorlix-header: table.txt: line 3: temperature not greater than the previous point\n");
    EXPECT_EQ(Run("table.txt"), 1);
    EXPECT_EQ(out, "");
    // Nine lines from -35 to 50 °C: the report's number stays, the words name lines 1 and 9.
    Write(dir / "span9.txt", "-35;14.6\n-25;14.4\n-15;14.3\n-5;14.1\n5;14\n15;13.8\n25;13.6\n35;13.5\n50;13.3\n");
    // The span is 50 - (-35) = 85 degrees, five over the limit. The bare report says 11 though the
    // table has nine lines, which is why the second message must name the real ones.
    EXPECT_EQ(Run("span9.txt"), 1);
    EXPECT_EQ(err,
              "[Error] in line: (11)\n"
              "vorlix-header: span9.txt: lines 1 and 9: temperatures -35 and 50 span more than 80 degrees\n");
}

TEST_F(Tool, StrictRefusesWarnings) {
    // Switch-on climbs from 12 V to 14 V in a single degree, a step of 2000 mV. That is a warning,
    // not an error: without --strict the header is still written.
    Write(dir / "steep.txt", "0;12;12\n1;14;12\n");
    EXPECT_EQ(Run("steep.txt -o h.h"), 0);
    EXPECT_TRUE(fs::exists(dir / "h.h"));
    // The literal is split before the C because C is a hexadecimal digit: written in one piece, it
    // would be read as part of the \xB0 escape.
    EXPECT_NE(err.find("warning: switch-on difference at 1 \xC2\xB0" "C is 2000"), std::string::npos) << err;
    // The first run wrote this file. Unless it is removed, the check after the strict run could
    // not tell whether that run had written one.
    fs::remove(dir / "h.h");
    EXPECT_EQ(Run("--strict steep.txt -o h.h"), 1);
    EXPECT_FALSE(fs::exists(dir / "h.h"));
    EXPECT_EQ(out, "");
    Write(dir / "table.txt", Sample("\n"));
    EXPECT_EQ(Run("--strict table.txt -o h.h"), 0) << "a table without warnings passes";
}

constexpr const char* kRule = "cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50,hold=0..40";

TEST_F(Tool, DraftsATableFromARule) {
    ASSERT_EQ(Run(std::string("--draft ") + kRule), 0) << err;
    // hold=0..40 keeps the voltages flat outside those degrees, so -20 repeats the values of 0 and
    // 50 repeats those of 40. Four points describe the whole curve.
    EXPECT_EQ(out, "-20;13.950;15.270\n  0;13.950;15.270\n 40;13.230;14.070\n 50;13.230;14.070\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, Read(fs::path(EXAMPLES_DIR) / "from-datasheet.txt")) << "the README's worked example";

    // A firmware build regenerates both from the one line: the table, then its header.
    ASSERT_EQ(Run(std::string("--draft ") + kRule + " -o table.txt"), 0) << err;
    EXPECT_EQ(out, "");
    ASSERT_EQ(Run("--strict table.txt -o usertcdata.h"), 0) << err;
    EXPECT_EQ(err, "");
    const std::string header = Read(dir / "usertcdata.h");
    // DATA_NO counts degree steps, not points: 50 - (-20) = 70. The header spells the degree sign
    // as the single byte B0, while the tool's messages use the two bytes of UTF-8.
    EXPECT_NE(header.find("\r\n#define DATA_NO 70\r\n#define VBASE_ON 13950U // @ -20\xB0" "C\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define VBASE_OFF 15270U // @ -20\xB0" "C\r\n"), std::string::npos);
}

TEST_F(Tool, DraftRefusesWithTheReason) {
    // Status 1 stands for a rule that was read but cannot give a table, status 2 for a command
    // line that makes no sense. In the first case both voltages are 14.220 V at 35 °C (14.4 - 0.18
    // and 14.52 - 0.30), so being equal is already enough to refuse.
    const struct {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"--draft cells=6,ref=25,on=2.40,on-coef=-3,off=2.42,off-coef=-5,range=-20..50", 1,
         "vorlix-header: --draft: switch-on (14.220 V) is not below switch-off (14.220 V) at 35 \xC2\xB0"
         "C: the charger would switch off before it switches on\n"},
        {"--draft cells=6,ref=25,on=1.9,on-coef=0,off=1.95,off-coef=0,range=-20..50", 1,
         "vorlix-header: --draft: the highest voltage, 11.700 V, is below 12 V: the table would be read as a 6 V "
         "battery, not as a 12 V battery\n"},
        {"--draft cells=6,ref=25,on=2.25,off=2.42,off-coef=-5,range=-20..50", 1,
         "vorlix-header: --draft: missing \"on-coef\" (or \"on-coef-battery\")\n"},
        // The rule's characters come back as typed: a Unicode minus is no hyphen, and it shows.
        {"--draft cells=6,ref=25,on=2.25,on-coef=\xE2\x88\x92" "3,off=2.42,off-coef=-5,range=-20..50", 1,
         "vorlix-header: --draft: \"on-coef\" is not a coefficient in mV/\xC2\xB0" "C per cell, at most 3 decimals: "
         "\"\xE2\x88\x92" "3\"\n"},
        {"--draft cells=6,ref=25,on=2250000,on-coef=-3,off=2.42,off-coef=-5,range=-20..50", 1,
         "vorlix-header: --draft: \"on\" is too large for any battery: \"2250000\"\n"},
        {"--draft", 2, "vorlix-header: option --draft needs a rule (see --help)\n"},
        {"table.txt --draft cells=6", 2, "vorlix-header: --draft reads no table (see --help)\n"},
        {"--draft cells=6 --strict", 2,
         "vorlix-header: --draft writes a table only: no --check, --table-from or --strict (see --help)\n"},
        {"--draft cells=6 --check h.h", 2,
         "vorlix-header: --draft writes a table only: no --check, --table-from or --strict (see --help)\n"},
    };
    Write(dir / "table.txt", "old table");
    for (const auto& c : cases) {
        // -o is appended to every case, so each has a file it could have damaged. For the bare
        // --draft it also shows that the following -o is not taken as the rule.
        EXPECT_EQ(Run(std::string(c.arguments) + " -o table.txt"), c.status) << c.arguments;
        EXPECT_EQ(err, c.message) << c.arguments;
        EXPECT_EQ(out, "") << c.arguments;
        EXPECT_EQ(Read(dir / "table.txt"), "old table") << c.arguments;
    }
}

TEST_F(Tool, WarnsWhenSwitchOnMeetsSwitchOff) {
    // Switch-on rises and switch-off falls by 0.1 V per degree, so they meet at 13.5 V at 5 °C and
    // stay crossed up to 10 °C: the first degree and five more.
    Write(dir / "crossing.txt", "0;13;14\n10;14;13\n");
    EXPECT_EQ(Run("crossing.txt -o h.h"), 0);
    EXPECT_EQ(err,
              "vorlix-header: warning: switch-on threshold is not below switch-off at 5 \xC2\xB0"
              "C and 5 more degrees: the charger would switch off before it switches on\n");
    fs::remove(dir / "h.h");
    // The header from the run above was removed, so its absence afterwards shows that --strict
    // stops before writing.
    EXPECT_EQ(Run("--strict crossing.txt -o h.h"), 1);
    EXPECT_FALSE(fs::exists(dir / "h.h"));
}

// Faults in the command line or in reaching a file give status 2, apart from the 1 that a bad
// table gives. A build script can tell the two apart.
TEST_F(Tool, FileAndUsageErrors) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    Write(dir / "table.txt", Sample("\n"));
    // Some of the files named here, such as a.h and b.txt, do not exist. The expected message is
    // still the one about the option, so the command line has to be judged before any file is
    // opened.
    const Case cases[] = {
        {"missing.txt", "vorlix-header: cannot read 'missing.txt': No such file or directory\n"},
        {"table.txt -o no/such/folder/h.h", "vorlix-header: cannot write 'no/such/folder/h.h': No such file or directory\n"},
        {"--bogus", "vorlix-header: unknown option --bogus (see --help)\n"},
        {"table.txt table.txt", "vorlix-header: only one table can be read (see --help)\n"},
        {"table.txt -o", "vorlix-header: option -o needs a file name (see --help)\n"},
        // An option given twice is a typo; taking the last would hide it.
        {"table.txt -o a.h -o b.h", "vorlix-header: option -o is given twice (see --help)\n"},
        {"table.txt -o a.h --output b.h", "vorlix-header: option --output is given twice (see --help)\n"},
        {"--check a.h --check b.h table.txt", "vorlix-header: option --check is given twice (see --help)\n"},
        {"--table-from a.h --table-from b.h", "vorlix-header: option --table-from is given twice (see --help)\n"},
        {"--draft cells=6 --draft cells=3", "vorlix-header: option --draft is given twice (see --help)\n"},
        {"table.txt --strict --strict -o a.h", "vorlix-header: option --strict is given twice (see --help)\n"},
        {"--compare a.txt b.txt --compare c.txt d.txt", "vorlix-header: option --compare is given twice (see --help)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_EQ(err, c.message) << c.arguments;
        EXPECT_EQ(out, "") << c.arguments;
    }
    // a.h and b.h are the outputs named by the doubled options: neither the first nor the second
    // may have been used.
    EXPECT_FALSE(fs::exists(dir / "a.h"));
    EXPECT_FALSE(fs::exists(dir / "b.h"));
    // An epoch that is no number is refused rather than replaced by the running clock, which would
    // make the date line vary from build to build unnoticed.
    EXPECT_EQ(Run("table.txt", "SOURCE_DATE_EPOCH=soon"), 2);
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(out.find("Usage: vorlix-header"), std::string::npos);
}

TEST_F(Tool, CheckComparesAllButTheDateLine) {
    Write(dir / "table.txt", Sample("\n"));
    // Another day, and the line ends a checkout may give it: still current.
    std::string header = ExpectedExport("01/02/03", "04:05:06");
    // Three forms of one header: as exported, with LF ends and a final one, and with lone CR ends.
    // All carry a date other than the one the fixed clock gives, and all must pass in silence.
    for (const std::string& form : {header, vorlix::JoinLines(vorlix::SplitLines(header, vorlix::FinalLineEnd::AddsNothing), "\n") + "\n",
                                    vorlix::JoinLines(vorlix::SplitLines(header, vorlix::FinalLineEnd::AddsNothing), "\r")}) {
        Write(dir / "usertcdata.h", form);
        EXPECT_EQ(Run("--check usertcdata.h table.txt"), 0) << err;
        EXPECT_EQ(out + err, "");
    }
    EXPECT_EQ(Run("--check usertcdata.h < table.txt"), 0) << "the table from standard input";

    // A good copy is kept because the next step damages `header`, and the truncated file further
    // down has to start from an undamaged one.
    const std::string current = header;
    header.replace(header.find("13404"), 5, "13405");
    Write(dir / "usertcdata.h", header);
    EXPECT_EQ(Run("--check usertcdata.h table.txt"), 1);
    EXPECT_EQ(err,
              "vorlix-header: usertcdata.h: line 40 differs from the header 'table.txt' gives\n"
              "expected:   13417,13414,13411,13408,13405,13404,13403,13402,13401,13400   //  41.. 50\xC2\xB0" "C\n"
              "found:      13417,13414,13411,13408,13405,13405,13403,13402,13401,13400   //  41.. 50\xC2\xB0" "C\n");
    Write(dir / "usertcdata.h", current.substr(0, current.rfind("\r\n")));
    EXPECT_EQ(Run("--check usertcdata.h table.txt"), 1);
    EXPECT_NE(err.find("line 71 differs"), std::string::npos) << err;
    EXPECT_NE(err.find("found:    (no line)\n"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "usertcdata.h.tmp")) << "nothing is written";

    Write(dir / "bad.txt", "20;13.5;14\n30;13.4\n25;13.45\n");
    // A faulty table gives the same two messages here as when a header is written from it, so an
    // editor or script needs one pattern only.
    EXPECT_EQ(Run("--check usertcdata.h bad.txt"), 1);
    EXPECT_EQ(err,
              "[Error] in line: (3)\n"
              "vorlix-header: bad.txt: line 3: temperature not greater than the previous point\n");
    Write(dir / "steep.txt", "0;12;12\n1;14;12\n");
    ASSERT_EQ(Run("steep.txt -o steep.h"), 0);
    // A check asks whether the header matches its table, and this one does, steep step included.
    // Only --strict, accepted here after the file names too, turns the warning into a failure.
    EXPECT_EQ(Run("--check steep.h steep.txt"), 0) << "warnings alone do not fail a check";
    EXPECT_EQ(Run("--check steep.h steep.txt --strict"), 1);
    EXPECT_NE(err.find("--strict refuses a table with warnings"), std::string::npos) << err;
    // A header that cannot be read is status 2, not the 1 of a stale header.
    EXPECT_EQ(Run("--check missing.h table.txt"), 2);
    EXPECT_EQ(err, "vorlix-header: cannot read 'missing.h': No such file or directory\n");
    EXPECT_EQ(Run("--check usertcdata.h table.txt -o x.h"), 2);
}

TEST_F(Tool, TableFromAHeader) {
    // From -30 to -10 switch-on falls 360 mV in 20 degrees, from -10 to 20 it falls 540 mV in 30:
    // both -18 mV per degree, so the -10 point adds nothing. Switch-off falls evenly by 30 mV per
    // degree over the whole range, so no value is needed at 20 either.
    Write(dir / "table.txt", "-30;14.500;16.200\n-10;14.140\n 20;13.6\n 50;13.4;13.800\n");
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0);
    ASSERT_EQ(Run("--table-from usertcdata.h"), 0) << err;
    EXPECT_EQ(out, "-30;14.500;16.200\n20;13.600\n50;13.400;13.800\n") << "the point on the straight stretch is not needed";
    EXPECT_EQ(err, "");
    Write(dir / "recovered.txt", out);
    // The recovered table need not equal the original text; it has to give the same header, and
    // this run proves that it does.
    EXPECT_EQ(Run("--check usertcdata.h recovered.txt"), 0) << err;
    ASSERT_EQ(Run("--table-from usertcdata.h -o again.txt"), 0) << err;
    EXPECT_EQ(Read(dir / "again.txt"), Read(dir / "recovered.txt"));

    std::string header = Read(dir / "usertcdata.h");
    // Both strings are 18 characters long, so only the number changes. 93 is beyond the 80 steps a
    // header may have, and the error names the line where it stands.
    header.replace(header.find("#define DATA_NO 80"), 18, "#define DATA_NO 93");
    Write(dir / "broken.h", header);
    EXPECT_EQ(Run("--table-from broken.h"), 1);
    EXPECT_EQ(err, "vorlix-header: broken.h: line 18: DATA_NO 93 is out of range (1 to 80)\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run("--table-from missing.h"), 2);
    // A header to read and a table to read are two inputs for one output, a usage error; so is the
    // option without a name in the next run.
    EXPECT_EQ(Run("--table-from usertcdata.h table.txt"), 2);
    EXPECT_EQ(Run("--table-from"), 2);
    ASSERT_EQ(Run("--help"), 0);
    EXPECT_NE(out.find("--check HEADER [TABLE|-] [--strict]"), std::string::npos) << out;
    EXPECT_NE(out.find("--table-from HEADER [-o TABLE]"), std::string::npos) << out;
}

// "°C" as the tool's other messages write it: UTF-8.
constexpr const char* kC = "\xC2\xB0" "C";

TEST_F(Tool, CompareListsTheDegreesThatDifferAndSumsThemUp) {
    // The old switch-on falls 900 mV over 50 degrees, 18 per degree; the new one falls 850, 17 per
    // degree. At -29 °C that makes 14482 against 14483.
    Write(dir / "old.txt", "-30;14.500;16.200\n20;13.600;14.700\n");
    Write(dir / "new.txt", "-35;14.600;16.300\n-30;14.500;16.200\n20;13.650;14.700\n");
    EXPECT_EQ(Run("--compare old.txt new.txt"), 1) << err;
    std::vector<std::string> lines;
    // Copied into strings of their own, so the lines can be picked by index whatever happens to
    // `out` afterwards.
    for (const auto line : vorlix::SplitLines(out, vorlix::FinalLineEnd::AddsNothing)) lines.emplace_back(line);
    // Five degrees below the old range, then the stretch from -30 °C to 20 °C, 1 mV more steeply
    // each degree.
    ASSERT_EQ(lines.size(), 5u + 50u + 1u) << out;
    EXPECT_EQ(lines[0], std::string("-35 ") + kC + ": on - -> 14600 mV, off - -> 16300 mV");
    EXPECT_EQ(lines[4], std::string("-31 ") + kC + ": on - -> 14520 mV, off - -> 16220 mV");
    EXPECT_EQ(lines[5], std::string("-29 ") + kC + ": on 14482 -> 14483 mV (+1), off 16170 -> 16170 mV (+0)");
    EXPECT_EQ(lines[54], std::string(" 20 ") + kC + ": on 13600 -> 13650 mV (+50), off 14700 -> 14700 mV (+0)");
    // The total covers the degrees of either table, -35 to 20, which is 56; a degree that only one
    // side has counts as different but has no change in millivolts to compete for the largest.
    EXPECT_EQ(lines[55], std::string("55 of 56 degrees differ; largest change +50 mV (switch-on at 20 ") + kC + ")");
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(err, "");

    // Status 0 means no difference and 1 means some, the convention of diff. Even with nothing to
    // list the summary is printed.
    EXPECT_EQ(Run("--compare new.txt new.txt"), 0);
    EXPECT_EQ(out, "0 of 56 degrees differ\n");
    // With the sides swapped the dashes move to the right of the arrow and the largest change
    // keeps its size but turns negative.
    EXPECT_EQ(Run("--compare new.txt old.txt"), 1);
    EXPECT_NE(out.find(std::string("-35 ") + kC + ": on 14600 -> - mV, off 16300 -> - mV\n"), std::string::npos) << out;
    EXPECT_NE(out.find("largest change -50 mV (switch-on at 20 "), std::string::npos) << out;
}

TEST_F(Tool, CompareReadsHeadersAndStandardInputForOneSide) {
    Write(dir / "table.txt", Sample("\n"));
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0) << err;
    EXPECT_EQ(Run("--compare usertcdata.h table.txt"), 0) << err;
    EXPECT_EQ(out, "0 of 81 degrees differ\n") << "a header against its own table";

    // As a review runs it: the committed version on standard input, a table or a header.
    Write(dir / "edited.txt", vorlix::JoinLines(vorlix::kSampleTable, "\n").replace(18, 8, " 20;13.65"));
    // Table or header is decided by content here, since standard input has no name to go by. Both
    // must give the same comparison.
    for (const char* committed : {"table.txt", "usertcdata.h"}) {
        EXPECT_EQ(Run(std::string("--compare - edited.txt < ") + committed), 1) << committed << err;
        EXPECT_NE(out.find(std::string(" 20 ") + kC + ": on 13600 -> 13650 mV (+50)"), std::string::npos) << out;
        EXPECT_NE(out.find("54 of 81 degrees differ; largest change +50 mV"), std::string::npos) << out;
    }
    EXPECT_EQ(Run("--compare edited.txt - < usertcdata.h"), 1);
    EXPECT_NE(out.find("largest change -50 mV"), std::string::npos) << out;

    // A header saved with a UTF-8 byte-order mark reads alike on standard input and named .h:
    // one rule, the mark passed over (it used to be read as a table there, "[Error] in line: (1)").
    Write(dir / "bom.h", "\xEF\xBB\xBF" + Read(dir / "usertcdata.h"));
    // Once by name and once through standard input: the three mark bytes must not hide from the
    // tool that this is a header.
    EXPECT_EQ(Run("--compare bom.h table.txt"), 0) << err;
    EXPECT_EQ(Run("--compare - table.txt < bom.h"), 0) << err;
    EXPECT_EQ(out, "0 of 81 degrees differ\n");

    // Any valid header serves, a header edited by hand too: its numbers as written.
    std::string header = Read(dir / "usertcdata.h");
    // Each replacement is as long as the text it replaces, so the rows keep their width. Only the
    // first match of each is changed, and the result differs by 1 mV at 50 °C alone.
    header.replace(header.find("-1   //"), 7, " 0   //");
    header.replace(header.find("13401,13400   //"), 16, "13401,13401   //");
    Write(dir / "edited.h", header);
    EXPECT_EQ(Run("--compare usertcdata.h edited.h"), 1) << err;
    EXPECT_EQ(out, std::string(" 50 ") + kC + ": on 13400 -> 13401 mV (+1), off 13800 -> 13800 mV (+0)\n" +
                       "1 of 81 degrees differ; largest change +1 mV (switch-on at 50 " + kC + ")\n");
}

// For --compare, status 1 already means that the tables differ. A bad table or header is therefore
// 2 here, though the same file gives 1 when a header is made from it.
TEST_F(Tool, CompareExitsTwoForWhatItCannotRead) {
    Write(dir / "table.txt", Sample("\n"));
    Write(dir / "bad.txt", "20;13.5;14\n30;13.4\n25;13.45\n");
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0) << err;
    std::string header = Read(dir / "usertcdata.h");
    header.replace(header.find("#define DATA_NO 80"), 18, "#define DATA_NO 93");
    Write(dir / "broken.h", header);
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--compare table.txt missing.txt", "vorlix-header: cannot read 'missing.txt': No such file or directory\n"},
        {"--compare bad.txt table.txt",
         "[Error] in line: (3)\nvorlix-header: bad.txt: line 3: temperature not greater than the previous point\n"},
        {"--compare table.txt broken.h", "vorlix-header: broken.h: line 18: DATA_NO 93 is out of range (1 to 80)\n"},
        {"--compare - - < table.txt", "vorlix-header: --compare reads standard input for one side only (see --help)\n"},
        {"--compare table.txt", "vorlix-header: option --compare needs two files, OLD and NEW (see --help)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_EQ(err, c.message) << c.arguments;
        EXPECT_EQ(out, "") << c.arguments;
    }
    // The two files are the same, so without the extra word the run would succeed with 0. What is
    // refused is the extra word, and before any comparison is printed.
    for (const char* refused : {"-o out.txt", "--draft cells=6", "--check usertcdata.h", "--table-from usertcdata.h",
                                "--strict", "table.txt"}) {
        EXPECT_EQ(Run(std::string("--compare table.txt table.txt ") + refused), 2) << refused;
        EXPECT_NE(err.find("--compare reads its two files only"), std::string::npos) << refused << err;
        EXPECT_EQ(out, "") << refused;
    }
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    ASSERT_EQ(Run("--help"), 0);
    EXPECT_NE(out.find("vorlix-header --compare OLD NEW"), std::string::npos) << out;
}

// The table's own name, or its header's, after -o would replace the very file the output is
// made from: refused before anything is read or written.
TEST_F(Tool, OutputOntoItsOwnInputIsRefused) {
    Write(dir / "table.txt", Sample("\n"));
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0) << err;
    // Taken before the refused runs, so that the loop can show that both files kept their content,
    // not merely that they still exist.
    const std::string table = Read(dir / "table.txt"), header = Read(dir / "usertcdata.h");
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"table.txt -o table.txt", "vorlix-header: -o 'table.txt' names the table being read: nothing written\n"},
        {"table.txt -o ./table.txt", "vorlix-header: -o './table.txt' names the table being read: nothing written\n"},
        {"--table-from usertcdata.h -o usertcdata.h",
         "vorlix-header: -o 'usertcdata.h' names the header being read: nothing written\n"},
        {"--table-from usertcdata.h -o ./usertcdata.h",
         "vorlix-header: -o './usertcdata.h' names the header being read: nothing written\n"},
    };
    // The ./ spellings matter: a plain comparison of the two names would miss that they lead to
    // the same file.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_EQ(err, c.message) << c.arguments;
        EXPECT_EQ(out, "") << c.arguments;
        EXPECT_EQ(Read(dir / "table.txt"), table) << c.arguments;
        EXPECT_EQ(Read(dir / "usertcdata.h"), header) << c.arguments;
    }
}

// A header an editor re-saved as UTF-8 (its degree signs two bytes each) still gives its table;
// a header with a line of a megabyte is quoted in a short excerpt, not in full.
TEST_F(Tool, TableFromAnEditedHeader) {
    Write(dir / "table.txt", Sample("\n"));
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0) << err;
    const std::string header = Read(dir / "usertcdata.h");
    ASSERT_EQ(Run("--table-from usertcdata.h"), 0) << err;
    const std::string table = out;
    std::string utf8;
    // Both sides of the comparison are char, so it holds whether char is signed or not. Each B0
    // byte becomes C2 B0, the other bytes stay.
    for (const char c : header) utf8 += c == '\xB0' ? std::string("\xC2\xB0") : std::string(1, c);
    Write(dir / "utf8.h", utf8);
    EXPECT_EQ(Run("--table-from utf8.h"), 0) << err;
    EXPECT_EQ(out, table);

    std::string huge = header;
    const std::string base = "#define VBASE_ON 14500U // @ -30\xB0" "C";
    // The definition is followed by a million spaces and a stray x, so the line is both invalid
    // and huge. The message has to name the fault without repeating the line.
    huge.replace(huge.find(base), base.size(), "#define VBASE_ON 14500U" + std::string(1000000, ' ') + "x");
    Write(dir / "huge.h", huge);
    EXPECT_EQ(Run("--table-from huge.h"), 1);
    EXPECT_LT(err.size(), 400u) << "a megabyte line quoted in full";
    EXPECT_NE(err.find("...'"), std::string::npos) << err;
    // A check quotes the expected and the found line, so it needs the same shortening as the read
    // error above.
    EXPECT_EQ(Run("--check huge.h table.txt"), 1);
    EXPECT_LT(err.size(), 400u) << "a megabyte line quoted in full";
}

TEST_F(Tool, ReplacesAnExistingHeaderWhole) {
    Write(dir / "table.txt", Sample("\r\n"));
    // Far longer than the header. If the tool wrote over the start of the old file without cutting
    // it off, a tail of x would remain and the next comparison would fail.
    Write(dir / "usertcdata.h", std::string(100000, 'x'));
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0);
    EXPECT_EQ(Read(dir / "usertcdata.h"), ExpectedExport("12/22/25", "01:34:12"));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

// Names as the user's system spells them: UTF-8 bytes here, UTF-16 on Windows, also beyond
// what the ANSI code page there can spell (Cyrillic under a Western one).
TEST_F(Tool, FileNamesWithLettersBeyondAscii) {
    // char8_t makes fs::path take the bytes as UTF-8 on every system. A plain char string would be
    // read in the ANSI code page on Windows and name another file.
    struct Case {
        const char8_t* table;
        const char8_t* header;
    };
    const Case cases[] = {
        {u8"tabelle-\u00e4\u00f6\u00fc.txt", u8"kopf-\u00e9.h"},
        {u8"\u0442\u0430\u0431\u043b\u0438\u0446\u0430.txt", u8"\u0437\u0430\u0433\u043e\u043b\u043e\u0432\u043e\u043a.h"},
    };
    for (const Case& c : cases) {
        // The same UTF-8 bytes seen as char, for building the argument string; the files
        // themselves are reached through fs::path.
        const std::string table(reinterpret_cast<const char*>(c.table)), header(reinterpret_cast<const char*>(c.header));
        Write(dir / fs::path(c.table), Sample("\n"));
        // The quotes keep each name one word when Run's arguments are split.
        ASSERT_EQ(Run("'" + table + "' -o '" + header + "'"), 0) << err;
        EXPECT_EQ(Read(dir / fs::path(c.header)), ExpectedExport("12/22/25", "01:34:12")) << header;
    }
}

}  // namespace

namespace {

// The three numbers of a line that follow its three markers, as "T,ON,OFF\n"; empty unless
// each marker is there and a number follows it (the C library's scanf reads bytes beyond
// ASCII differently from one system to another, so this reads them itself).
std::string Record(std::string_view line, const std::array<std::string_view, 3>& markers) {
    std::string record;
    // Each marker is sought only in what follows the previous number, so the markers must occur in
    // the given order. An empty marker matches at once, which asks for a number right at the
    // start.
    for (const std::string_view marker : markers) {
        const std::size_t at = line.find(marker);
        if (at == std::string_view::npos) return {};
        line.remove_prefix(at + marker.size());
        int value = 0;
        // from_chars takes a minus sign but skips no leading spaces and accepts no plus, and it
        // does not depend on the locale. A number too large for int is an error too and gives an
        // empty record.
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc()) return {};
        line.remove_prefix(static_cast<std::size_t>(end - line.data()));
        record += (record.empty() ? "" : ",") + std::to_string(value);
    }
    // A line such as "20 °C: on - -> 13600 mV, off - -> 14700 mV" becomes "20,13600,14700" and a
    // line end. Since a failed line gives an empty string, callers can append the result without
    // asking.
    return record + "\n";
}

// A line of --values's CSV for each line that --compare prints against a table sharing no
// degree with it: "T °C: on - -> ON mV, off - -> OFF mV".
std::string CsvOfComparison(const std::string& compared) {
    std::string csv = "degree_c,switch_on_mv,switch_off_mv\n";
    for (const auto line : vorlix::SplitLines(compared, vorlix::FinalLineEnd::AddsNothing)) {
        // Degrees are padded with spaces, which Record would not skip. A blank line makes the
        // search return npos, and substr would throw on that; min turns it into the line's size
        // and so into an empty view.
        const std::string_view trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        // This passes only the degrees missing on the old side. The other table's own degrees,
        // printed as "ON -> -", and the summary line have no such text and drop out.
        if (trimmed.find("on - -> ") != std::string_view::npos) csv += Record(trimmed, {"", "on - -> ", "off - -> "});
    }
    return csv;
}

// The JSON's records as CSV lines: the numbers of each object in order.
std::string CsvOfJson(const std::string& json) {
    std::string csv = "degree_c,switch_on_mv,switch_off_mv\n";
    // Relies on the tool printing one object per line. The lines with the brackets alone have no
    // markers and add nothing.
    for (const auto line : vorlix::SplitLines(json, vorlix::FinalLineEnd::AddsNothing))
        csv += Record(line, {"{\"degree_c\": ", "\"switch_on_mv\": ", "\"switch_off_mv\": "});
    return csv;
}

TEST_F(Tool, ValuesAreWhatTheComparisonReadsOfEveryExample) {
    // 900 and 901 °C lie outside every example, so --compare lists each degree of the example with
    // its plain values. That gives an expected result found by another path than --values.
    Write(dir / "far.txt", "900;13.000;14.000\n901;13.000;14.000\n");
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        // A fixed name keeps the commands below the same for each example; the copy from the
        // previous round is in the way, hence overwrite_existing.
        fs::copy_file(entry.path(), dir / "table.txt", fs::copy_options::overwrite_existing);
        const std::string name = entry.path().filename().string();
        ASSERT_EQ(Run("--compare far.txt table.txt"), 1) << name << err;
        const std::string expected = CsvOfComparison(out);
        // The CSV heading is 36 bytes with its line end, so more than 40 means at least one
        // record. Without this, two outputs holding the heading alone would count as equal.
        ASSERT_GT(expected.size(), 40u) << name;
        EXPECT_EQ(Run("--values table.txt"), 0) << name << err;
        EXPECT_EQ(out, expected) << name;
        // The same from the table's header, from standard input, and as JSON.
        ASSERT_EQ(Run("table.txt -o table.h"), 0) << name;
        EXPECT_EQ(Run("--values table.h"), 0) << name << err;
        EXPECT_EQ(out, expected) << name;
        EXPECT_EQ(Run("--values < table.txt"), 0) << name;
        EXPECT_EQ(out, expected) << name;
        EXPECT_EQ(Run("--values --format json table.txt"), 0) << name;
        EXPECT_EQ(out.substr(0, 2), "[\n") << name;
        EXPECT_EQ(out.substr(out.size() - 4), "}\n]\n") << name;
        EXPECT_EQ(CsvOfJson(out), expected) << name;
        ++tables;
    }
    // Guards against an examples folder that is empty or has moved, where the loop would pass
    // without testing anything.
    EXPECT_GE(tables, 9);

    // -o writes as it writes a header; never onto its own input.
    EXPECT_EQ(Run("--values table.txt -o values.csv"), 0) << err;
    // 36 characters are the heading and its LF, which also shows that the CSV does not use the
    // header's CR LF.
    EXPECT_EQ(Read(dir / "values.csv").substr(0, 36), "degree_c,switch_on_mv,switch_off_mv\n");
    EXPECT_EQ(Run("--values table.txt -o table.txt"), 2);
    EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
}

TEST_F(Tool, ValuesRefuseAnInvalidTableOrHeader) {
    Write(dir / "bad.txt", "20;13.5;14\n30;13.4\n25;13.45\n");
    EXPECT_EQ(Run("--values bad.txt -o values.csv"), 1);
    EXPECT_EQ(err, "[Error] in line: (3)\nvorlix-header: bad.txt: line 3: temperature not greater than the previous point\n");
    EXPECT_FALSE(fs::exists(dir / "values.csv"));
    // The .h name and the text announce a header, but it is not a valid one. The message must name
    // the file, and no partial list may be printed.
    Write(dir / "bad.h", "// not a header\n#define DATA_NO 900\n");
    EXPECT_EQ(Run("--values bad.h"), 1);
    EXPECT_NE(err.find("vorlix-header: bad.h: "), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run("--values missing.txt"), 2);
    Write(dir / "steep.txt", "10;13.000;14.000\n11;13.200;14.001\n");
    EXPECT_EQ(Run("--values steep.txt"), 0);
    // The step of +200 mV does not fit a signed 8-bit number and wraps to 200 - 256 = -56, so the
    // charger would use 13000 - 56 = 12944, not the 13200 of the table. --values shows what the
    // firmware computes.
    EXPECT_EQ(out, "degree_c,switch_on_mv,switch_off_mv\n10,13000,14000\n11,12944,14001\n") << "the firmware's wrapped sum";
    EXPECT_NE(err.find("warning: "), std::string::npos) << err;
    EXPECT_EQ(Run("--values steep.txt --strict"), 1);
    EXPECT_EQ(out, "");
}

// A header that is current stays the very file it was; any other is written as -o writes.
TEST_F(Tool, IfChangedLeavesACurrentHeaderAlone) {
    Write(dir / "table.txt", Sample("\n"));
    // No header exists yet, so there is nothing to compare with and it is written. The outcome is
    // told on standard error although the status is 0.
    EXPECT_EQ(Run("table.txt -o usertcdata.h --if-changed"), 0) << err;
    EXPECT_EQ(err, "vorlix-header: usertcdata.h: written\n");
    EXPECT_EQ(Read(dir / "usertcdata.h"), ExpectedExport("12/22/25", "01:34:12"));
    // Set two days back so that a rewrite would show clearly, even where file times are coarse.
    fs::last_write_time(dir / "usertcdata.h", fs::file_time_type::clock::now() - std::chrono::hours(48));
    const auto old = fs::last_write_time(dir / "usertcdata.h");  // as the file system keeps it

    // Another clock changes the date line only: left as it is.
    EXPECT_EQ(Run("--strict table.txt -o usertcdata.h --if-changed", "SOURCE_DATE_EPOCH=86400"), 0) << err;
    EXPECT_EQ(err, "vorlix-header: usertcdata.h: current, left as it is\n");
    EXPECT_EQ(fs::last_write_time(dir / "usertcdata.h"), old);
    EXPECT_EQ(Read(dir / "usertcdata.h"), ExpectedExport("12/22/25", "01:34:12"));

    std::string changed = Sample("\n");
    // Only the first 13.800 is changed. The table differs now, so the header has to be replaced
    // and its time has to move.
    changed.replace(changed.find("13.800"), 6, "13.900");
    Write(dir / "table.txt", changed);
    EXPECT_EQ(Run("--if-changed -o usertcdata.h table.txt"), 0) << err;
    EXPECT_EQ(err, "vorlix-header: usertcdata.h: written\n");
    EXPECT_NE(fs::last_write_time(dir / "usertcdata.h"), old);
    EXPECT_EQ(Run("--check usertcdata.h table.txt"), 0) << err;

    // A table in error writes nothing, as without it.
    const std::string before = Read(dir / "usertcdata.h");
    // A table that cannot be read must fail before the question of whether the header is current
    // comes up; the last good header stays.
    Write(dir / "table.txt", "x\n");
    EXPECT_EQ(Run("table.txt -o usertcdata.h --if-changed"), 1);
    EXPECT_EQ(Read(dir / "usertcdata.h"), before);
}

TEST_F(Tool, PresetsAreListedAndEachDraftsAHeaderWithoutWarnings) {
    ASSERT_EQ(Run("--list-presets"), 0) << err;
    // Kept apart from `out`, which the runs inside the loop overwrite while the listing is still
    // being read.
    const std::string listing = out;
    int presets = 0;
    for (const auto line : vorlix::SplitLines(listing, vorlix::FinalLineEnd::AddsNothing)) {
        std::vector<std::string> fields;
        std::string_view rest = line;
        // Each round takes the text before the next tab, then drops it together with the tab. What
        // remains after the last tab is the final field, added below, so empty fields are counted
        // too.
        for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1))
            fields.emplace_back(rest.substr(0, tab));
        fields.emplace_back(rest);
        ASSERT_EQ(fields.size(), 4u) << line;
        // The name is typed after preset= as part of one word, so a space would split it.
        EXPECT_EQ(fields[0].find(' '), std::string::npos) << line;
        EXPECT_NE(fields[3].find("manual"), std::string::npos) << "a source named: " << line;
        // Its rule as listed drafts what its name does, for each battery, and the header of
        // that table has no warning.
        ASSERT_EQ(Run("--draft " + fields[2]), 0) << err;
        const std::string byRule = out;
        // The empty string leaves the preset's own number of cells; the other two replace it with
        // 3 and 1. A preset must be free of warnings at each size, not just at its own.
        for (const std::string cells : {"", ",cells=3", ",cells=1"}) {
            const std::string rule = "preset=" + fields[0] + cells;
            ASSERT_EQ(Run("--draft " + rule + " -o table.txt"), 0) << rule << ": " << err;
            // The listed rule is for the preset's own battery, so only the draft without a cells
            // override can equal it.
            if (cells.empty()) {
                EXPECT_EQ(Read(dir / "table.txt"), byRule) << rule;
            }
            EXPECT_EQ(Run("--strict table.txt -o usertcdata.h"), 0) << rule << ": " << err;
            EXPECT_EQ(err, "") << rule;
        }
        ++presets;
    }
    // A listing that came out empty would skip the loop; this makes that a failure.
    EXPECT_GE(presets, 4);
    EXPECT_EQ(Run("--list-presets table.txt"), 2);
    EXPECT_EQ(err, "vorlix-header: --list-presets takes no table, -o or --strict (see --help)\n");
    // An unknown name is a fault in the rule, hence status 1, and the message lists the names that
    // would work.
    EXPECT_EQ(Run("--draft preset=agm"), 1);
    EXPECT_EQ(err, "vorlix-header: --draft: unknown preset \"agm\" (presets: flooded-deep-cycle, gel, vrla-standby, "
                   "vrla-window)\n");
}

TEST_F(Tool, DraftTakesCoefficientsForTheWholeBattery) {
    ASSERT_EQ(Run("--draft cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50"), 0);
    const std::string perCell = out;
    // Six cells, so the whole battery's coefficients are 6 x -3 = -18 and 6 x -5 = -30 mV per
    // degree. The table must come out the same to the byte.
    EXPECT_EQ(Run("--draft cells=6,ref=25,on=2.25,on-coef-battery=-18,off=2.42,off-coef-battery=-30,range=-20..50"), 0)
        << err;
    EXPECT_EQ(out, perCell);
    // The two values agree here (6 x -3 = -18), yet giving both is refused: the tool does not look
    // for a match or choose one.
    EXPECT_EQ(Run("--draft cells=6,ref=25,on=2.25,on-coef=-3,on-coef-battery=-18,off=2.42,off-coef=-5,range=-20..50"), 1);
    EXPECT_EQ(err, "vorlix-header: --draft: \"on-coef\" and \"on-coef-battery\" both give the switch-on coefficient: "
                   "give one of them\n");
    EXPECT_EQ(out, "");
}

// The default pair is a usertcdata.h and the table.txt in the same folder; other names need
// --pair. The folders below hold one default pair at the top, one default and one named pair in
// fw, and an unrelated table in other.
TEST_F(Tool, CheckFilesPairsHeadersWithTheirTables) {
    fs::create_directories(dir / "fw");
    fs::create_directories(dir / "other");
    Write(dir / "table.txt", Sample("\n"));
    Write(dir / "fw" / "table.txt", "0;13.0;14.0\n40;12.8;13.8\n");
    Write(dir / "fw" / "charger.txt", "0;13.1;14.1\n40;12.9;13.9\n");
    Write(dir / "other" / "table.txt", "a table of another kind\n");
    ASSERT_EQ(Run("table.txt -o usertcdata.h"), 0);
    ASSERT_EQ(Run("fw/table.txt -o fw/usertcdata.h"), 0);
    ASSERT_EQ(Run("fw/charger.txt -o fw/charger.h"), 0);

    // Current, whichever file of a pair is named, and a table.txt with no header beside it is
    // none of ours.
    EXPECT_EQ(Run("--check-files usertcdata.h fw/table.txt other/table.txt main.c"), 0) << err;
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(Run("--check-files"), 0) << "./usertcdata.h against ./table.txt: " << err;
    // The pair says fw/charger.txt and the file named says ./fw/charger.txt; they must be
    // recognised as the same file.
    EXPECT_EQ(Run("--check-files --pair fw/charger.h fw/charger.txt ./fw/charger.txt"), 0) << err;
    EXPECT_EQ(Run("--check-files --pair fw/charger.h fw/charger.txt"), 0) << "every pair when no file is named";

    // A stale header, said once however often its pair is named; the others still checked.
    Write(dir / "fw" / "table.txt", "0;13.0;14.0\n40;12.8;13.9\n");
    // The end moves from 40 to 41 degrees, so this header is stale from its early lines on, while
    // the fw table above changes only a voltage.
    Write(dir / "fw" / "charger.txt", "0;13.1;14.1\n41;12.9;13.9\n");
    EXPECT_EQ(Run("--check-files fw/table.txt fw/usertcdata.h usertcdata.h --pair fw/charger.h fw/charger.txt fw/charger.h"), 1);
    // The first and the last match are at the same place, so there is only one, although both
    // files of the pair were named. The next check makes sure that there is one at all.
    EXPECT_EQ(err.find("fw/usertcdata.h: line"), err.rfind("fw/usertcdata.h: line")) << err;
    EXPECT_NE(err.find("vorlix-header: fw/usertcdata.h: line 36 differs from the header 'fw/table.txt' gives\n"),
              std::string::npos) << err;
    EXPECT_NE(err.find("vorlix-header: fw/charger.h: line 5 differs from the header 'fw/charger.txt' gives\n"),
              std::string::npos) << err;
    EXPECT_NE(err.find("expected: "), std::string::npos) << err;
    // Searched with the program's name in front, because the bare file name also occurs inside
    // fw/usertcdata.h.
    EXPECT_EQ(err.find("vorlix-header: usertcdata.h"), std::string::npos) << "the current one is not named: " << err;

    // A header with no table to vouch for it fails; a file that cannot be read is status 2.
    fs::create_directories(dir / "lone");
    Write(dir / "lone" / "usertcdata.h", "//\n");
    // A header named on its own cannot be proved current without a table, so it fails. A lone
    // table.txt is passed over instead, since that name is common.
    EXPECT_EQ(Run("--check-files lone/usertcdata.h"), 1);
    EXPECT_EQ(err, "vorlix-header: lone/usertcdata.h: no table.txt beside it to check it against (name its table "
                   "with --pair HEADER TABLE)\n");
    // The header cannot be read, which is status 2 as with --check.
    EXPECT_EQ(Run("--check-files --pair missing.h table.txt"), 2);
    EXPECT_EQ(Run("--check-files usertcdata.h -o x.h"), 2);
    EXPECT_EQ(err, "vorlix-header: --check-files writes nothing: no -o (see --help)\n");
}

TEST_F(Tool, TheNewOptionsGoWhereTheyBelong) {
    Write(dir / "table.txt", Sample("\n"));
    // Combinations of options that are each valid alone. The messages leave out the program's
    // name, which the loop adds, and the full comparison shows that one reason is given, not
    // several.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"table.txt --if-changed", "--if-changed needs -o HEADER, the file it leaves alone when current (see --help)"},
        {"--check h.h table.txt --if-changed", "--if-changed goes with a table's header written by -o only (see --help)"},
        {"--values table.txt -o v.csv --if-changed", "--if-changed goes with a table's header written by -o only (see --help)"},
        {"table.txt --format json", "--format goes with --values only (see --help)"},
        {"--values table.txt --format xml", "--format is csv or json, not \"xml\" (see --help)"},
        {"--values table.txt --format", "option --format needs csv or json (see --help)"},
        {"--values table.txt --format csv --format json", "option --format is given twice (see --help)"},
        {"--values a.txt b.txt", "only one table can be read (see --help)"},
        {"--values table.txt --check h.h", "--check and --values do different things: give one of them (see --help)"},
        {"--values --list-presets", "--values and --list-presets do different things: give one of them (see --help)"},
        {"--check-files --values", "--check-files and --values do different things: give one of them (see --help)"},
        {"--pair h.h table.txt", "--pair goes with --check-files only (see --help)"},
        {"--check-files --pair h.h", "option --pair needs two files, HEADER and TABLE (see --help)"},
        {"--list-presets --strict", "--list-presets takes no table, -o or --strict (see --help)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_EQ(err, std::string("vorlix-header: ") + c.message + "\n") << c.arguments;
        EXPECT_EQ(out, "") << c.arguments;
    }
    // The only output file named in these cases; a refused command line must not have created it.
    EXPECT_FALSE(fs::exists(dir / "v.csv"));
}

}  // namespace
