// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "fileio/safe_write.h"
#include "fileio/table_file_system.h"

namespace vorlix::table_file {
namespace {

// Answers the table reader's questions about files with plain POSIX calls. Path and descriptor
// lookups both pass through Fill, so the checks before and after opening judge a file by the same
// rule. A failed call returns -1 and leaves errno for the caller to take.
void Fill(const struct stat& status, Info& info) {
    info.regular = S_ISREG(status.st_mode);
    info.size = static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

int StatPath(const std::string& path, Info& info) {
    struct stat status {};
    // Symbolic links are followed, so a link to a regular file counts as regular. On failure info
    // keeps its old contents.
    if (::stat(path.c_str(), &status) != 0) return -1;
    Fill(status, info);
    return 0;
}

int StatDescriptor(int descriptor, Info& info) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return -1;
    Fill(status, info);
    return 0;
}

// Non-blocking, so that a FIFO put in place of the file after the check cannot hang the open.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }

void MakeBlocking(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    // Clears only O_NONBLOCK and writes the other flags back as read.
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

long long ReadSome(int descriptor, char* buffer, std::size_t size) { return ::read(descriptor, buffer, size); }

void Close(int descriptor) { ::close(descriptor); }

bool NamesOtherThanAFile(const std::string&) { return false; }

std::string ErrorText(int error) { return SystemErrorText(error); }

}  // namespace vorlix::table_file
