// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows writer: a complete temporary file beside the name, moved over it. It keeps no
// links (the name itself gets the new file) and none of the old file's attributes or security:
// the new file has the folder's. A device or a pipe is written directly; a read-only file is
// refused.
#include "fileio/safe_write.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cwchar>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "fileio/windows_path.h"
#include "fileio/write_outcome.h"

namespace vorlix {

using outcome::Failure;
using outcome::Written;

namespace {

using windows::Wide;

WriteOutcome Win32Failure(WriteStep step) {
    WriteOutcome outcome;
    outcome.failed = step;
    outcome.cause = windows::WindowsErrorWords(GetLastError());
    return outcome;
}

// A failed C library call, in the system's words where a Windows error lies under it.
WriteOutcome CrtFailure(WriteStep step, int error, const std::string& file = {}) {
    WriteOutcome outcome = Failure(step, error, file);
    outcome.cause = windows::CrtErrorText(error);
    return outcome;
}

// Opens with no Windows error noted before, so that a failure's words are its own.
int Open(const std::wstring& name, int flags, int mode = 0) {
    _doserrno = 0;
    return _wopen(name.c_str(), flags, mode);
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const int chunk = bytes.size() > (1u << 30) ? (1 << 30) : int(bytes.size());
        _doserrno = 0;
        const int done = _write(descriptor, bytes.data(), unsigned(chunk));
        if (done <= 0) return false;
        bytes.remove_prefix(std::size_t(done));
    }
    return true;
}

WriteOutcome WriteAndClose(int descriptor, std::string_view bytes, bool sync) {
    if (!WriteAll(descriptor, bytes)) {
        const WriteOutcome failed = CrtFailure(WriteStep::Write, errno);
        _close(descriptor);
        return failed;
    }
    _doserrno = 0;
    if (sync && _commit(descriptor) != 0) {
        const WriteOutcome failed = CrtFailure(WriteStep::Sync, errno);
        _close(descriptor);
        return failed;
    }
    _doserrno = 0;
    if (_close(descriptor) != 0) return CrtFailure(WriteStep::Write, errno);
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

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteProbes& probes,
                             const WriteWaits& /*waits*/) {
    if (path.empty()) return Failure(WriteStep::Create, ENOENT);
    const std::wstring target = Wide(path);
    bool readOnly = false;
    const windows::Kind kind = windows::KindOf(target, &readOnly);
    if (kind == windows::Kind::Directory) return Failure(WriteStep::Create, EISDIR, path);
    if (kind == windows::Kind::Other) {  // NUL, CON, a pipe
        const int descriptor = Open(target, _O_WRONLY | _O_BINARY);
        if (descriptor < 0) return CrtFailure(WriteStep::Create, errno, path);
        return WriteAndClose(descriptor, bytes, false);
    }
    if (kind == windows::Kind::Regular && readOnly) return Failure(WriteStep::Create, EACCES, path);
    if (kind == windows::Kind::Regular) {
        // A file another program holds open without sharing it cannot be replaced; asked
        // first, the system says why in its own words (the rename would only say "access
        // denied"), and no temporary file is made in vain.
        HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
                SetLastError(code);
                WriteOutcome failed = Win32Failure(WriteStep::Create);
                failed.file = path;
                return failed;
            }
        } else {
            CloseHandle(probe);
        }
    }

    const std::wstring folder = Folder(target);
    std::wstring temporary;
    int descriptor = -1;
    for (unsigned attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        wchar_t name[32];
        swprintf(name, 32, L"\\.vx%08lx", static_cast<unsigned long>(GetTickCount() * 7919u + attempt * 104729u +
                                                                     GetCurrentProcessId()));
        temporary = folder + name;
        descriptor = Open(temporary, _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return CrtFailure(WriteStep::Create, errno, path);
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

bool SameFile(int one, int other) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return Identity(reinterpret_cast<HANDLE>(_get_osfhandle(one)), a) &&
           Identity(reinterpret_cast<HANDLE>(_get_osfhandle(other)), b) && SameIdentity(a, b);
}

void RemoveTemporaryOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, RemoveTemporaryAndEnd);
}

}  // namespace vorlix
