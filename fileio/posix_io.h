// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two system-call helpers that the POSIX writers share: the replacing write and the
// rescue file both write whole texts and sync the folder a name stands in.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include <unistd.h>

namespace vorlix::posix {

// Writes all of `bytes`, again after a signal or a short write; yields an errno, 0 when done.
inline int WriteAll(int fd, std::string_view bytes) {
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

// The folder a name stands in, as a name the system opens: "." for a bare name.
inline std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vorlix::posix
