// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where an unsaved table goes when a signal ends the window: the first folder that takes a new
// file, each with the mode it must have, and nothing left behind by a write that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "fileio/rescue_file.h"
#include "tests/support/fault_files.h"

namespace {

namespace fs = std::filesystem;

class RescueFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorlix-rescue-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"tables", "home", "run", "tmp"}) fs::create_directories(dir / sub);
        table = (dir / "tables" / "table.txt").string();
        folders = {(dir / "home").string(), (dir / "run").string(), (dir / "tmp").string()};
        savedMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(savedMask);
        fs::remove_all(dir);
    }
    // Every file the folders hold, relative to the test's folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), dir).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir;
    std::string table;
    vorlix::RescueFolders folders;
    mode_t savedMask = 0;
};

TEST_F(RescueFile, PlacesInOrder) {
    struct Case {
        const char* name;
        std::string table;
        vorlix::RescueFolders folders;
        std::vector<std::string> bases;
    };
    const Case cases[] = {
        {"a table: beside it, then each folder under its name", "/t/a.txt", {"/h", "/r", "/tmp"},
         {"/t/a.txt", "/h/a.txt", "/r/a.txt", "/tmp/a.txt"}},
        {"untitled: no place beside", "", {"/h", "/r", "/tmp"},
         {"/h/vorlix-untitled", "/r/vorlix-untitled", "/tmp/vorlix-untitled"}},
        {"a folder not set is left out", "/t/a.txt", {"/h/", "", "/tmp"}, {"/t/a.txt", "/h/a.txt", "/tmp/a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> bases;
        for (const vorlix::RescuePlace& place : vorlix::RescuePlaces(c.table, c.folders)) bases.push_back(place.base);
        EXPECT_EQ(bases, c.bases);
    }
}

// Each row closes the places before its rescue's (by removing their folder, which works for
// root as well) and says where the table lands and with which mode.
TEST_F(RescueFile, FirstPlaceThatTakesIt) {
    struct Case {
        const char* name;
        unsigned tableMode;              // 0: untitled
        std::vector<const char*> gone;   // folders removed first
        std::vector<const char*> taken;  // rescue names that exist already
        const char* rescue;              // "": none
        unsigned mode;
    };
    const Case cases[] = {
        {"beside the table, its mode", 0640, {}, {}, "tables/table.txt.save", 0640},
        {"a private table stays private", 0600, {}, {}, "tables/table.txt.save", 0600},
        // chmod 0000 while it was open: the rescue is still its owner's to read.
        // (01000, the sticky bit, only keeps the row from counting as untitled; chmod takes 0000.)
        {"a table of mode 0000: readable by its owner", 01000, {}, {}, "tables/table.txt.save", 0600},
        {"a read-only table: its owner may also write", 0444, {}, {}, "tables/table.txt.save", 0644},
        {"a name taken: the next number", 0644, {}, {"tables/table.txt.save"}, "tables/table.txt.1.save", 0644},
        {"untitled: home, private", 0, {}, {}, "home/vorlix-untitled.save", 0600},
        {"no folder beside: home, private", 0644, {"tables"}, {}, "home/table.txt.save", 0600},
        {"nor home: the runtime folder", 0644, {"tables", "home"}, {}, "run/table.txt.save", 0600},
        {"nor that: the temporary folder", 0644, {"tables", "home", "run"}, {}, "tmp/table.txt.save", 0600},
        {"none at all", 0644, {"tables", "home", "run", "tmp"}, {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.tableMode != 0) {
            ASSERT_TRUE(faults::WriteBytes(table, "0;13;14"));
            ASSERT_EQ(::chmod(table.c_str(), c.tableMode & 0777), 0);
        }
        for (const char* taken : c.taken) ASSERT_TRUE(faults::WriteBytes((dir / taken).string(), "older"));
        const auto places = vorlix::RescuePlaces(c.tableMode != 0 ? table : std::string(), folders);
        for (const char* gone : c.gone) fs::remove_all(dir / gone);
        const std::string written = vorlix::WriteRescueFile(places, "the unsaved table");
        if (*c.rescue == '\0') {
            EXPECT_EQ(written, "");
            EXPECT_EQ(Files(), std::vector<std::string>());
            continue;
        }
        EXPECT_EQ(written, (dir / c.rescue).string());
        EXPECT_EQ(faults::ReadBytes(written), "the unsaved table");
        EXPECT_EQ(faults::Mode(written), c.mode);
        for (const char* taken : c.taken) EXPECT_EQ(faults::ReadBytes((dir / taken).string()), "older");
    }
}

// A table whose name leaves no room for ".save" (251 to 255 bytes) gets a rescue beside it all
// the same, its name cut short to fit, whole UTF-8 characters kept; a taken name goes on to
// the numbered ones, cut alike.
TEST_F(RescueFile, LongNamesAreCutToFit) {
    struct Case {
        std::string name;
        std::string rescue;  // expected file name beside it
    };
    const std::string a250(250, 'a');
    const Case cases[] = {
        {a250 + ".txt", a250 + ".save"},                    // 254 bytes
        {std::string(255, 'b'), std::string(250, 'b') + ".save"},
        {std::string(248, 'c') + "\xC3\xA4" + "xyz", std::string(248, 'c') + "\xC3\xA4.save"},  // fits exactly
        {std::string(249, 'd') + "\xC3\xA4" + "xyz", std::string(249, 'd') + ".save"},  // no half character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        TearDown();
        SetUp();
        const std::string long_table = (dir / "tables" / c.name).string();
        ASSERT_TRUE(faults::WriteBytes(long_table, "0;13;14")) << "the file system takes no such name";
        const auto places = vorlix::RescuePlaces(long_table, folders);
        EXPECT_EQ(vorlix::WriteRescueFile(places, "first"), (dir / "tables" / c.rescue).string());
        const std::string second = vorlix::WriteRescueFile(places, "second");
        EXPECT_EQ(fs::path(second).parent_path(), dir / "tables");
        EXPECT_LE(fs::path(second).filename().string().size(), 255u);
        EXPECT_TRUE(second.ends_with(".1.save")) << second;
        EXPECT_EQ(faults::ReadBytes(second), "second");
    }
}

// A write cut off part-way (here by a file size limit; a full disk alike) leaves no partial
// rescue behind in any folder it tried.
TEST_F(RescueFile, FailedWriteLeavesNothing) {
    ASSERT_TRUE(faults::WriteBytes(table, "0;13;14"));
    const auto places = vorlix::RescuePlaces(table, folders);
    const std::string big(200 * 1024, '1');
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string written = vorlix::WriteRescueFile(places, big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(written, "");
    EXPECT_EQ(Files(), std::vector<std::string>{"tables/table.txt"});
}

// On a full file system beside the table, the rescue goes on to the home folder.
TEST_F(RescueFile, FullDiskBesideGoesHome) {
    const std::string small = (dir / "tables").string();
    if (const std::string why = faults::MountSmallTmpfs(small); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(faults::WriteBytes(table, "0;13;14"));
    const auto places = vorlix::RescuePlaces(table, folders);
    const std::string written = vorlix::WriteRescueFile(places, std::string(200 * 1024, '1'));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir / "tables")) beside.push_back(entry.path().filename().string());
    faults::Unmount(small);
    EXPECT_EQ(written, (dir / "home" / "table.txt.save").string());
    EXPECT_EQ(beside, std::vector<std::string>{"table.txt"});
}

TEST(RescueStream, TableBetweenMarkers) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&text, &size);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(vorlix::WriteRescueToStream(stream, "0;13;14\r\n5;13;14"));
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), std::string(vorlix::kRescueBegin) + "0;13;14\r\n5;13;14\n" +
                                           std::string(vorlix::kRescueEnd));
    std::free(text);
}

}  // namespace
