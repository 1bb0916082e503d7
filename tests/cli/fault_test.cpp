// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vorlix-header against the files real machines have: what it refuses to read, what its
// writes keep, and that the old file is byte-identical after every failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/sample.h"
#include "engine/text.h"
#include "tests/support/fault_files.h"

namespace {

namespace fs = std::filesystem;
using faults::ReadBytes;
using faults::WriteBytes;

const std::string kOld = "the old header\n";

class Faults : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vorlix-faults-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms(0755));
        WriteBytes(Path("table.txt"), vorlix::JoinLines(vorlix::kSampleTable, "\n"));
        ASSERT_EQ(Run("table.txt -o expected.h"), 0) << err;
        header = ReadBytes(Path("expected.h"));
        fs::remove(Path("expected.h"));
    }
    void TearDown() override {
        faults::Unmount(Path("small"));
        fs::permissions(dir, fs::perms::all, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Through the shell, in the test's folder, with a fixed clock; `timeout` turns a hang
    // (a FIFO opened for reading, say) into a failure. `variables` reach the tool alone, not
    // the shell's helpers. Yields the exit status.
    int Run(const std::string& arguments, const std::string& prefix = "", const std::string& variables = "") {
        const std::string command = "cd '" + dir.string() + "' && " + prefix +
                                    " env LC_ALL=C SOURCE_DATE_EPOCH=1766367252 timeout 20 env " + variables +
                                    " " TOOL_EMULATOR " '" TOOL "' " + arguments + " >stdout 2>stderr";
        const int status = std::system(command.c_str());
        out = ReadBytes(Path("stdout"));
        err = ReadBytes(Path("stderr"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The folder's entries apart from the test's own files: a temporary file left behind shows here.
    std::vector<std::string> Leftovers(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".vorlix-", 0) == 0 || name.find(".tmp") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    fs::path dir;
    std::string out, err, header;
};

// ---- reading

struct InputCase {
    const char* name;
    std::function<std::string(Faults&)> make;  // yields why it cannot be made here, or ""
    const char* arguments;
    int status;
    const char* message;  // a part of standard error
};

const InputCase kInputs[] = {
        {"a FIFO", [](Faults& f) { return faults::MakeFifo(f.Path("fifo.txt")); }, "fifo.txt", 2,
         "vorlix-header: 'fifo.txt' is not a regular file\n"},
        {"a directory", [](Faults& f) { fs::create_directory(f.Path("folder.txt")); return std::string(); },
         "folder.txt", 2, "vorlix-header: 'folder.txt' is not a regular file\n"},
        {"a device", [](Faults& f) { return faults::MakeDevice(f.Path("zero"), 1, 5); }, "zero", 2,
         "vorlix-header: 'zero' is not a regular file\n"},
        {"a .txt linked to an endless device",
         [](Faults& f) {
             const std::string why = faults::MakeDevice(f.Path("zero"), 1, 5);
             if (why.empty()) fs::create_symlink("zero", f.Path("zero.txt"));
             return why;
         },
         "zero.txt", 2, "vorlix-header: 'zero.txt' is not a regular file\n"},
        {"an endless device as standard input", [](Faults& f) { return faults::MakeDevice(f.Path("zero"), 1, 5); },
         "< zero", 2, "vorlix-header: standard input is more than 1 MiB; a table is at most a few KB\n"},
        {"an endless pipe", [](Faults&) { return std::string(); }, "-", 2,
         "vorlix-header: standard input is more than 1 MiB; a table is at most a few KB\n"},
        {"a file one byte over the bound",
         [](Faults& f) { WriteBytes(f.Path("big.txt"), std::string(1024 * 1024 + 1, ' ')); return std::string(); },
         "big.txt", 2, "vorlix-header: 'big.txt' is 1025 KB; a table is at most a few KB\n"},
        {"a file over the bound as standard input",
         [](Faults& f) { WriteBytes(f.Path("big.txt"), std::string(50 * 1024 * 1024, '1')); return std::string(); },
         "< big.txt", 2, "vorlix-header: standard input is 50 MB; a table is at most a few KB\n"},
        {"a file of exactly the bound is read",
         [](Faults& f) { WriteBytes(f.Path("full.txt"), "x" + std::string(1024 * 1024 - 1, ' ')); return std::string(); },
         "full.txt", 1, "[Error] in line: (1)\n"},
        {"a UTF-8 byte-order mark",
         [](Faults& f) { WriteBytes(f.Path("bom.txt"), "\xEF\xBB\xBF-30;14.5;16.2\n50;13.4;13.8\n"); return std::string(); },
         "bom.txt", 1,
         "[Error] in line: (1)\nvorlix-header: bom.txt: the file starts with a UTF-8 byte-order mark: save it as "
         "plain ANSI/ASCII text\n"},
        {"UTF-16 with a byte-order mark",
         [](Faults& f) { WriteBytes(f.Path("u16.txt"), std::string("\xFF\xFE-\0" "3\0" "0\0", 8)); return std::string(); },
         "u16.txt", 1, "vorlix-header: u16.txt: the file is UTF-16 text: save it as plain ANSI/ASCII text\n"},
        {"UTF-16 without one",
         [](Faults& f) { WriteBytes(f.Path("u16.txt"), std::string("\0-\0" "3\0" "0", 6)); return std::string(); },
         "u16.txt", 1, "vorlix-header: u16.txt: the file is UTF-16 text: save it as plain ANSI/ASCII text\n"},
};

// A case's name as a test's name: letters and digits, the rest one underscore.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

class Input : public Faults, public ::testing::WithParamInterface<InputCase> {};

TEST_P(Input, IsARegularFileWithinTheBound) {
    const InputCase& c = GetParam();
    if (const std::string why = c.make(*this); !why.empty()) GTEST_SKIP() << why;
    WriteBytes(Path("out.h"), kOld);
    const bool endless = std::string(c.name) == "an endless pipe";
    EXPECT_EQ(Run(std::string(c.arguments) + " -o out.h", endless ? "yes 1 |" : ""), c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(Path("out.h")), kOld);
}

INSTANTIATE_TEST_SUITE_P(Faults, Input, ::testing::ValuesIn(kInputs), CaseName<InputCase>);

// ---- writing

struct OutputCase {
    const char* name;
    std::function<std::string(Faults&)> make;  // the target "out.h" and what it stands for
    const char* target;
    int status;
    std::function<void(Faults&)> check;
};

const OutputCase kOutputs[] = {
        {"a symbolic link: its target is replaced, the link stays",
         [](Faults& f) {
             WriteBytes(f.Path("real.h"), kOld);
             fs::create_symlink("real.h", f.Path("out.h"));
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_TRUE(faults::IsLink(f.Path("out.h")));
             EXPECT_EQ(ReadBytes(f.Path("real.h")), f.header);
         }},
        {"a dangling link: its target is made",
         [](Faults& f) {
             fs::create_directory(f.Path("sub"));
             fs::create_symlink("sub/new.h", f.Path("out.h"));
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_TRUE(faults::IsLink(f.Path("out.h")));
             EXPECT_EQ(ReadBytes(f.Path("sub/new.h")), f.header);
         }},
        {"a null device is written, not replaced",
         [](Faults& f) { return faults::MakeDevice(f.Path("out.h"), 1, 3); }, "out.h", 0,
         [](Faults& f) { EXPECT_TRUE(faults::IsCharDevice(f.Path("out.h"))); }},
        {"a link to our own standard output",
         [](Faults& f) {
             fs::create_symlink("/proc/self/fd/1", f.Path("out.h"));
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_EQ(f.out, f.header);
             EXPECT_TRUE(faults::IsLink(f.Path("out.h")));
         }},
        {"a FIFO with a reader gets the header",
         [](Faults& f) { return faults::MakeFifo(f.Path("out.h")); }, "out.h", 0,
         [](Faults& f) {
             EXPECT_EQ(ReadBytes(f.Path("got")), f.header);
             EXPECT_EQ(faults::Mode(f.Path("out.h")), 0644u);
             EXPECT_FALSE(fs::is_regular_file(f.Path("out.h")));
         }},
        {"a FIFO without a reader fails at once",
         [](Faults& f) { return faults::MakeFifo(f.Path("lonely.h")); }, "lonely.h", 2,
         [](Faults& f) {
             EXPECT_EQ(f.err, "vorlix-header: cannot write 'lonely.h': no program is reading this FIFO\n");
             EXPECT_FALSE(fs::is_regular_file(f.Path("lonely.h")));
         }},
        {"mode 0600 stays",
         [](Faults& f) {
             WriteBytes(f.Path("out.h"), kOld);
             fs::permissions(f.Path("out.h"), fs::perms(0600));
             return std::string();
         },
         "out.h", 0, [](Faults& f) { EXPECT_EQ(faults::Mode(f.Path("out.h")), 0600u); }},
        {"mode 0640 and a spare group stay",
         [](Faults& f) {
             gid_t group = 0;
             if (std::string why = faults::SpareGroup(group); !why.empty()) return why;
             WriteBytes(f.Path("out.h"), kOld);
             if (::chown(f.Path("out.h").c_str(), uid_t(-1), group) != 0) return faults::Because("chown");
             fs::permissions(f.Path("out.h"), fs::perms(0640));
             WriteBytes(f.Path("group"), std::to_string(group));
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_EQ(faults::Mode(f.Path("out.h")), 0640u);
             EXPECT_EQ(std::to_string(faults::Group(f.Path("out.h"))), ReadBytes(f.Path("group")));
         }},
        {"another owner stays",
         [](Faults& f) {
             // Only root may give a file away, and only root's replacement can give it back.
             if (::geteuid() != 0) return std::string("only root may give a file to another owner");
             WriteBytes(f.Path("out.h"), kOld);
             if (::chown(f.Path("out.h").c_str(), 65534, gid_t(-1)) != 0) return faults::Because("chown");
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_EQ(faults::Owner(f.Path("out.h")), uid_t(65534));
             EXPECT_EQ(ReadBytes(f.Path("out.h")), f.header);
         }},
        {"mode 0444 is refused",
         [](Faults& f) {
             WriteBytes(f.Path("out.h"), kOld);
             fs::permissions(f.Path("out.h"), fs::perms(0444));
             return std::string();
         },
         "out.h", 2,
         [](Faults& f) {
             EXPECT_EQ(f.err, "vorlix-header: cannot write 'out.h': Permission denied\n");
             EXPECT_EQ(ReadBytes(f.Path("out.h")), kOld);
         }},
        {"a 250-byte name", [](Faults&) { return std::string(); }, nullptr, 0,
         [](Faults& f) { EXPECT_EQ(ReadBytes(f.Path(std::string(248, 'h') + ".h")), f.header); }},
        {"a hard link keeps the old text",
         [](Faults& f) {
             WriteBytes(f.Path("out.h"), kOld);
             fs::create_hard_link(f.Path("out.h"), f.Path("twin.h"));
             return std::string();
         },
         "out.h", 0,
         [](Faults& f) {
             EXPECT_EQ(ReadBytes(f.Path("out.h")), f.header);
             EXPECT_EQ(ReadBytes(f.Path("twin.h")), kOld);
         }},
        {"a missing folder",
         [](Faults&) { return std::string(); }, "none/out.h", 2,
         [](Faults& f) { EXPECT_EQ(f.err, "vorlix-header: cannot write 'none/out.h': No such file or directory\n"); }},
};

class Output : public Faults, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(Output, KeepsWhatTheTargetIs) {
    const OutputCase& c = GetParam();
    if (const std::string why = c.make(*this); !why.empty()) GTEST_SKIP() << why;
    const std::string target = c.target ? c.target : std::string(248, 'h') + ".h";
    const bool reader = std::string(c.name).find("with a reader") != std::string::npos;
    // The reader is this process, with the FIFO open before the tool starts: a reader started
    // beside the tool may come too late on a busy machine. The header fits the pipe's buffer.
    const int readEnd = reader ? ::open(Path("out.h").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    if (reader) {
        ASSERT_GE(readEnd, 0);
    }
    EXPECT_EQ(Run("table.txt -o '" + target + "'"), c.status) << err;
    if (reader) {
        std::string got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        ::close(readEnd);
        WriteBytes(Path("got"), got);
    }
    c.check(*this);
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, Output, ::testing::ValuesIn(kOutputs), CaseName<OutputCase>);

// A name of the tool's own descriptor is that stream: the header goes where the stream stands,
// so a log opened for appending keeps its earlier lines and the file is not replaced.
TEST_F(Faults, OwnDescriptorIsWrittenWhereItStands) {
    const std::string earlier = "an earlier line of the log\n";
    WriteBytes(Path("log"), earlier);
    fs::create_symlink("/proc/self/fd/3", Path("out.h"));
    EXPECT_EQ(Run("table.txt -o out.h 3>>log"), 0) << err;
    EXPECT_EQ(ReadBytes(Path("log")), earlier + header);
    EXPECT_TRUE(faults::IsLink(Path("out.h")));
    // The same folder spelt another way is the same stream.
    fs::create_symlink("/proc/self/./fd/3", Path("odd.h"));
    EXPECT_EQ(Run("table.txt -o odd.h 3>>log"), 0) << err;
    EXPECT_EQ(ReadBytes(Path("log")), earlier + header + header);
    // Opened for reading only, the stream cannot take the header: a failure, the log unchanged.
    EXPECT_EQ(Run("table.txt -o out.h 3<log"), 2);
    EXPECT_NE(err.find("cannot write 'out.h'"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(Path("log")), earlier + header + header);
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

// However -o spells the input (a link to it, another hard link, standard input redirected
// from it), it is the same file: refused, and both files as they were.
TEST_F(Faults, OutputOntoItsInputUnderAnotherNameIsRefused) {
    fs::create_symlink("table.txt", Path("link.txt"));
    fs::create_hard_link(Path("table.txt"), Path("twin.txt"));
    WriteBytes(Path("usertcdata.h"), header);
    fs::create_symlink("usertcdata.h", Path("link.h"));
    const std::string table = ReadBytes(Path("table.txt"));
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"table.txt -o link.txt", "vorlix-header: -o 'link.txt' names the table being read: nothing written\n"},
        {"link.txt -o twin.txt", "vorlix-header: -o 'twin.txt' names the table being read: nothing written\n"},
        {"- -o twin.txt < table.txt",
         "vorlix-header: -o 'twin.txt' names the file standard input reads: nothing written\n"},
        {"--table-from link.h -o usertcdata.h",
         "vorlix-header: -o 'usertcdata.h' names the header being read: nothing written\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_EQ(err, c.message) << c.arguments;
        EXPECT_EQ(ReadBytes(Path("table.txt")), table) << c.arguments;
        EXPECT_EQ(ReadBytes(Path("usertcdata.h")), header) << c.arguments;
        EXPECT_TRUE(faults::IsLink(Path("link.txt")));
    }
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

// The rename is done and the new header in place when the folder fails to sync: a success
// with a warning, not a failure that would send a build looking for a header it has.
TEST_F(Faults, FailedFolderSyncAfterTheRenameWarns) {
    WriteBytes(Path("out.h"), kOld);
    // Sanitizers want their runtime first among the libraries; the stand-in fsync comes first here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string variables = std::string("LD_PRELOAD=" FAIL_FOLDER_SYNC " ASAN_OPTIONS=") + (asan ? asan : "") +
                                  ":verify_asan_link_order=0";
    EXPECT_EQ(Run("table.txt -o out.h", "", variables), 0) << err;
    EXPECT_EQ(err, "vorlix-header: warning: 'out.h' is written, but its folder could not be synced: Input/output error\n");
    EXPECT_EQ(ReadBytes(Path("out.h")), header);
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

// An existing header on a file system mounted read-only: the system's cause, as for a new one.
TEST_F(Faults, ReadOnlyFileSystemSaysSo) {
    fs::create_directory(Path("small"));
    if (const std::string why = faults::MountSmallTmpfs(Path("small")); !why.empty()) GTEST_SKIP() << why;
    WriteBytes(Path("small/out.h"), kOld);
    if (::mount("tmpfs", Path("small").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << faults::Because("remount read-only");
    for (const char* target : {"small/out.h", "small/new.h"}) {
        EXPECT_EQ(Run(std::string("table.txt -o ") + target), 2) << target;
        EXPECT_EQ(err, std::string("vorlix-header: cannot write '") + target + "': Read-only file system\n");
    }
    EXPECT_EQ(ReadBytes(Path("small/out.h")), kOld);
}

TEST_F(Faults, EmptyOutputNameIsAUsageError) {
    EXPECT_EQ(Run("table.txt -o ''"), 2);
    EXPECT_EQ(err, "vorlix-header: option -o needs a file name, not an empty one (see --help)\n");
    EXPECT_EQ(out, "");
}

// Root may write into any folder: the closed folder is tried as user nobody then.
TEST_F(Faults, ReadOnlyFolder) {
    fs::create_directory(Path("closed"));
    WriteBytes(Path("closed/open.h"), kOld);
    WriteBytes(Path("closed/shut.h"), kOld);
    fs::permissions(Path("closed/open.h"), fs::perms(0666));
    fs::permissions(Path("closed/shut.h"), fs::perms(0444));
    fs::permissions(Path("closed"), fs::perms(0555));
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    if (::geteuid() == 0) {
        ASSERT_EQ(std::system("command -v setpriv >/dev/null"), 0) << "setpriv is needed as root";
        if (std::system((as + " true").c_str()) != 0) GTEST_SKIP() << "cannot become user nobody here";
    }
    // The file may be written: it is, in place, and nothing is left beside it.
    EXPECT_EQ(Run("table.txt -o closed/open.h", as), 0) << err;
    EXPECT_EQ(ReadBytes(Path("closed/open.h")), header);
    // Neither may: refused, the old file as it was.
    EXPECT_EQ(Run("table.txt -o closed/shut.h", as), 2);
    EXPECT_EQ(err, "vorlix-header: cannot write 'closed/shut.h': Permission denied\n");
    EXPECT_EQ(ReadBytes(Path("closed/shut.h")), kOld);
    EXPECT_EQ(Leftovers(Path("closed")), std::vector<std::string>{});
}

TEST_F(Faults, FullFileSystemKeepsTheOldFile) {
    fs::create_directory(Path("small"));
    if (const std::string why = faults::MountSmallTmpfs(Path("small")); !why.empty()) GTEST_SKIP() << why;
    WriteBytes(Path("small/out.h"), kOld);
    faults::FillUp(Path("small"));
    EXPECT_EQ(Run("table.txt -o small/out.h"), 2);
    EXPECT_EQ(err, "vorlix-header: cannot write 'small/out.h': No space left on device\n");
    EXPECT_EQ(ReadBytes(Path("small/out.h")), kOld);
    EXPECT_EQ(Leftovers(Path("small")), std::vector<std::string>{});
}

// A file size limit ends the tool with SIGXFSZ in the middle of its write.
TEST_F(Faults, SizeLimitSignalLeavesNoTemporaryFile) {
    WriteBytes(Path("out.h"), kOld);
    const std::string command = "cd '" + dir.string() + "' && (ulimit -f 2; env SOURCE_DATE_EPOCH=0 " TOOL_EMULATOR " '" TOOL
                                "' table.txt -o out.h) 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGXFSZ) << status;
    EXPECT_EQ(ReadBytes(Path("out.h")), kOld);
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

// Standard output is a target as -o is: redirected onto the table (appending, or read and
// write), a hard link of it, the file standard input reads, or the header --table-from reads,
// it is refused with exit status 2 and nothing written. It used to append the header.
TEST_F(Faults, StandardOutputOntoItsOwnInputIsRefused) {
    fs::create_hard_link(Path("table.txt"), Path("twin.txt"));
    WriteBytes(Path("usertcdata.h"), header);
    const std::string table = ReadBytes(Path("table.txt"));
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"table.txt >>table.txt", "vorlix-header: standard output is the table being read: nothing written\n"},
        {"table.txt 1<>table.txt", "vorlix-header: standard output is the table being read: nothing written\n"},
        {"table.txt >>twin.txt", "vorlix-header: standard output is the table being read: nothing written\n"},
        {"- <table.txt >>table.txt",
         "vorlix-header: standard output is the file standard input reads: nothing written\n"},
        {"--table-from usertcdata.h >>usertcdata.h",
         "vorlix-header: standard output is the header being read: nothing written\n"},
    };
    for (const auto& c : cases) {
        const std::string command = "cd '" + dir.string() + "' && env LC_ALL=C SOURCE_DATE_EPOCH=1766367252 timeout 20 " TOOL_EMULATOR
                                    " '" TOOL "' " + c.arguments + " 2>stderr";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.arguments << ": " << status;
        EXPECT_EQ(ReadBytes(Path("stderr")), c.message) << c.arguments;
        EXPECT_EQ(ReadBytes(Path("table.txt")), table) << c.arguments;
        EXPECT_EQ(ReadBytes(Path("usertcdata.h")), header) << c.arguments;
    }
    // Another file, and a header --check holds against the table, are no such thing.
    EXPECT_EQ(Run("table.txt >>other.h"), 0) << err;
    EXPECT_EQ(Run("--check usertcdata.h table.txt"), 0) << err;
}

// A reader that has gone: the tool says so ("Broken pipe") and exits 2, rather than die of
// SIGPIPE without a word.
TEST_F(Faults, AReaderThatLeftIsAWriteError) {
    const std::string command = "cd '" + dir.string() + "' && { sleep 0.5; env LC_ALL=C SOURCE_DATE_EPOCH=0 " TOOL_EMULATOR " '" TOOL
                                "' table.txt 2>stderr; echo $? >status; } | exec 0<&-";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadBytes(Path("status")), "2\n");
    EXPECT_EQ(ReadBytes(Path("stderr")), "vorlix-header: cannot write standard output: Broken pipe\n");
}

// A file bind-mounted over its own name cannot be renamed over: it is written in place, under
// the lock. Another program's lock (`flock FILE sleep 600`) is waited for a bounded time, said
// once, then refused with exit status 2 and the file untouched; it used to wait without end.
TEST_F(Faults, ABindMountedFileAndAHeldLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
    WriteBytes(Path("out.h"), kOld);
    if (::mount(Path("out.h").c_str(), Path("out.h").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << faults::Because("bind mount");
    EXPECT_EQ(Run("table.txt -o out.h"), 0) << err;
    EXPECT_EQ(ReadBytes(Path("out.h")), header);
    WriteBytes(Path("table2.txt"), "0;13;14\n10;13;14\n");
    const std::string holder = "cd '" + dir.string() + "' && { setsid flock out.h sleep 600 & echo $! >holder; }";
    ASSERT_EQ(std::system(holder.c_str()), 0);
    ::usleep(300000);  // until flock holds it
    EXPECT_EQ(Run("table2.txt -o out.h"), 2);
    EXPECT_EQ(err, "vorlix-header: waiting for another program's lock on 'out.h' (at most 10 seconds)\n"
                   "vorlix-header: cannot write 'out.h': it is locked by another program\n");
    EXPECT_EQ(ReadBytes(Path("out.h")), header);
    const pid_t group = static_cast<pid_t>(std::stol(ReadBytes(Path("holder"))));
    ::kill(-group, SIGKILL);
    faults::Unmount(Path("out.h"));
    EXPECT_EQ(Leftovers(dir.string()), std::vector<std::string>{});
}

}  // namespace
