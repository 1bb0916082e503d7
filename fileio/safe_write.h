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
// - A regular file is replaced by a complete temporary file beside it, renamed over it. On
//   Linux the new text is written into an unnamed file of the folder (O_TMPFILE) that gets its
//   short unique name only just before the rename, so a killed writer leaves nothing behind;
//   elsewhere, and where the file system refuses unnamed files, it is named from the start.
//   The new file keeps the old permission bits and, wherever the process may set them, its
//   owner and group, its user.* attributes and its access ACL. A hard link to the old file
//   keeps the old text: the rename gives the name a new file.
// - A file without any write permission (mode 0444) is refused, also for root.
// - Where the folder may not be written but the file may, or the folder refuses the rename (a
//   sticky folder and another user's file), the file is written in place once its whole new
//   text is in memory; its space is reserved first, so a full disk fails before the old text
//   is touched. An exclusive lock (flock) on the file is held for the whole in-place write, so
//   writers that lock, as this program does, take turns. Another program's lock is waited for
//   a bounded time, never without end; a bind-mounted file (EBUSY on the rename) is written
//   in place too.
// - A stream's writes never block without end where the caller says so: a reader that takes
//   nothing for the bounded time fails the write with a reason.
// - The data are synced before the rename and the folder after it: a reported save survives a
//   power cut. Any failure is reported, and a failed write leaves the old file as it was. A
//   folder sync that fails after the rename is a warning: the new file is in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

// Lock: another program held the file's lock for the whole bounded wait.
enum class WriteStep { None, Create, Write, Sync, Replace, Lock };

struct WriteOutcome {
    WriteStep failed = WriteStep::None;
    int error = 0;      // errno where the system gave one
    // The system's description, "No space left on device"; the writer's own words where the
    // system's would mislead: a FIFO without a reader, a reader that took nothing for the
    // whole wait, another program's lock.
    std::string cause;
    // The regular file the outcome is about, for a message to name: the final target once the
    // links were followed, else the name given; empty for a device, FIFO or own stream.
    std::string file;
    // Written, but with a warning: the folder could not be synced after the rename, so the new
    // file is in place but a power cut soon after might still lose its name. ok() stays true.
    int warningError = 0;
    std::string warning;  // the system's description of it; empty when there is none
    bool ok() const { return failed == WriteStep::None; }
    bool warned() const { return !warning.empty(); }
};

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes);

// What a write may have to wait for: another program's lock on a file written in place, or a
// reader of a stream (a FIFO, a socket, a device) that takes no more bytes for now.
enum class WaitFor { Lock, Reader };

// How long a write waits, and what runs while it does: a window keeps painting and serving its
// signals from `waiting`, and a tool says once why it waits.
struct WriteWaits {
    int lockMilliseconds = 10000;
    // Without a byte taken for this long, the write fails; -1 waits as long as the reader takes
    // (a tool in a pipeline waits for the program after it, as any other does).
    int readerMilliseconds = -1;
    // Called about every 50 ms while the write waits; false gives up at once (ECANCELED).
    std::function<bool(WaitFor)> waiting;
};
WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteWaits& waits);

// Where tests interrupt a write. `unnamed` runs once the new text is complete and synced while
// it has no name in the folder yet (only where unnamed files are made); `beforeReplace` once
// it is complete, synced and named, just before the rename.
struct WriteProbes {
    std::function<void()> unnamed;
    std::function<void()> beforeReplace;
};
WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes, const WriteProbes& probes,
                             const WriteWaits& waits = {});
WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes,
                             const std::function<void()>& beforeReplace);

// For a program that is ended by its signals (the tool): SIGINT, SIGTERM, SIGHUP and SIGXFSZ
// first remove a temporary file that WriteFileSafely has not yet renamed, then end the process
// as the signal would have.
void RemoveTemporaryOnSignals();

// Whether two names stand for one regular file (device and inode, or volume and file index),
// however they are spelt, links followed; false when either does not exist. A terminal or a
// pipe that is both input and output is no file to lose.
bool SameFile(const std::string& one, const std::string& other);
// The same for an open descriptor (standard input redirected from a file) and a name.
bool SameFile(int descriptor, const std::string& name);
// The same for two open descriptors (standard input and output redirected to one file).
bool SameFile(int one, int other);

// The system's description of an errno value.
std::string SystemErrorText(int error);

}  // namespace vorlix
