// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX writer. Classify names what the path stands for, one case of the policy in
// safe_write.h; each case has its writer below.
#include "fileio/safe_write.h"
#include "fileio/posix_io.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/random.h>
#include <sys/xattr.h>
#endif

#include "fileio/write_outcome.h"

namespace vorlix {

using outcome::Failure;
using outcome::Written;

namespace {

// The temporary file not yet renamed, for the signal handler to remove. It is set and cleared
// with the signals blocked, so the handler never sees half a name.
char g_temporary[4096];
volatile std::sig_atomic_t g_temporaryLive = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// Blocks the cleanup signals for its lifetime.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanupSignals) sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &saved_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_{};
};

void RemoveTemporaryAndEnd(int signal) {
    if (g_temporaryLive) ::unlink(g_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    int Close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

using posix::Folder;
using posix::WriteAll;

// One step along a symbolic link: `name` (whose lstat is `info`) becomes its target, a
// relative one taken from the link's folder. Yields an errno, 0 when done.
int FollowLink(std::string& name, const struct stat& info) {
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (length == 0) return ENOENT;
    target.resize(static_cast<std::size_t>(length));
    name = target.front() == '/' ? target : Folder(name) + "/" + target;
    return 0;
}

// The descriptor that a name of the form /proc/self/fd/N, /proc/PID/fd/N (our own PID) or
// /dev/fd/N stands for, or -1.
int DescriptorNamed(const std::string& name) {
    std::string_view rest = name;
    const auto take = [&](std::string_view prefix) {
        if (rest.substr(0, prefix.size()) != prefix) return false;
        rest.remove_prefix(prefix.size());
        return true;
    };
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    if (!take("/proc/self/fd/") && !take(own) && !take("/dev/fd/")) return -1;
    if (rest.empty() || rest.size() > 9) return -1;
    int descriptor = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9') return -1;
        descriptor = descriptor * 10 + (c - '0');
    }
    return descriptor;
}

// The same, however the name spells its folder ("/proc//self/fd", "/tmp/../dev/fd"): the
// system's own name for that folder says whether it is our descriptors' folder.
int OwnDescriptorNamed(const std::string& name) {
    if (const int descriptor = DescriptorNamed(name); descriptor >= 0) return descriptor;
    char* folder = ::realpath(Folder(name).c_str(), nullptr);
    if (folder == nullptr) return -1;
    const std::string leaf = name.substr(name.find_last_of('/') + 1);
    const int descriptor = DescriptorNamed(std::string(folder) + "/" + leaf);
    std::free(folder);
    return descriptor;
}

// What a name stands for: one case of the policy in safe_write.h each, and one writer each.
enum class Case {
    Refused,    // no name, a folder, a file without write permission, a name the system refuses
    OwnStream,  // one of the process's own descriptors, named or linked to
    Stream,     // a device, FIFO or terminal, or a file that the links reach but cannot name
    NewFile,    // nothing there yet, also at the end of a dangling link
    Regular,    // an existing regular file
};

struct Target {
    Case kind = Case::Refused;
    int error = 0;        // Refused: why
    int descriptor = -1;  // OwnStream
    std::string name;     // NewFile, Regular: the final target, links followed
    struct stat old {};   // Regular: the file being replaced
};

// The links are followed one way, hop by hop from the name given: each name on the way may be
// one of our own streams (/dev/stdout is a link to /proc/self/fd/1), and the last one is where
// the data go. Such a stream name means "this stream": opened again or replaced, it would lose
// what the stream already holds (a log opened with >> would be cut, or replaced by the header
// alone).
Target Classify(const std::string& path) {
    Target target;
    if (path.empty()) {
        target.error = ENOENT;
        return target;
    }
    std::string name = path;
    int walkError = ELOOP;  // where the hops run out
    for (int hop = 0; hop < 40; ++hop) {
        if (const int own = OwnDescriptorNamed(name); own >= 0) {
            target.kind = Case::OwnStream;
            target.descriptor = own;
            return target;
        }
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            walkError = errno == ENOENT ? 0 : errno;  // a new file, or a dangling link's target
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            walkError = 0;
            break;
        }
        if (const int error = FollowLink(name, info); error != 0) {
            walkError = error;
            break;
        }
    }

    // What the system opens under the name decides the case; the walk names the file.
    struct stat& old = target.old;
    if (::stat(path.c_str(), &old) != 0) {
        target.error = errno != ENOENT ? errno : walkError;
        if (target.error == 0) {
            target.kind = Case::NewFile;
            target.name = name;
        }
        return target;
    }
    if (S_ISDIR(old.st_mode)) {
        target.error = EISDIR;
        return target;
    }
    if (!S_ISREG(old.st_mode)) {
        target.kind = Case::Stream;
        return target;
    }
    // Read-only by its mode: meant to stay as it is, whoever asks.
    if ((old.st_mode & 0222) == 0) {
        target.error = EACCES;
        return target;
    }
    // Otherwise the system says why it may not be written ("Read-only file system").
    if (::access(path.c_str(), W_OK) != 0) {
        target.error = errno;
        return target;
    }
    // A name that reaches a file the walk cannot name (another process's /proc/PID/fd/N of a
    // deleted file) is written as it stands.
    struct stat walked {};
    if (walkError != 0 || ::lstat(name.c_str(), &walked) != 0 || walked.st_dev != old.st_dev ||
        walked.st_ino != old.st_ino) {
        target.kind = Case::Stream;
        return target;
    }
    target.kind = Case::Regular;
    target.name = name;
    return target;
}

// A bounded wait in steps of about 50 ms, the caller's `waiting` run at each: what a lock or a
// stream that takes nothing yet waits with, so that a window keeps painting and serving its
// signals meanwhile.
class Waiter {
public:
    Waiter(const WriteWaits& waits, WaitFor what, int limit) : waits_(waits), what_(what), limit_(limit) { Progress(); }

    // The wait began anew: a stream took some bytes.
    void Progress() { ::clock_gettime(CLOCK_MONOTONIC, &since_); }

    // One step: until `fd` takes bytes (POLLOUT), or a plain pause without one. Yields 0 to try
    // again, ETIMEDOUT once the limit has passed, ECANCELED when the caller gives up.
    int Step(int fd) {
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long elapsed = (now.tv_sec - since_.tv_sec) * 1000LL + (now.tv_nsec - since_.tv_nsec) / 1000000;
        if (limit_ >= 0 && elapsed >= limit_) return ETIMEDOUT;
        if (waits_.waiting && !waits_.waiting(what_)) return ECANCELED;
        int pause = 50;
        if (limit_ >= 0) pause = static_cast<int>(std::min<long long>(pause, limit_ - elapsed));
        struct pollfd ready {fd, POLLOUT, 0};
        (void)::poll(fd >= 0 ? &ready : nullptr, fd >= 0 ? 1 : 0, std::max(pause, 1));
        return 0;
    }

private:
    const WriteWaits& waits_;
    WaitFor what_;
    int limit_;
    struct timespec since_ {};
};

std::string Seconds(int milliseconds) {
    const int seconds = (milliseconds + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// A reader that took nothing for the whole wait, or a caller that gave up waiting.
WriteOutcome WaitFailed(int error, const WriteWaits& waits) {
    WriteOutcome outcome = Failure(WriteStep::Write, error);
    if (error == ETIMEDOUT) outcome.cause = "nothing was read from it for " + Seconds(waits.readerMilliseconds);
    return outcome;
}

// Whether the stream's writes wait in steps rather than block in the system.
bool WaitsInSteps(const WriteWaits& waits) { return waits.waiting || waits.readerMilliseconds >= 0; }

// All of `bytes` into a stream, in steps while it takes nothing: a descriptor of ours without
// O_NONBLOCK is asked first whether it takes bytes, then given at most PIPE_BUF of them, which
// a pipe with room takes without blocking. Yields an errno, 0 when done.
int WriteInSteps(int fd, std::string_view bytes, const WriteWaits& waits) {
    const int flags = ::fcntl(fd, F_GETFL);
    const bool blocking = flags < 0 || (flags & O_NONBLOCK) == 0;
    Waiter waiter(waits, WaitFor::Reader, waits.readerMilliseconds);
    while (!bytes.empty()) {
        if (blocking) {
            struct pollfd ready {fd, POLLOUT, 0};
            const int polled = ::poll(&ready, 1, 0);
            if (polled == 0) {
                if (const int error = waiter.Step(fd); error != 0) return error;
                continue;
            }
            // An error or a hang-up shows in the write's errno (EPIPE).
        }
        const std::size_t size = blocking ? std::min<std::size_t>(bytes.size(), PIPE_BUF) : bytes.size();
        const ssize_t done = ::write(fd, bytes.data(), size);
        if (done > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(done));
            waiter.Progress();
            continue;
        }
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const int error = waiter.Step(fd); error != 0) return error;
            continue;
        }
        return done < 0 ? errno : EIO;
    }
    return 0;
}

// The bytes into an open stream, synced where it can be: devices and pipes have nothing to
// sync and say so with EINVAL.
WriteOutcome WriteStream(int fd, std::string_view bytes, const WriteWaits& waits) {
    if (WaitsInSteps(waits)) {
        if (const int error = WriteInSteps(fd, bytes, waits); error != 0)
            return error == ETIMEDOUT || error == ECANCELED ? WaitFailed(error, waits) : Failure(WriteStep::Write, error);
    } else if (const int error = WriteAll(fd, bytes); error != 0) {
        return Failure(WriteStep::Write, error);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) return Failure(WriteStep::Sync, errno);
    return {};
}

// Our own stream takes the bytes where it stands, appending or not as it was opened.
WriteOutcome WriteToDescriptor(int descriptor, std::string_view bytes, const WriteWaits& waits) {
    if (::fcntl(descriptor, F_GETFD) < 0) return Failure(WriteStep::Create, errno);
    return WriteStream(descriptor, bytes, waits);
}

// A device, FIFO or terminal takes the bytes as they come; it cannot be replaced. A FIFO
// without a reader fails at once instead of hanging, and says so: the system's "No such device
// or address" does not.
WriteOutcome WriteDirectly(const std::string& path, std::string_view bytes, const WriteWaits& waits) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        WriteOutcome outcome = Failure(WriteStep::Create, error);
        struct stat info {};
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            outcome.cause = "no program is reading this FIFO";
        return outcome;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0 && !WaitsInSteps(waits)) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (WriteOutcome outcome = WriteStream(fd.get(), bytes, waits); !outcome.ok()) return outcome;
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno);
    return {};
}

// The folder may not be written, or refuses the rename, while the file may: overwrite it in
// place, its space reserved first so that a full disk fails before the old text is touched.
// The exclusive lock, held until the close, makes writers that lock take turns: without it two
// of them interleave their text and their truncation.
// Another program's lock is waited for in steps, a bounded time: a script's `flock FILE sleep
// 600` must not freeze the window (nor keep the tool from its signals).
WriteOutcome WriteInPlace(const std::string& path, std::string_view bytes, const WriteWaits& waits) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno, path);
    Waiter waiter(waits, WaitFor::Lock, waits.lockMilliseconds);
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Failure(WriteStep::Create, errno, path);
        if (const int error = waiter.Step(-1); error == ETIMEDOUT) {
            WriteOutcome outcome = Failure(WriteStep::Lock, EWOULDBLOCK, path);
            outcome.cause = "it is locked by another program";
            return outcome;
        } else if (error != 0) {
            return Failure(WriteStep::Write, error, path);
        }
    }
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EINVAL && reserved != EOPNOTSUPP) return Failure(WriteStep::Write, reserved, path);
    }
    if (const int error = WriteAll(fd.get(), bytes); error != 0) return Failure(WriteStep::Write, error, path);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return Failure(WriteStep::Write, errno, path);
    if (::fsync(fd.get()) != 0) return Failure(WriteStep::Sync, errno, path);
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno, path);
    return Written(path);
}

mode_t CreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The folder's entry for the new name must reach the disk too. Yields an errno, 0 when synced.
int SyncFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return 0;  // a folder we may write but not read: nothing more to do
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// The new file is in place; a folder that cannot be synced only makes that a warning.
WriteOutcome WrittenAndSynced(const std::string& file, const std::string& folder) {
    WriteOutcome outcome = Written(file);
    if (const int error = SyncFolder(folder); error != 0) {
        outcome.warningError = error;
        outcome.warning = SystemErrorText(error);
    }
    return outcome;
}

#ifdef __linux__
// What a replaced file keeps where the system lets us set it: the user's own attributes and
// the access ACL. The security.* and trusted.* ones belong to the system's policy.
void CopyAttributes(const std::string& from, int to) {
    std::string names(1024, '\0');
    ssize_t size = ::listxattr(from.c_str(), names.data(), names.size());
    if (size < 0 && errno == ERANGE) {
        size = ::listxattr(from.c_str(), nullptr, 0);
        if (size <= 0) return;
        names.resize(static_cast<std::size_t>(size));
        size = ::listxattr(from.c_str(), names.data(), names.size());
    }
    if (size <= 0) return;
    names.resize(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (name.rfind("user.", 0) != 0 && name != "system.posix_acl_access") continue;
        const ssize_t length = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (length < 0) continue;
        std::string value(static_cast<std::size_t>(length), '\0');
        const ssize_t got = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) (void)::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
    }
}

// A short name of the folder not taken yet, to link the unnamed file to.
std::string TemporaryName(const std::string& folder, unsigned attempt) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u + ::getpid() * 40503u + attempt;
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(mix);
            mix >>= 8;
        }
    }
    std::string name = (folder == "/" ? std::string() : folder) + "/.vorlix-";
    for (const unsigned char c : random) name += kLetters[c % (sizeof kLetters - 1)];
    return name;
}

// Gives the unnamed file its name in the folder: through the descriptor itself where the
// process may (AT_EMPTY_PATH), else through /proc. Yields an errno, 0 when linked.
int LinkUnnamed(int fd, const std::string& folder, std::string& name) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder, attempt);
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) continue;
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}
#endif

// Remembers the temporary's name for the signal handler; call with the signals held.
void Track(const std::string& temporary) {
    if (temporary.size() >= sizeof g_temporary) return;
    std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
    g_temporaryLive = 1;
}

// The temporary beside the target, open for writing: unnamed where the system makes such
// files (`temporary` stays empty), else named. Yields an errno, 0 when made.
int CreateTemporary(const std::string& folder, bool tryUnnamed, Descriptor& fd, std::string& temporary) {
    temporary.clear();
#ifdef __linux__
    if (tryUnnamed) {
        fd.Reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (fd.get() >= 0) return 0;
        // Only a file system (or an old kernel) without unnamed files makes us name it at once.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
#else
    (void)tryUnnamed;
#endif
    std::string name = (folder == "/" ? std::string() : folder) + "/.vorlix-XXXXXX";
    SignalsHeld held;
    const int created = ::mkostemp(name.data(), O_CLOEXEC);
    if (created < 0) return errno;
    fd.Reset(created);
    temporary = name;
    Track(temporary);
    return 0;
}

// What the new file takes on before its text: the replaced file's owner, group, permission bits
// and attributes, or for a new file the mode a plain create gives (0666 less the umask).
// Yields an errno, 0 when done.
int TakeOnMetadata(int fd, const std::string& final, const struct stat* old) {
    if (old == nullptr) return ::fchmod(fd, 0666 & ~CreationMask()) != 0 ? errno : 0;
    // The owner first: changing it clears set-id bits that the mode then puts back.
    // Where the owner may not be given away, the group may still be one of ours.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    if (::fchmod(fd, old->st_mode & 07777) != 0) return errno;
#ifdef __linux__
    CopyAttributes(final, fd);
#else
    (void)final;
#endif
    return 0;
}

// The whole text into a temporary beside `final`, synced, then renamed over it. `old` is the
// file being replaced, nullptr for a new one. `folderRefused` tells that the folder refused the
// temporary or the rename (EACCES, EPERM) while the old file was left as it was.
WriteOutcome WriteThroughTemporary(const std::string& final, const struct stat* old, std::string_view bytes,
                                   const WriteProbes& probes, bool& folderRefused) {
    const std::string folder = Folder(final);
    Descriptor fd;
    std::string temporary;
    auto discard = [&](WriteOutcome outcome) {
        fd.Close();
        SignalsHeld held;
        if (!temporary.empty()) ::unlink(temporary.c_str());
        g_temporaryLive = 0;
        return outcome;
    };
    const auto refused = [](int error) { return error == EACCES || error == EPERM; };
    // The unnamed file first; where it cannot be given a name, once more with a named one.
    for (const bool tryUnnamed : {true, false}) {
        if (const int error = CreateTemporary(folder, tryUnnamed, fd, temporary); error != 0) {
            folderRefused = refused(error);
            return Failure(WriteStep::Create, error, final);
        }
        if (const int error = TakeOnMetadata(fd.get(), final, old); error != 0)
            return discard(Failure(WriteStep::Create, error, final));
        if (const int error = WriteAll(fd.get(), bytes); error != 0) return discard(Failure(WriteStep::Write, error, final));
        if (::fsync(fd.get()) != 0) return discard(Failure(WriteStep::Sync, errno, final));
#ifdef __linux__
        if (temporary.empty()) {
            if (probes.unnamed) probes.unnamed();
            SignalsHeld held;
            std::string name;
            if (const int error = LinkUnnamed(fd.get(), folder, name); error != 0) {
                fd.Close();
                if (error == EEXIST) return Failure(WriteStep::Create, error, final);
                continue;  // no way to name it here (no /proc): a named file then
            }
            temporary = name;
            Track(temporary);
        }
#endif
        break;
    }
    if (fd.Close() != 0) return discard(Failure(WriteStep::Write, errno, final));
    if (probes.beforeReplace) probes.beforeReplace();
    {
        SignalsHeld held;
        if (::rename(temporary.c_str(), final.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            g_temporaryLive = 0;
            // A file bind-mounted over its name cannot be renamed over (EBUSY), only written.
            folderRefused = refused(error) || error == EBUSY;
            return Failure(WriteStep::Replace, error, final);
        }
        g_temporaryLive = 0;
    }
    return WrittenAndSynced(final, folder);
}

// Nothing there yet: the new file is made as a temporary and renamed into place, so that it
// appears only complete.
WriteOutcome CreateFromTemporary(const Target& target, std::string_view bytes, const WriteProbes& probes) {
    bool folderRefused = false;
    return WriteThroughTemporary(target.name, nullptr, bytes, probes, folderRefused);
}

// An existing regular file is replaced by a temporary that takes on what it is. Where the folder
// may not be written, or refuses the rename (a sticky folder keeps another user's file from
// being replaced, not from being written, and a bind mount from being renamed over), the file
// itself is written in place.
WriteOutcome ReplaceRegular(const Target& target, std::string_view bytes, const WriteProbes& probes,
                            const WriteWaits& waits) {
    bool folderRefused = false;
    WriteOutcome outcome = WriteThroughTemporary(target.name, &target.old, bytes, probes, folderRefused);
    return folderRefused ? WriteInPlace(target.name, bytes, waits) : outcome;
}

}  // namespace

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteProbes& probes,
                             const WriteWaits& waits) {
    const Target target = Classify(path);
    switch (target.kind) {
        case Case::Refused: return Failure(WriteStep::Create, target.error, path);
        case Case::OwnStream: return WriteToDescriptor(target.descriptor, bytes, waits);
        case Case::Stream: return WriteDirectly(path, bytes, waits);
        case Case::NewFile: return CreateFromTemporary(target, bytes, probes);
        case Case::Regular: return ReplaceRegular(target, bytes, probes, waits);
    }
    return Failure(WriteStep::Create, EINVAL, path);
}

bool SameFile(const std::string& one, const std::string& other) {
    struct stat a {}, b {};
    return ::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && S_ISREG(a.st_mode) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool SameFile(int descriptor, const std::string& name) {
    struct stat a {}, b {};
    return ::fstat(descriptor, &a) == 0 && ::stat(name.c_str(), &b) == 0 && S_ISREG(a.st_mode) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool SameFile(int one, int other) {
    struct stat a {}, b {};
    return ::fstat(one, &a) == 0 && ::fstat(other, &b) == 0 && S_ISREG(a.st_mode) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

void RemoveTemporaryOnSignals() {
    for (const int signal : kCleanupSignals) {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace vorlix
