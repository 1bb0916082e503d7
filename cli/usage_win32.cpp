// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

namespace vorlix::cli {

// What the Windows writer does (fileio/safe_write_win32.cpp): no modes, links or FIFOs there.
std::string_view OutputOptionText() {
    return
        "  -o HEADER    write the header to HEADER instead of standard output: a file is replaced\n"
        "               whole by a complete temporary file beside it, flushed to the disk (or\n"
        "               left untouched on failure); the new file has the folder's permissions,\n"
        "               not the old file's; a read-only file, or one that another program holds\n"
        "               open, is refused; a device (NUL, CON) is written directly; HEADER, and\n"
        "               without -o standard output, must not be the file that is read\n";
}

}  // namespace vorlix::cli
