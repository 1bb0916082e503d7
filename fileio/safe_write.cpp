// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileio/safe_write.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "fileio/windows_path.h"
#else
#include <climits>
#include <unistd.h>
#endif

namespace vorlix {

std::string SystemErrorText(int error) {
    // strerror's buffer is shared, but the window and the tool write on one thread.
    return std::strerror(error);
}

namespace {

WriteOutcome Failure(WriteStep step, int error) {
    WriteOutcome outcome;
    outcome.failed = step;
    outcome.error = error;
    outcome.cause = SystemErrorText(error);
    return outcome;
}

}  // namespace

#ifdef _WIN32

namespace {

using windows::Wide;

WriteOutcome Win32Failure(WriteStep step) {
    const DWORD code = GetLastError();
    WriteOutcome outcome;
    outcome.failed = step;
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (text != nullptr) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        std::string cause(std::size_t(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, cause.data(), size, nullptr, nullptr);
        LocalFree(text);
        while (!cause.empty() && (cause.back() == '\n' || cause.back() == '\r' || cause.back() == ' ' ||
                                  cause.back() == '.'))
            cause.pop_back();
        outcome.cause = cause;
    }
    return outcome;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const int chunk = bytes.size() > (1u << 30) ? (1 << 30) : int(bytes.size());
        const int done = _write(descriptor, bytes.data(), unsigned(chunk));
        if (done <= 0) return false;
        bytes.remove_prefix(std::size_t(done));
    }
    return true;
}

WriteOutcome WriteAndClose(int descriptor, std::string_view bytes, bool sync) {
    if (!WriteAll(descriptor, bytes)) {
        const int error = errno;
        _close(descriptor);
        return Failure(WriteStep::Write, error);
    }
    if (sync && _commit(descriptor) != 0) {
        const int error = errno;
        _close(descriptor);
        return Failure(WriteStep::Sync, error);
    }
    if (_close(descriptor) != 0) return Failure(WriteStep::Write, errno);
    return {};
}

// The temporary file not yet moved, for the handler of Ctrl+C to remove.
wchar_t g_temporary[32768];
volatile std::sig_atomic_t g_temporaryLive = 0;

void RemoveTemporaryAndEnd(int signal) {
    if (g_temporaryLive) _wunlink(g_temporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Track(const std::wstring& temporary) {
    if (temporary.size() >= sizeof g_temporary / sizeof g_temporary[0]) return;
    g_temporaryLive = 0;
    wcscpy(g_temporary, temporary.c_str());
    g_temporaryLive = 1;
}

std::wstring Folder(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    if (slash == std::wstring::npos) return L".";
    if (path[slash] == L':') return path.substr(0, slash + 1) + L".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace) {
    if (path.empty()) return Failure(WriteStep::Create, ENOENT);
    const std::wstring target = Wide(path);
    bool readOnly = false;
    const windows::Kind kind = windows::KindOf(target, &readOnly);
    if (kind == windows::Kind::Directory) return Failure(WriteStep::Create, EISDIR);
    if (kind == windows::Kind::Other) {  // NUL, CON, a pipe
        const int descriptor = _wopen(target.c_str(), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) return Failure(WriteStep::Create, errno);
        return WriteAndClose(descriptor, bytes, false);
    }
    if (kind == windows::Kind::Regular && readOnly) return Failure(WriteStep::Create, EACCES);

    const std::wstring folder = Folder(target);
    std::wstring temporary;
    int descriptor = -1;
    for (unsigned attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        wchar_t name[32];
        swprintf(name, 32, L"\\.vx%08lx", static_cast<unsigned long>(GetTickCount() * 7919u + attempt * 104729u +
                                                                     GetCurrentProcessId()));
        temporary = folder + name;
        descriptor = _wopen(temporary.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return Failure(WriteStep::Create, errno);
    Track(temporary);
    if (WriteOutcome written = WriteAndClose(descriptor, bytes, true); !written.ok()) {
        _wunlink(temporary.c_str());
        g_temporaryLive = 0;
        return written;
    }
    if (beforeReplace) beforeReplace();
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        WriteOutcome failed = Win32Failure(WriteStep::Replace);
        _wunlink(temporary.c_str());
        g_temporaryLive = 0;
        return failed;
    }
    g_temporaryLive = 0;
    return {};
}

WriteOutcome WriteNewFile(const std::string& path, std::string_view bytes) {
    const int descriptor =
        _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return Failure(WriteStep::Create, errno);
    return WriteAndClose(descriptor, bytes, true);
}

void RemoveTemporaryOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, RemoveTemporaryAndEnd);
}

#else  // POSIX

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

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return 0;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// Where the data finally go: links followed to their last target, which need not exist yet.
// An existing file gets its real name from the system, which also sees through
// /proc/self/fd; an empty result means that name cannot be had.
int FinalName(const std::string& path, bool exists, std::string& final) {
    if (exists) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            final.clear();
            return 0;
        }
        final = real;
        std::free(real);
        return 0;
    }
    std::string name = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            final = name;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            final = name;
            return 0;
        }
        if (const int error = FollowLink(name, info); error != 0) return error;
    }
    return ELOOP;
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

// Whether the name, or a link on the way to its target, stands for one of our own open
// descriptors (/dev/stdout is a link to /proc/self/fd/1). Such a name means "this stream":
// opened again or replaced, it would lose what the stream already holds (a log opened with
// >> would be cut, or replaced by the header alone).
int OwnDescriptor(const std::string& path) {
    std::string name = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (const int descriptor = DescriptorNamed(name); descriptor >= 0) return descriptor;
        // However the name spells its folder ("/proc//self/fd", "/tmp/../dev/fd"), the system's
        // own name for that folder says whether it is our descriptors' folder.
        if (char* folder = ::realpath(Folder(name).c_str(), nullptr)) {
            const std::string leaf = name.substr(name.find_last_of('/') + 1);
            const int descriptor = DescriptorNamed(std::string(folder) + "/" + leaf);
            std::free(folder);
            if (descriptor >= 0) return descriptor;
        }
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || FollowLink(name, info) != 0) return -1;
    }
    return -1;
}

// The bytes into an open stream, synced where it can be: devices and pipes have nothing to
// sync and say so with EINVAL.
WriteOutcome WriteStream(int fd, std::string_view bytes) {
    if (const int error = WriteAll(fd, bytes); error != 0) return Failure(WriteStep::Write, error);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) return Failure(WriteStep::Sync, errno);
    return {};
}

// Our own stream takes the bytes where it stands, appending or not as it was opened.
WriteOutcome WriteToDescriptor(int descriptor, std::string_view bytes) {
    if (::fcntl(descriptor, F_GETFD) < 0) return Failure(WriteStep::Create, errno);
    return WriteStream(descriptor, bytes);
}

// A device, FIFO or terminal takes the bytes as they come; it cannot be replaced. A FIFO
// without a reader fails at once instead of hanging.
WriteOutcome WriteDirectly(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (WriteOutcome outcome = WriteStream(fd.get(), bytes); !outcome.ok()) return outcome;
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno);
    return {};
}

// The folder may not be written, the file may: overwrite it in place, its space reserved
// first so that a full disk fails before the old text is touched.
WriteOutcome WriteInPlace(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno);
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EINVAL && reserved != EOPNOTSUPP) return Failure(WriteStep::Write, reserved);
    }
    if (const int error = WriteAll(fd.get(), bytes); error != 0) return Failure(WriteStep::Write, error);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return Failure(WriteStep::Write, errno);
    if (::fsync(fd.get()) != 0) return Failure(WriteStep::Sync, errno);
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno);
    return {};
}

mode_t CreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The folder's entry for the new name must reach the disk too.
WriteOutcome SyncFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return {};  // a folder we may write but not read: nothing more to do
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return Failure(WriteStep::Sync, errno);
    return {};
}

}  // namespace

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace) {
    if (path.empty()) return Failure(WriteStep::Create, ENOENT);
    if (const int own = OwnDescriptor(path); own >= 0) return WriteToDescriptor(own, bytes);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failure(WriteStep::Create, errno);
    if (exists && S_ISDIR(old.st_mode)) return Failure(WriteStep::Create, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return WriteDirectly(path, bytes);
    // Read-only by its mode: meant to stay as it is, whoever asks.
    if (exists && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return Failure(WriteStep::Create, EACCES);

    std::string final;
    if (const int error = FinalName(path, exists, final); error != 0) return Failure(WriteStep::Create, error);
    if (final.empty()) return WriteDirectly(path, bytes);  // e.g. another process's /proc/PID/fd/N on a deleted file
    const std::string folder = Folder(final);

    Descriptor fd;
    std::string temporary = (folder == "/" ? std::string() : folder) + "/.vorlix-XXXXXX";
    {
        SignalsHeld held;
        const int created = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (created < 0) {
            const int error = errno;
            if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(final, bytes);
            return Failure(WriteStep::Create, error);
        }
        fd.Reset(created);
        if (temporary.size() < sizeof g_temporary) {
            std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
            g_temporaryLive = 1;
        }
    }
    auto discard = [&](WriteOutcome outcome) {
        fd.Close();
        SignalsHeld held;
        ::unlink(temporary.c_str());
        g_temporaryLive = 0;
        return outcome;
    };

    if (exists) {
        // The owner first: changing it clears set-id bits that the mode then puts back.
        // Where the owner may not be given away, the group may still be one of ours.
        struct stat made {};
        if (::fstat(fd.get(), &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd.get(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return discard(Failure(WriteStep::Create, errno));
    } else if (::fchmod(fd.get(), 0666 & ~CreationMask()) != 0) {
        return discard(Failure(WriteStep::Create, errno));
    }
    if (const int error = WriteAll(fd.get(), bytes); error != 0) return discard(Failure(WriteStep::Write, error));
    if (::fsync(fd.get()) != 0) return discard(Failure(WriteStep::Sync, errno));
    if (fd.Close() != 0) return discard(Failure(WriteStep::Write, errno));
    if (beforeReplace) beforeReplace();
    {
        SignalsHeld held;
        if (::rename(temporary.c_str(), final.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            g_temporaryLive = 0;
            return Failure(WriteStep::Replace, error);
        }
        g_temporaryLive = 0;
    }
    return SyncFolder(folder);
}

WriteOutcome WriteNewFile(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno);
    if (const int error = WriteAll(fd.get(), bytes); error != 0) return Failure(WriteStep::Write, error);
    if (::fsync(fd.get()) != 0) return Failure(WriteStep::Sync, errno);
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno);
    std::string folder = Folder(path);
    return SyncFolder(folder);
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

#endif

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes) {
    return WriteFileSafely(path, bytes, {});
}

}  // namespace vorlix
