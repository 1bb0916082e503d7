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
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#ifdef __linux__
#include <sys/random.h>
#include <sys/xattr.h>
#endif
#endif

namespace vorlix {

std::string SystemErrorText(int error) {
    // strerror's buffer is shared, but the window and the tool write on one thread.
    return std::strerror(error);
}

namespace {

WriteOutcome Failure(WriteStep step, int error, const std::string& file = {}) {
    WriteOutcome outcome;
    outcome.failed = step;
    outcome.error = error;
    outcome.cause = SystemErrorText(error);
    outcome.file = file;
    return outcome;
}

WriteOutcome Written(const std::string& file) {
    WriteOutcome outcome;
    outcome.file = file;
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

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteProbes& probes) {
    if (path.empty()) return Failure(WriteStep::Create, ENOENT);
    const std::wstring target = Wide(path);
    bool readOnly = false;
    const windows::Kind kind = windows::KindOf(target, &readOnly);
    if (kind == windows::Kind::Directory) return Failure(WriteStep::Create, EISDIR, path);
    if (kind == windows::Kind::Other) {  // NUL, CON, a pipe
        const int descriptor = _wopen(target.c_str(), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) return Failure(WriteStep::Create, errno, path);
        return WriteAndClose(descriptor, bytes, false);
    }
    if (kind == windows::Kind::Regular && readOnly) return Failure(WriteStep::Create, EACCES, path);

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
    if (descriptor < 0) return Failure(WriteStep::Create, errno, path);
    Track(temporary);
    if (WriteOutcome written = WriteAndClose(descriptor, bytes, true); !written.ok()) {
        _wunlink(temporary.c_str());
        g_temporaryLive = 0;
        written.file = path;
        return written;
    }
    if (probes.beforeReplace) probes.beforeReplace();
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        WriteOutcome failed = Win32Failure(WriteStep::Replace);
        failed.file = path;
        _wunlink(temporary.c_str());
        g_temporaryLive = 0;
        return failed;
    }
    g_temporaryLive = 0;
    return Written(path);
}

WriteOutcome WriteNewFile(const std::string& path, std::string_view bytes) {
    const int descriptor =
        _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return Failure(WriteStep::Create, errno, path);
    WriteOutcome outcome = WriteAndClose(descriptor, bytes, true);
    outcome.file = path;
    return outcome;
}

namespace {

// The volume and the file's index: what a file is on Windows, however it is named.
bool Identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Identity(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool known = Identity(handle, info);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return known;
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

bool SameFile(const std::string& one, const std::string& other) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return Identity(one, a) && Identity(other, b) && SameIdentity(a, b);
}

bool SameFile(int descriptor, const std::string& name) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return Identity(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), a) && Identity(name, b) && SameIdentity(a, b);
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

// The folder may not be written, or refuses the rename, while the file may: overwrite it in
// place, its space reserved first so that a full disk fails before the old text is touched.
// The exclusive lock, held until the close, makes writers that lock take turns: without it two
// of them interleave their text and their truncation.
WriteOutcome WriteInPlace(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno, path);
    while (::flock(fd.get(), LOCK_EX) != 0)
        if (errno != EINTR) return Failure(WriteStep::Create, errno, path);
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

}  // namespace

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteProbes& probes) {
    if (path.empty()) return Failure(WriteStep::Create, ENOENT);
    if (const int own = OwnDescriptor(path); own >= 0) return WriteToDescriptor(own, bytes);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failure(WriteStep::Create, errno, path);
    if (exists && S_ISDIR(old.st_mode)) return Failure(WriteStep::Create, EISDIR, path);
    if (exists && !S_ISREG(old.st_mode)) return WriteDirectly(path, bytes);
    // Read-only by its mode: meant to stay as it is, whoever asks.
    if (exists && (old.st_mode & 0222) == 0) return Failure(WriteStep::Create, EACCES, path);
    // Otherwise the system says why it may not be written ("Read-only file system").
    if (exists && ::access(path.c_str(), W_OK) != 0) return Failure(WriteStep::Create, errno, path);

    std::string final;
    if (const int error = FinalName(path, exists, final); error != 0) return Failure(WriteStep::Create, error, path);
    if (final.empty()) return WriteDirectly(path, bytes);  // e.g. another process's /proc/PID/fd/N on a deleted file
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
    // The unnamed file first; where it cannot be given a name, once more with a named one.
    for (const bool tryUnnamed : {true, false}) {
        if (const int error = CreateTemporary(folder, tryUnnamed, fd, temporary); error != 0) {
            if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(final, bytes);
            return Failure(WriteStep::Create, error, final);
        }
        if (exists) {
            // The owner first: changing it clears set-id bits that the mode then puts back.
            // Where the owner may not be given away, the group may still be one of ours.
            struct stat made {};
            if (::fstat(fd.get(), &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                ::fchown(fd.get(), old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
            if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return discard(Failure(WriteStep::Create, errno, final));
#ifdef __linux__
            CopyAttributes(final, fd.get());
#endif
        } else if (::fchmod(fd.get(), 0666 & ~CreationMask()) != 0) {
            return discard(Failure(WriteStep::Create, errno, final));
        }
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
            // A sticky folder keeps another user's file from being replaced, not from being written.
            if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(final, bytes);
            return Failure(WriteStep::Replace, error, final);
        }
        g_temporaryLive = 0;
    }
    return WrittenAndSynced(final, folder);
}

WriteOutcome WriteNewFile(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0) return Failure(WriteStep::Create, errno, path);
    if (const int error = WriteAll(fd.get(), bytes); error != 0) return Failure(WriteStep::Write, error, path);
    if (::fsync(fd.get()) != 0) return Failure(WriteStep::Sync, errno, path);
    if (fd.Close() != 0) return Failure(WriteStep::Write, errno, path);
    return WrittenAndSynced(path, Folder(path));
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
    return WriteFileSafely(path, bytes, WriteProbes{});
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace) {
    return WriteFileSafely(path, bytes, WriteProbes{{}, beforeReplace});
}

}  // namespace vorlix
