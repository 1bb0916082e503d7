// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "cli/arguments.h"
#include "cli/messages.h"
#include "engine/text.h"
#include "fileio/safe_write.h"
#include "fileio/table_file.h"

namespace vorlix::cli {
namespace {

// Moves whole files between disk, standard output and memory, and reports each failure where it
// happens, so callers get back only a flag or an exit code. Emit picks the target: standard output
// when the path is empty, WriteFile otherwise. The Refuse functions check nothing themselves, so
// the caller must compare input and output before writing.
bool WriteFile(const std::string& path, std::string_view bytes) {
    // Another program's lock is waited for a bounded time, said once; a stream's reader as long
    // as it takes, as in any pipeline.
    WriteWaits waits;
    bool said = false;
    // Holds waits and said by reference, so it is valid only during this call. The division drops
    // part seconds: 2500 ms would read as 2.
    waits.waiting = [&](WaitFor what) {
        if (what == WaitFor::Lock && !said) {
            said = true;
            SystemMessage("waiting for another program's lock on " + Quoted(path) + " (at most " +
                          std::to_string(waits.lockMilliseconds / 1000) + " seconds)");
        }
        return true;
    };
    const WriteOutcome outcome = WriteFileSafely(path, bytes, waits);
    if (!outcome.ok()) SystemMessage("cannot write " + Quoted(path) + ": " + outcome.cause);
    // The new file is in place: a folder that would not sync is worth a word, not a failure.
    if (outcome.warned())
        SystemMessage("warning: " + Quoted(path) + " is written, but its folder could not be synced: " + outcome.warning);
    return outcome.ok();
}

}  // namespace

bool ReadHeaderFile(const std::string& path, std::string& bytes) {
    TableFile file = ReadTableFile(path);
    if (!file.ok()) {
        SystemMessage(RefusalText(Quoted(path), file));
        return false;
    }
    // Reached only after a good read: on a refusal the caller's bytes stay as they were.
    bytes = std::move(file.bytes);
    return true;
}

int Emit(std::string_view bytes, const std::string& output, Encoding encoding) {
    if (output.empty()) {
        // fwrite may only fill the buffer, so a full disk can first show at the flush.
        if (!WriteStream(stdout, bytes, encoding) || std::fflush(stdout) != 0) {
            SystemMessage(std::string("cannot write standard output: ") + std::strerror(errno));
            return kFailure;
        }
        return kOk;
    }
    RemoveTemporaryOnSignals();
    // The encoding matters only to a stream; here the bytes are passed on unconverted.
    return WriteFile(output, bytes) ? kOk : kFailure;
}

int RefuseSameFile(const std::string& output, std::string_view input) {
    SystemMessage("-o " + Quoted(output) + " names " + std::string(input) + ": nothing written");
    return kFailure;
}

bool StandardOutputIs(const std::string& input) {
    // "-" means standard input, so descriptors 0 and 1 are compared; any other name is compared
    // with descriptor 1.
    return input == "-" ? SameFile(0, 1) : SameFile(1, input);
}

int RefuseStandardOutput(std::string_view input) {
    SystemMessage("standard output is " + std::string(input) + ": nothing written");
    return kFailure;
}

void ReportTableError(std::string_view bytes, const std::string& name, const RecomputeResult& result) {
    const std::string report = result.output + "\n";
    // The report stays Latin-1 while the reason below becomes UTF-8: a degree sign is 0xB0 here,
    // 0xC2 0xB0 there.
    WriteStream(stderr, report, Encoding::Latin1);
    SystemMessage(name + ": " + Latin1ToUtf8(TableErrorReason(bytes, result.errorLine, result.reason)));
}

}  // namespace vorlix::cli
