// A write interrupted by a signal between its complete temporary file and the rename: the
// signal ends the process, and neither the old file nor the folder shows a trace of it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "fileio/safe_write.h"
#include "tests/support/fault_files.h"

namespace {

namespace fs = std::filesystem;

int Temporaries(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vorlix-", 0) == 0) ++count;
    return count;
}

// Forks a child that writes `path` and is hit by `signal` just before the rename.
int InterruptedWrite(const std::string& path, int signal, bool cleanup) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (cleanup) vorlix::RemoveTemporaryOnSignals();
        vorlix::WriteFileSafely(path, "the new text", [signal] { ::raise(signal); });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(SafeWrite, SignalDuringAWriteLeavesNoTemporaryFile) {
    const fs::path dir = fs::temp_directory_path() / ("vorlix-signal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "out.h").string();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        SCOPED_TRACE(signal);
        faults::WriteBytes(path, "the old text");
        EXPECT_EQ(InterruptedWrite(path, signal, true), signal) << "ended by the signal, as without a handler";
        EXPECT_EQ(faults::ReadBytes(path), "the old text");
        EXPECT_EQ(Temporaries(dir), 0);
    }
    // Without the handler the temporary file stays: the case above does show the fault.
    EXPECT_EQ(InterruptedWrite(path, SIGTERM, false), SIGTERM);
    EXPECT_EQ(Temporaries(dir), 1);
    fs::remove_all(dir);
}

}  // namespace
