// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rescue of an unsaved table when a signal ends the program: a new file that replaces
// nothing, in the first folder of a list that takes one, else the table itself on a stream,
// so that the desktop's log keeps it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// A rescue goes to `base` + ".save", else ".1.save", ".2.save" … while those are taken,
// created with exactly the permission bits `mode`; a file name that would be too long (over
// 255 bytes) is cut short before the ending.
struct RescuePlace {
    std::string base;
    unsigned mode = 0600;
};

// The folders tried after the table's own; an empty one is left out.
struct RescueFolders {
    std::string home;       // $HOME; on Windows %USERPROFILE%
    std::string runtime;    // $XDG_RUNTIME_DIR; none on Windows
    std::string temporary;  // $TMPDIR, else /tmp; on Windows %TEMP%, else %TMP%
};
RescueFolders RescueFoldersFromEnvironment();

// In order: beside the table, with the table's own mode (nobody who could not read the table
// can read its rescue) and always readable and writable by its owner; then the home folder, the runtime folder and the temporary folder,
// each under the table's file name and 0600, since other people may read those folders.
// An untitled table (an empty path) is "vorlix-untitled" there, and has no place beside.
std::vector<RescuePlace> RescuePlaces(const std::string& table, const RescueFolders& folders);

// Writes `bytes` under the first free name of the first place that takes a new file; yields
// that file's path, empty when no place took it. A write that fails part-way (a full disk)
// removes what it created before the next place is tried.
std::string WriteRescueFile(const std::vector<RescuePlace>& places, std::string_view bytes);

// The last resort: the table on `stream` between two marker lines, its bytes as they stand
// and one line end after them (so the table is what lies between the first marker's line end
// and the line end before the second marker).
inline constexpr std::string_view kRescueBegin = "----- vorlix: the unsaved table follows -----\n";
inline constexpr std::string_view kRescueEnd = "----- vorlix: end of the unsaved table -----\n";
bool WriteRescueToStream(std::FILE* stream, std::string_view bytes);

// Creates `path` with `bytes`, never replacing anything, synced, and with exactly the
// permission bits `mode` once complete (0600 while it is written); a write that fails removes
// the file again. Yields 0 or the errno of the failure (EEXIST: the name is taken).
int CreateNewFile(const std::string& path, std::string_view bytes, unsigned mode);

// The permission bits of an existing file, or `otherwise`.
unsigned PermissionsOf(const std::string& path, unsigned otherwise);

}  // namespace vorlix
