// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls a table's reading makes, one file per system (table_file_posix.cpp,
// table_file_win32.cpp); each fails as the system does, with errno set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlix::table_file {

struct Info {
    bool regular = false;
    std::uint64_t size = 0;
};

// 0, or -1 with errno set.
int StatPath(const std::string& path, Info& info);
int StatDescriptor(int descriptor, Info& info);
// A descriptor, or -1 with errno set. It may not block on the open (a FIFO put in place of the
// file after the check); MakeBlocking then lets the reads wait as reads of a file do.
int OpenForReading(const std::string& path);
void MakeBlocking(int descriptor);
long long ReadSome(int descriptor, char* buffer, std::size_t size);
void Close(int descriptor);
// A name that is known at once to be no regular file (Windows: a device name, a pipe).
bool NamesOtherThanAFile(const std::string& path);
// The words for the errno value a failed call above left.
std::string ErrorText(int error);

}  // namespace vorlix::table_file
