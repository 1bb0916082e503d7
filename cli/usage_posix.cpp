// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

namespace vorlix::cli {

// Supplies the -o entry for POSIX systems, which UsageText copies between the TABLE and --strict
// entries. The view refers to a string literal, so it stays valid for the whole run. The Windows
// source defines the same function, so a program links exactly one of the two; the last row must
// keep its \n.
std::string_view OutputOptionText() {
    return
        "  -o HEADER    write the header to HEADER instead of standard output: a file is replaced\n"
        "               whole by a synced temporary file (or left untouched on failure), keeping\n"
        "               its mode, owner, group, attributes and ACL; a symbolic link's target is\n"
        "               replaced and the link kept; a device, FIFO or /dev/stdout is written\n"
        "               directly; a file of mode 0444 is refused; hard links are not kept (other\n"
        "               names keep the old header); in a folder that may not be written, or a\n"
        "               sticky one, a writable file is overwritten in place under a lock (another\n"
        "               program's lock is waited for at most 10 seconds, then exit 2); HEADER,\n"
        "               and without -o standard output, must not be the file that is read\n";
}

}  // namespace vorlix::cli
