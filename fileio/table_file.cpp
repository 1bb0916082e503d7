// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileio/table_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "fileio/windows_path.h"
#else
#include <unistd.h>
#endif

#include "fileio/safe_write.h"

namespace vorlix {

namespace {

#ifdef _WIN32
using Stat = struct _stat64;

using windows::Wide;

// Each call starts with no Windows error noted, so that a failure's words are its own.
int StatPath(const std::string& path, Stat& info) {
    _doserrno = 0;
    return _wstat64(Wide(path).c_str(), &info);
}
int OpenForReading(const std::string& path) {
    _doserrno = 0;
    return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
}
int StatDescriptor(int descriptor, Stat& info) {
    _doserrno = 0;
    return _fstat64(descriptor, &info);
}
long long ReadSome(int descriptor, char* buffer, std::size_t size) {
    _doserrno = 0;
    return _read(descriptor, buffer, static_cast<unsigned>(size));
}
std::string ErrorText(int error) { return windows::CrtErrorText(error); }
void Close(int descriptor) { _close(descriptor); }
bool IsRegular(const Stat& info) { return (info.st_mode & _S_IFMT) == _S_IFREG; }
#else
using Stat = struct stat;

int StatPath(const std::string& path, Stat& info) { return ::stat(path.c_str(), &info); }
// Non-blocking, so that a FIFO put in place of the file after the check cannot hang the open.
int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int StatDescriptor(int descriptor, Stat& info) { return ::fstat(descriptor, &info); }
long long ReadSome(int descriptor, char* buffer, std::size_t size) { return ::read(descriptor, buffer, size); }
void Close(int descriptor) { ::close(descriptor); }
bool IsRegular(const Stat& info) { return S_ISREG(info.st_mode); }
std::string ErrorText(int error) { return SystemErrorText(error); }
#endif

TableFile Failed(ReadFailure failure, int error) {
    TableFile file;
    file.failure = failure;
    file.error = error;
    if (error != 0) file.cause = ErrorText(error);
    return file;
}

// Reads at most one byte past the bound, so that growing or endless input stops there.
TableFile ReadBounded(int descriptor) {
    TableFile file;
    char buffer[65536];
    for (;;) {
        const long long got = ReadSome(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(ReadFailure::Read, errno);
        }
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
        if (file.bytes.size() > kMaxTableBytes) {
            TableFile big = Failed(ReadFailure::TooBig, 0);
            return big;
        }
    }
    return file;
}

}  // namespace

TableFile ReadTableFile(const std::string& path) {
#ifdef _WIN32
    if (windows::KindOf(Wide(path)) == windows::Kind::Other) return Failed(ReadFailure::NotRegular, 0);
#endif
    Stat info{};
    if (StatPath(path, info) != 0) return Failed(ReadFailure::Open, errno);
    if (!IsRegular(info)) return Failed(ReadFailure::NotRegular, 0);
    if (static_cast<std::uint64_t>(info.st_size) > kMaxTableBytes) {
        TableFile big = Failed(ReadFailure::TooBig, 0);
        big.size = static_cast<std::uint64_t>(info.st_size);
        return big;
    }
    const int descriptor = OpenForReading(path);
    if (descriptor < 0) return Failed(ReadFailure::Open, errno);
    TableFile file;
    if (StatDescriptor(descriptor, info) != 0) {
        file = Failed(ReadFailure::Open, errno);
    } else if (!IsRegular(info)) {
        file = Failed(ReadFailure::NotRegular, 0);  // swapped after the first look
    } else {
#ifndef _WIN32
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
#endif
        file = ReadBounded(descriptor);
    }
    Close(descriptor);
    return file;
}

TableFile ReadTableStream(int descriptor) {
    Stat info{};
    if (StatDescriptor(descriptor, info) == 0 && IsRegular(info)) {
        // A redirected file: its size tells at once, and whatever lies before the offset is not ours.
        const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
        if (size > kMaxTableBytes) {
            TableFile big = Failed(ReadFailure::TooBig, 0);
            big.size = size;
            return big;
        }
    }
    return ReadBounded(descriptor);
}

std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kKilo = 1024, kMega = 1024 * 1024;
    if (bytes < 10 * kKilo) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < 10 * kMega) return std::to_string((bytes + kKilo - 1) / kKilo) + " KB";
    return std::to_string((bytes + kMega / 2) / kMega) + " MB";
}

std::string RefusalText(std::string_view name, const TableFile& file) {
    const std::string quoted(name);
    switch (file.failure) {
    case ReadFailure::None:
        return {};
    case ReadFailure::Open:
    case ReadFailure::Read:
        return "cannot read " + quoted + ": " + file.cause;
    case ReadFailure::NotRegular:
        return quoted + " is not a regular file";
    case ReadFailure::TooBig:
        if (file.size == 0) return quoted + " is more than " + std::to_string(kMaxTableBytes / (1024 * 1024)) +
                                       " MiB; a table is at most a few KB";
        return quoted + " is " + SizeText(file.size) + "; a table is at most a few KB";
    }
    return {};
}

TextForm DetectTextForm(std::string_view bytes) {
    auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return TextForm::Utf8WithBom;
    // UTF-32's marks first: FF FE 00 00 also starts like UTF-16's.
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF))
        return TextForm::Utf32;
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)) return TextForm::Utf16;
    // Without a mark, the NULs give it away: a table's first character is never NUL.
    if (bytes.size() >= 4 && ((at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0) ||
                              (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0)))
        return TextForm::Utf32;
    if (bytes.size() >= 2 && ((at(0) != 0 && at(1) == 0) || (at(0) == 0 && at(1) != 0))) return TextForm::Utf16;
    return TextForm::Plain;
}

std::string_view TextFormReason(TextForm form) {
    switch (form) {
    case TextForm::Plain:
        return {};
    case TextForm::Utf8WithBom:
        return "the file starts with a UTF-8 byte-order mark: save it as plain ANSI/ASCII text";
    case TextForm::Utf16:
        return "the file is UTF-16 text: save it as plain ANSI/ASCII text";
    case TextForm::Utf32:
        return "the file is UTF-32 text: save it as plain ANSI/ASCII text";
    }
    return {};
}

}  // namespace vorlix
