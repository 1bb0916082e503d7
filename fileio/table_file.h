// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a table: only a regular file (or, for the tool, standard input), never more than
// kMaxTableBytes, and a plain reason for text that is not single-byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// A table is a few hundred bytes (81 points fit in 2 KB); anything much larger is the wrong
// file, and a line of megabytes would make the editor's layout crawl.
inline constexpr std::size_t kMaxTableBytes = 1024 * 1024;

enum class ReadFailure { None, Open, NotRegular, TooBig, Read };

struct TableFile {
    ReadFailure failure = ReadFailure::None;
    int error = 0;          // errno for Open and Read
    std::string cause;      // the system's description of it
    std::uint64_t size = 0; // for TooBig: the size found, 0 when only "more than the bound" is known
    std::string bytes;      // the whole file when ok()
    bool ok() const { return failure == ReadFailure::None; }
};

// A regular file only (symbolic links followed): a directory, FIFO, device or socket is refused
// before it is opened for reading, and a file over the bound before it is read.
TableFile ReadTableFile(const std::string& path);

// Whatever the descriptor gives (a pipe, a terminal, a redirected file), read until its end
// or until the bound is passed.
TableFile ReadTableStream(int descriptor);

// The one-line reason for a refused or failed read, naming the input as `name` shows it
// (quoted by the caller): "'x.txt' is not a regular file",
// "'big.txt' is 50 MB; a table is at most a few KB".
std::string RefusalText(std::string_view name, const TableFile& file);

// "50 MB", "1025 KB", "312 bytes": a size as people read it, whatever the locale.
std::string SizeText(std::uint64_t bytes);

// What a table's bytes are, as far as its first bytes tell.
enum class TextForm { Plain, Utf8WithBom, Utf16, Utf32 };
TextForm DetectTextForm(std::string_view bytes);

// Why a table in that form fails, for the user; empty for Plain.
std::string_view TextFormReason(TextForm form);

// Why a table failed at `errorLine`, in words the user can act on: a byte-order mark or UTF-16
// fails the first line, and then its form is the reason, not the parse's `reason`.
std::string_view TableErrorReason(std::string_view bytes, std::size_t errorLine, std::string_view reason);

}  // namespace vorlix
