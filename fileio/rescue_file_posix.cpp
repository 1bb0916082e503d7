// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/rescue_file.h"
#include "fileio/posix_io.h"

namespace vorlix {

namespace {

using posix::Folder;
using posix::WriteAll;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

RescueFolders RescueFoldersFromEnvironment() {
    RescueFolders folders{Environment("HOME"), Environment("XDG_RUNTIME_DIR"), Environment("TMPDIR")};
    if (folders.temporary.empty()) folders.temporary = "/tmp";
    return folders;
}

int CreateNewFile(const std::string& path, std::string_view bytes, unsigned mode) {
    // 0600 until the text is complete: a wider mode is given only to the whole table.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The table's mode exactly, whatever the umask; should it not be set, 0600 stays.
    if (error == 0) (void)::fchmod(fd, static_cast<mode_t>(mode & 0777));
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        return error;
    }
    // The folder's entry for the new name must reach the disk too.
    const int folder = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return 0;
}

unsigned PermissionsOf(const std::string& path, unsigned otherwise) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return otherwise;
    return static_cast<unsigned>(info.st_mode & 0777);
}

}  // namespace vorlix
