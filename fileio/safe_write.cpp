// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What both platforms share; each platform's writer stands in safe_write_posix.cpp or
// safe_write_win32.cpp.
#include "fileio/safe_write.h"

#include <cstring>

namespace vorlix {

std::string SystemErrorText(int error) {
    // strerror's buffer is shared, but the window and the tool write on one thread.
    return std::strerror(error);
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes) {
    return WriteFileSafely(path, bytes, WriteProbes{});
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteWaits& waits) {
    return WriteFileSafely(path, bytes, WriteProbes{}, waits);
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace) {
    return WriteFileSafely(path, bytes, WriteProbes{{}, beforeReplace});
}

}  // namespace vorlix
