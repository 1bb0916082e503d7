#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download as a user unpacks it: both programs at its top, stripped (no debug
# sections: what is measured is what ships); the examples; the licences, Qt's and QScintilla's
# too; and a README.txt for Windows users in CR LF that says how to start, what the tool does,
# where files go, the licence and where the source is. Each run packs into a folder of its own.
# Environment (set by CTest): CPACK, CPACK_CONFIG, OBJDUMP, VERSION.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
need unzip
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

name=vorlix-$VERSION-windows-x86_64
"$CPACK" --config "$CPACK_CONFIG" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
zip=$work/out/$name.zip
[ -f "$zip" ] || { cat "$work/cpack.log" >&2; echo "FAIL: no $name.zip" >&2; exit 1; }
unzip -q "$zip" -d "$work/unpacked"
top=$work/unpacked/$name
for file in vorlix.exe vorlix-header.exe README.txt examples/sample.txt examples/firmware/main.c \
    LICENSES/GPL-3.0-or-later.txt LICENSES/qtbase/LGPL-3.0-only.txt LICENSES/qscintilla/LICENSE; do
  [ -f "$top/$file" ] || fail "the zip has no $file"
done
[ ! -e "$top/README.md" ] || fail "the zip still holds the developers' README.md"

for program in vorlix.exe vorlix-header.exe; do
  [ -f "$top/$program" ] || continue
  sections=$("$OBJDUMP" -h "$top/$program" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')
  [ -z "$sections" ] || fail "$program ships with debug sections: $sections"
done

readme=$top/README.txt
if [ -f "$readme" ]; then
  lines=$(wc -l <"$readme")
  crlf=$(grep -c $'\r$' "$readme" || true)
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "README.txt has $crlf of $lines lines in CR LF"
  [ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "README.txt does not end with CR LF"
  [ "$lines" -le 80 ] || fail "README.txt is $lines lines: a starting point is short"
  text=$(tr -d '\r' <"$readme")
  for expected in "vorlix.exe" 'vorlix-header.exe examples\sample.txt -o usertcdata.h' "examples folder" \
      "%USERPROFILE%" "%TEMP%" "NAME.save" "GNU General Public License" "vorlix-$VERSION-source.tar.xz" \
      "Vorlix $VERSION"; do
    grep -qF -- "$expected" <<<"$text" || fail "README.txt does not say '$expected'"
  done
  ! grep -q 'apt-get' <<<"$text" || fail "README.txt speaks of apt-get"
fi

echo "sizes: $name.zip $(stat -c %s "$zip") bytes; vorlix.exe $(stat -c %s "$top/vorlix.exe") bytes; vorlix-header.exe $(stat -c %s "$top/vorlix-header.exe") bytes"
checks_end zip
