// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that it keeps what it is: one policy for the window and the tool.
//
// - A symbolic link is followed; its final target is replaced (or created) and the link stays.
// - An existing target that is not a regular file (a device, a FIFO, a terminal) is opened and
//   written directly, never replaced.
// - A name of one of the process's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N,
//   or a link to one) is written through that descriptor, where it stands: a log opened for
//   appending keeps what it holds.
// - A regular file is replaced by a complete temporary file beside it (a short unique name in
//   its folder), renamed over it; the new file keeps the old permission bits and, wherever the
//   process may set them, its owner and group. A hard link to the old file keeps the old text:
//   the rename gives the name a new file.
// - A file without any write permission (mode 0444) is refused, also for root.
// - Where the folder may not be written but the file may, the file is written in place once
//   its whole new text is in memory; its space is reserved first, so a full disk fails before
//   the old text is touched.
// - The data are synced before the rename and the folder after it: a reported save survives a
//   power cut. Any failure is reported, and a failed write leaves the old file as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

enum class WriteStep { None, Create, Write, Sync, Replace };

struct WriteOutcome {
    WriteStep failed = WriteStep::None;
    int error = 0;      // errno where the system gave one
    std::string cause;  // the system's description, "No space left on device"
    bool ok() const { return failed == WriteStep::None; }
};

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes);

// The same; `beforeReplace` runs once the temporary file is complete and synced, just before
// the rename (tests interrupt a write there).
WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace);

// A new file only: fails with EEXIST rather than touch an existing one. Synced like the above.
WriteOutcome WriteNewFile(const std::string& path, std::string_view bytes);

// For a program that is ended by its signals (the tool): SIGINT, SIGTERM, SIGHUP and SIGXFSZ
// first remove a temporary file that WriteFileSafely has not yet renamed, then end the process
// as the signal would have.
void RemoveTemporaryOnSignals();

// The system's description of an errno value.
std::string SystemErrorText(int error);

}  // namespace vorlix
