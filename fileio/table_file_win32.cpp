// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include "fileio/table_file_system.h"
#include "fileio/windows_path.h"

namespace vorlix::table_file {
namespace {

using windows::Wide;

void Fill(const struct _stat64& status, Info& info) {
    info.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    info.size = static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

// Each call starts with no Windows error noted, so that a failure's words are its own.
int StatPath(const std::string& path, Info& info) {
    _doserrno = 0;
    struct _stat64 status {};
    if (_wstat64(Wide(path).c_str(), &status) != 0) return -1;
    Fill(status, info);
    return 0;
}

int StatDescriptor(int descriptor, Info& info) {
    _doserrno = 0;
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0) return -1;
    Fill(status, info);
    return 0;
}

int OpenForReading(const std::string& path) {
    _doserrno = 0;
    return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
}

// Its opens do not block.
void MakeBlocking(int) {}

long long ReadSome(int descriptor, char* buffer, std::size_t size) {
    _doserrno = 0;
    return _read(descriptor, buffer, static_cast<unsigned>(size));
}

void Close(int descriptor) { _close(descriptor); }

bool NamesOtherThanAFile(const std::string& path) { return windows::KindOf(Wide(path)) == windows::Kind::Other; }

std::string ErrorText(int error) { return windows::CrtErrorText(error); }

}  // namespace vorlix::table_file
