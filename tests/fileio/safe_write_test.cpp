// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes interrupted, refused or run side by side: the old file or one whole new text, and
// nothing left in the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileio/safe_write.h"
#include "tests/support/fault_files.h"

// A disk that fails to sync folders: this program's fsync stands in for the C library's
// (the executable's definition wins), so the file layer meets the failure where it would.
bool g_failFolderSync = false;

extern "C" int fsync(int fd) {
    struct stat info {};
    if (g_failFolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

int Temporaries(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vorlix-", 0) == 0) ++count;
    return count;
}

// Forks a child that writes `path` and is hit by `signal` just before the rename.
int InterruptedWrite(const std::string& path, int signal, bool cleanup) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (cleanup) vorlix::RemoveTemporaryOnSignals();
        vorlix::WriteFileSafely(path, "the new text", [signal] { ::raise(signal); });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// A folder of the test's own, open to everyone as the cases need it.
class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() / ("vorlix-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        fs::permissions(path_, fs::perms::all, fs::perm_options::add);
        fs::remove_all(path_);
    }
    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(SafeWrite, SignalDuringAWriteLeavesNoTemporaryFile) {
    const Folder folder("signal");
    const fs::path& dir = folder.path();
    const std::string path = (dir / "out.h").string();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        SCOPED_TRACE(signal);
        faults::WriteBytes(path, "the old text");
        EXPECT_EQ(InterruptedWrite(path, signal, true), signal) << "ended by the signal, as without a handler";
        EXPECT_EQ(faults::ReadBytes(path), "the old text");
        EXPECT_EQ(Temporaries(dir), 0);
    }
    // Without the handler the temporary file stays: the case above does show the fault.
    EXPECT_EQ(InterruptedWrite(path, SIGTERM, false), SIGTERM);
    EXPECT_EQ(Temporaries(dir), 1);
}

// Nothing can catch SIGKILL: the new text has no name in the folder until just before the
// rename, so a kill while it is written leaves nothing behind.
TEST(SafeWrite, KillBeforeTheNameLeavesNothing) {
    const Folder folder("kill");
    const std::string path = folder / "out.h";
    faults::WriteBytes(path, "the old text");
    bool unnamed = false;
    vorlix::WriteProbes noticing;
    noticing.unnamed = [&] { unnamed = true; };
    ASSERT_TRUE(vorlix::WriteFileSafely(path, "the new text", noticing).ok());
    if (!unnamed) GTEST_SKIP() << "this file system makes no unnamed files";
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            vorlix::WriteProbes probes;
            probes.unnamed = [] { ::raise(SIGKILL); };
            vorlix::WriteFileSafely(path, std::string(1 << 20, 'n'), probes);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    EXPECT_EQ(faults::ReadBytes(path), "the new text");
    EXPECT_EQ(Temporaries(folder.path()), 0);
}

// In a folder the writers may not write, each writes the file in place. Four at once, many
// rounds: the file always holds one writer's whole text, never a mixture or a cut one.
TEST(SafeWrite, ConcurrentWritersInPlaceTakeTurns) {
    const Folder folder("turns");
    const std::string path = folder / "shared.h";
    std::vector<std::string> texts;
    for (int writer = 0; writer < 4; ++writer)
        texts.push_back(std::string(std::size_t(300000 - 70000 * writer), char('a' + writer)));
    faults::WriteBytes(path, texts[0]);
    fs::permissions(path, fs::perms(0666));
    fs::permissions(folder.path(), fs::perms(0555));
    if (::geteuid() != 0 && ::access(folder.path().c_str(), W_OK) == 0) GTEST_SKIP() << "the folder stays writable";
    for (int round = 0; round < 40; ++round) {
        std::vector<pid_t> children;
        for (const std::string& text : texts) {
            const pid_t child = ::fork();
            if (child == 0) {
                // As nobody: root may write any folder and would never take the in-place path.
                if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(faults::kCannotBecomeNobody);
                ::_exit(vorlix::WriteFileSafely(path, text).ok() ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == faults::kCannotBecomeNobody) GTEST_SKIP() << "cannot become nobody";
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const std::string found = faults::ReadBytes(path);
        ASSERT_NE(std::find(texts.begin(), texts.end(), found), texts.end())
            << "round " << round << ": " << found.size() << " bytes, neither text";
    }
    EXPECT_EQ(Temporaries(folder.path()), 0);
}

// The lock is flock's: a writer of another program that takes it holds ours off until it is done.
TEST(SafeWrite, InPlaceWriteWaitsForTheLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
    const Folder folder("lock");
    const std::string path = folder / "shared.h";
    faults::WriteBytes(path, "the old text");
    fs::permissions(path, fs::perms(0666));
    fs::permissions(folder.path(), fs::perms(0555));
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(held);  // the lock belongs to the open file, which the copy would keep
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(faults::kCannotBecomeNobody);
        ::_exit(vorlix::WriteFileSafely(path, "the new text").ok() ? 0 : 1);
    }
    ::usleep(200000);
    EXPECT_EQ(faults::ReadBytes(path), "the old text") << "written under another writer's lock";
    ::close(held);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == faults::kCannotBecomeNobody) GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(faults::ReadBytes(path), "the new text");
}

// A sticky folder open to all (as /tmp): another user's file may not be replaced there, but a
// file its mode lets us write is written in place, and stays its owner's.
TEST(SafeWrite, StickyFolderWritesAPermittedFileInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the file and become nobody";
    const Folder folder("sticky");
    const std::string path = folder / "shared.h";
    faults::WriteBytes(path, "the old text");
    fs::permissions(path, fs::perms(0666));
    fs::permissions(folder.path(), fs::perms(01777));
    const int status = faults::AsNobody([&] {
        const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(path, "the new text");
        if (!outcome.ok()) std::fprintf(stderr, "%s\n", outcome.cause.c_str());
        return outcome.ok() ? 0 : 1;
    });
    if (status == faults::kCannotBecomeNobody) GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(faults::ReadBytes(path), "the new text");
    EXPECT_EQ(faults::Owner(path), uid_t(0));
    EXPECT_EQ(faults::Mode(path), 0666u);
    EXPECT_EQ(Temporaries(folder.path()), 0);
}

// An access ACL as the kernel stores it: owner rw-, user nobody r--, group r--, mask r--, other ---.
std::string AccessAcl() {
    std::string value;
    const auto put = [&](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i) value += char((number >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the format's version
    const struct { std::uint16_t tag, perm; std::uint32_t id; } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 4, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.perm, 2);
        put(entry.id, 4);
    }
    return value;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[512];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, std::size_t(size));
}

// Replacing a file keeps its extended attributes and its ACL, as it keeps its mode.
TEST(SafeWrite, ReplacedFileKeepsAttributesAndAcl) {
    const Folder folder("attributes");
    const std::string path = folder / "out.h";
    faults::WriteBytes(path, "the old text");
    const std::string note = "checked by hand";
    if (::setxattr(path.c_str(), "user.vorlix.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << faults::Because("user attributes");
    const std::string acl = AccessAcl();
    const bool aclSet = ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const std::string aclBefore = Attribute(path, "system.posix_acl_access");
    const unsigned modeBefore = faults::Mode(path);
    ASSERT_TRUE(vorlix::WriteFileSafely(path, "the new text").ok());
    EXPECT_EQ(faults::ReadBytes(path), "the new text");
    EXPECT_EQ(Attribute(path, "user.vorlix.note"), note);
    if (aclSet) {
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
    }
    EXPECT_EQ(faults::Mode(path), modeBefore);
}

// A file on a file system mounted read-only: the cause is the system's, not "Permission denied".
TEST(SafeWrite, ReadOnlyFileSystemSaysSo) {
    const Folder folder("rofs");
    const std::string mounted = folder / "small";
    fs::create_directory(mounted);
    if (const std::string why = faults::MountSmallTmpfs(mounted); !why.empty()) GTEST_SKIP() << why;
    const std::string path = mounted + "/out.h";
    faults::WriteBytes(path, "the old text");
    const bool remounted = ::mount("tmpfs", mounted.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    if (remounted) {
        const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(path, "the new text");
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error, EROFS);
        EXPECT_EQ(outcome.cause, "Read-only file system");
        EXPECT_EQ(outcome.file, path);
        EXPECT_EQ(faults::ReadBytes(path), "the old text");
    }
    faults::Unmount(mounted);
    if (!remounted) GTEST_SKIP() << "cannot remount read-only here";
}

// The new file is in place once the rename is done: a folder that then fails to sync makes
// the write a success with a warning, for a replaced file and a new one alike.
// A name the links lead through but cannot spell: another process's descriptor of a file since
// deleted, whose link reads "<name> (deleted)". The text goes through that descriptor, and no
// file of the link's text is made.
TEST(SafeWrite, AnotherProcessDescriptorOfADeletedFileIsWrittenThrough) {
    const Folder folder("deleted");
    const std::string path = folder / "gone.h";
    faults::WriteBytes(path, "the old text");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        (void)!::write(ready[1], &fd, sizeof fd);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    int fd = -1;
    const bool told = ::read(ready[0], &fd, sizeof fd) == static_cast<ssize_t>(sizeof fd);
    ::close(ready[0]);
    fs::remove(path);
    const std::string name = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
    const vorlix::WriteOutcome outcome = told && fd >= 0 ? vorlix::WriteFileSafely(name, "the new text") : vorlix::WriteOutcome{};
    const std::string got = faults::ReadBytes(name);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(told && fd >= 0) << "the child could not open the file";
    EXPECT_TRUE(outcome.ok()) << outcome.cause;
    EXPECT_EQ(got, "the new text");
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a file named after the link's text was made";
}

TEST(SafeWrite, FailedFolderSyncAfterTheRenameIsAWarning) {
    const Folder folder("folder-sync");
    const std::string path = folder / "out.h";
    faults::WriteBytes(path, "the old text");
    g_failFolderSync = true;
    const vorlix::WriteOutcome replaced = vorlix::WriteFileSafely(path, "the new text");
    g_failFolderSync = false;
    EXPECT_TRUE(replaced.ok()) << replaced.cause;
    EXPECT_TRUE(replaced.warned());
    EXPECT_EQ(replaced.warningError, EIO);
    EXPECT_EQ(replaced.warning, "Input/output error");
    EXPECT_EQ(replaced.file, path);
    EXPECT_EQ(faults::ReadBytes(path), "the new text");
    EXPECT_FALSE(vorlix::WriteFileSafely(path, "once more").warned()) << "a sound disk warns of nothing";
}

// ---- waits: another program's lock, a stream that takes nothing

// Runs `check` in a child that a hang cannot take down with the test: the child is killed
// after `seconds`. Yields the child's exit status, or -1 when it had to be killed.
int WithinSeconds(int seconds, const std::function<int()>& check) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(check());
    int status = 0;
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(100000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

// `flock FILE sleep 600` in a process group of its own, so that its sleep goes with it.
pid_t HoldLock(const std::string& path) {
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::setpgid(0, 0);
        ::execlp("flock", "flock", path.c_str(), "sleep", "600", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::setpgid(holder, holder);
    return holder;
}

void Release(pid_t holder) {
    ::kill(-holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// `flock FILE sleep 600`, as a script that takes turns with this program runs it: the in-place
// write waits a bounded time in steps (its caller's `waiting` runs at each), then fails with
// the lock named as the cause and the file as it was. It used to wait in flock without end.
TEST(SafeWrite, AnotherProgramsLockIsWaitedForABoundedTime) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
    const Folder folder("held-lock");
    const std::string path = folder / "table.txt";
    faults::WriteBytes(path, "the old text");
    fs::permissions(path, fs::perms(0666));
    fs::permissions(folder.path(), fs::perms(0555));  // so the write goes in place
    const pid_t holder = HoldLock(path);
    for (int tries = 0; tries < 100; ++tries) {  // until flock holds it
        const int probe = ::open(path.c_str(), O_RDONLY);
        const bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        ::close(probe);
        if (held) break;
        ::usleep(20000);
    }
    const int status = WithinSeconds(10, [&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return faults::kCannotBecomeNobody;
        int steps = 0;
        vorlix::WriteWaits waits;
        waits.lockMilliseconds = 600;
        waits.waiting = [&](vorlix::WaitFor what) {
            if (what == vorlix::WaitFor::Lock) ++steps;
            return true;
        };
        const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(path, "the new text", waits);
        if (outcome.failed != vorlix::WriteStep::Lock) return 1;
        if (outcome.cause != "it is locked by another program" || outcome.file != path) return 2;
        if (steps < 5) return 3;  // about one every 50 ms
        return 0;
    });
    Release(holder);
    if (status == faults::kCannotBecomeNobody) GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(status, 0) << "-1: still waiting after 10 s; 1: not failed on the lock; 2: its words; 3: too few steps";
    EXPECT_EQ(faults::ReadBytes(path), "the old text");

    // A caller that gives up (a window ending on a signal) ends the wait at once.
    const pid_t again = HoldLock(path);
    ::usleep(300000);
    const int cancelled = WithinSeconds(5, [&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return faults::kCannotBecomeNobody;
        vorlix::WriteWaits waits;
        waits.waiting = [](vorlix::WaitFor) { return false; };
        const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(path, "the new text", waits);
        return outcome.error == ECANCELED ? 0 : 1;
    });
    Release(again);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(faults::ReadBytes(path), "the old text");
}

// A FIFO whose reader keeps it open and reads nothing, and a pipe of our own (named as
// /dev/fd/N) that nobody reads: the write waits in steps and fails after the bounded wait with
// its reason, rather than block in the system with the caller's signals unserved.
TEST(SafeWrite, AStreamThatTakesNothingFailsAfterTheWait) {
    const Folder folder("stream-wait");
    const std::string fifo = folder / "out.fifo";
    ASSERT_EQ(faults::MakeFifo(fifo), "");
    const std::string big(1024 * 1024, 'x');  // more than any pipe holds
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own pipe" : "FIFO");
        const int status = WithinSeconds(10, [&] {
            std::string name = fifo;
            int ends[2] = {-1, -1};
            if (own) {
                if (::pipe(ends) != 0) return 10;
                name = "/dev/fd/" + std::to_string(ends[1]);
            } else if (::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) < 0) {  // a reader that never reads
                return 10;
            }
            int steps = 0;
            vorlix::WriteWaits waits;
            waits.readerMilliseconds = 500;
            waits.waiting = [&](vorlix::WaitFor what) {
                if (what == vorlix::WaitFor::Reader) ++steps;
                return true;
            };
            const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(name, big, waits);
            if (outcome.failed != vorlix::WriteStep::Write || outcome.error != ETIMEDOUT) return 1;
            if (outcome.cause != "nothing was read from it for 1 second") return 2;
            return steps >= 5 ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << "-1: blocked in the write; 1: not timed out; 2: its words; 3: too few steps";
    }
}

// A reader that takes the bytes slowly, pausing less than the wait, is waited for to the end.
TEST(SafeWrite, ASlowReaderGetsEveryByte) {
    const Folder folder("slow-reader");
    const std::string fifo = folder / "out.fifo";
    ASSERT_EQ(faults::MakeFifo(fifo), "");
    const std::string big(300 * 1024, 'y');
    const pid_t reader = ::fork();
    if (reader == 0) {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::size_t total = 0;
        char chunk[65536];
        for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
            total += static_cast<std::size_t>(got);
            ::usleep(150000);
        }
        ::_exit(total == 300 * 1024 ? 0 : 1);
    }
    vorlix::WriteWaits waits;
    waits.readerMilliseconds = 1000;
    waits.waiting = [](vorlix::WaitFor) { return true; };
    vorlix::WriteOutcome outcome;
    for (int tries = 0; tries < 100; ++tries) {  // until the reader has opened it
        outcome = vorlix::WriteFileSafely(fifo, big, waits);
        if (outcome.error != ENXIO) break;
        ::usleep(20000);
    }
    EXPECT_TRUE(outcome.ok()) << outcome.cause;
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader did not get every byte";
}

// Nobody has the FIFO open for reading: said in those words, not the system's "No such device
// or address".
TEST(SafeWrite, AFifoWithoutAReaderSaysSo) {
    const Folder folder("fifo-no-reader");
    const std::string fifo = folder / "out.fifo";
    ASSERT_EQ(faults::MakeFifo(fifo), "");
    const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(fifo, "the text");
    EXPECT_EQ(outcome.failed, vorlix::WriteStep::Create);
    EXPECT_EQ(outcome.error, ENXIO);
    EXPECT_EQ(outcome.cause, "no program is reading this FIFO");
}

// A single file bind-mounted over another name cannot be renamed over (EBUSY): it is written in
// place instead, as a folder that refuses the rename has it, and both names show the new text.
TEST(SafeWrite, ABindMountedFileIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
    const Folder folder("bind");
    const std::string source = folder / "source.txt", target = folder / "target.txt";
    faults::WriteBytes(source, "the old text");
    faults::WriteBytes(target, "hidden below the mount");
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << faults::Because("bind mount");
    const vorlix::WriteOutcome outcome = vorlix::WriteFileSafely(target, "the new text");
    const std::string seen = faults::ReadBytes(target);
    faults::Unmount(target);
    EXPECT_TRUE(outcome.ok()) << outcome.cause;
    EXPECT_EQ(seen, "the new text");
    EXPECT_EQ(faults::ReadBytes(source), "the new text");
    EXPECT_EQ(Temporaries(folder.path()), 0);
}

}  // namespace
