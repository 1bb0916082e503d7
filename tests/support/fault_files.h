// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The awkward files of real machines, made in a test's own folder: FIFOs, device nodes, links,
// a full file system, a folder the process may not write. Each maker yields an empty text on
// success, else the reason the case cannot be set up here (the test then skips and says so).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace faults {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return bool(file.flush());
}

inline std::string Because(const std::string& what) { return what + ": " + std::strerror(errno); }

inline std::string MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0 ? std::string() : Because("mkfifo");
}

// Character devices of our own, never the machine's: 1,3 behaves as a null device, 1,5 as an
// endless source of zeros.
inline std::string MakeDevice(const std::string& path, unsigned major, unsigned minor) {
    if (::geteuid() != 0) return "making a device node needs root";
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) return Because("mknod");
    // A container may allow the node but not its use.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) return Because("opening the device node");
    ::close(fd);
    return {};
}

inline bool IsCharDevice(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

inline bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

inline unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

inline uid_t Owner(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_uid : uid_t(-1);
}

inline gid_t Group(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_gid : gid_t(-1);
}

// A group other than the process's own that it may give a file: "nogroup" as root, else one
// of its supplementary groups.
inline std::string SpareGroup(gid_t& group) {
    if (::geteuid() == 0) {
        const struct group* entry = ::getgrnam("nogroup");
        if (entry == nullptr) return "no group named nogroup";
        group = entry->gr_gid;
        return {};
    }
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != ::getegid()) {
            group = groups[i];
            return {};
        }
    return "the user belongs to no second group";
}

// A small tmpfs on `folder`, to be filled up; needs the right to mount.
inline std::string MountSmallTmpfs(const std::string& folder, const char* size = "size=64k") {
    if (::geteuid() != 0) return "mounting a small tmpfs needs root";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, size) != 0) return Because("mount tmpfs");
    return {};
}

inline void Unmount(const std::string& folder) { ::umount2(folder.c_str(), MNT_DETACH); }

// Fills the file system holding `folder` to its last byte.
inline void FillUp(const std::string& folder) {
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

inline constexpr int kCannotBecomeNobody = 100;

// Runs `act` in a child process as user and group nobody (root may write any folder, so a
// folder that is closed to writing needs someone else); yields the child's exit status, or
// -1 when it could not be started.
inline int AsNobody(const std::function<int()>& act) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kCannotBecomeNobody);
        ::_exit(act());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace faults
