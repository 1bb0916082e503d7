#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What Explorer's Properties show for both Windows programs: an icon, and version information
# from the project's one version, with the maker and the licence. Read back from the .exe
# files with windres.
# Environment (set by CTest): WINDRES, VERSION, and PROGRAMS (the two .exe files).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
IFS=. read -r major minor patch <<<"$VERSION"
for program in $PROGRAMS; do
  name=$(basename "$program" .exe)
  rc=$("$WINDRES" -i "$program" -O rc 2>&1) || { fail "$WINDRES cannot read $program: $rc"; continue; }
  grep -q 'RT_GROUP_ICON' <<<"$rc" || fail "$name.exe has no icon"
  grep -qE "^ *FILEVERSION $major, *$minor, *$patch, *0$" <<<"$rc" || fail "$name.exe: no FILEVERSION $major,$minor,$patch,0"
  grep -qE "^ *PRODUCTVERSION $major, *$minor, *$patch, *0$" <<<"$rc" || fail "$name.exe: no PRODUCTVERSION $major,$minor,$patch,0"
  # value NAME TEXT-PATTERN: the StringFileInfo value is there and matches.
  value() {
    local found
    found=$(sed -n "s/^ *VALUE \"$1\", \"\\(.*\\)\"$/\\1/p" <<<"$rc" | head -n 1)
    [[ $found =~ $2 ]] || fail "$name.exe: $1 is '$found'"
  }
  value FileVersion "^$VERSION\$"
  value ProductVersion "^$VERSION\$"
  value ProductName '^Vorlix$'
  value FileDescription '^Vorlix'
  value CompanyName '^Vorlix developers$'
  value LegalCopyright 'Vorlix developers.*GPL-3\.0-or-later'
  value OriginalFilename "^$name\\.exe\$"
done
checks_end resource
