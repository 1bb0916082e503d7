#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# vorlix-header.exe in a console, in Wine: a terminal (script(1) gives it one) is Wine's
# console, as cmd's window is on Windows. There the degree sign reads "°" whether the text is
# the tool's UTF-8 (--compare, its messages) or the header's single byte 0xB0; into a pipe the
# bytes go as they are. Its --help speaks of what applies on Windows.
# Environment (set by CTest): TOOL (the .exe), WINE, EXAMPLES.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
command -v script >/dev/null || { echo "FAIL: script is missing (bsdutils)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-console.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$EXAMPLES/sample.txt" a.txt
sed 's/^ 20;13.6$/ 20;13.7/' a.txt >b.txt
degree=$'\xc2\xb0'
# in_console FILE ARGS...: the tool's output and error in a console, as the terminal shows them.
in_console() {
  local out=$1; shift
  local command
  printf -v command '%q ' env WINEDEBUG=-all "$WINE" "$TOOL" "$@"
  LC_ALL=C.UTF-8 script -qec "$command" /dev/null </dev/null >"$out" 2>&1 || true
  tr -d '\r' <"$out" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' >"$out.text"
}

in_console compare --compare a.txt b.txt
grep -q "^ 20 ${degree}C: on 13600 -> 13700 mV" compare.text || fail "--compare in a console: $(grep -m1 ' 20 ' compare.text | od -c | head -n 2)"
! grep -q $'\xe2\x94\xac\xe2\x96\x91' compare.text || fail "--compare in a console shows its UTF-8 bytes as code page 437 (┬░)"

in_console header a.txt
grep -q "${degree}" header.text || fail "the header in a console has no °: $(grep -m1 -a 'C' header.text | od -c | head -n 3)"
! grep -qa $'\xe2\x96\x91' header.text || fail "the header's 0xB0 shows as code page 437's ░"

# The presets' UTF-8 (the console wraps its lines at its width: read them joined).
in_console presets --list-presets
tr -d '\n' <presets.text | grep -qF "at 25 ${degree}C" || fail "--list-presets in a console: $(head -c 200 presets.text | od -c | head -n 4)"

name=$'missing\xe2\x82\xac.txt'
in_console missing "$name"
grep -qF "vorlix-header: cannot read '$name'" missing.text || fail "a message with a name beyond ASCII in a console: $(head -n 1 missing.text)"

# Into a pipe or a file: the bytes of today, the header's single 0xB0 among them.
WINEDEBUG=-all "$WINE" "$TOOL" a.txt >piped.h
grep -qa $'\xb0' piped.h || fail "the piped header has no 0xB0"
! grep -qa "$degree" piped.h || fail "the piped header holds UTF-8's °"
WINEDEBUG=-all "$WINE" "$TOOL" --compare a.txt b.txt >piped.txt || true
grep -q "^ 20 ${degree}C: on 13600 -> 13700 mV" piped.txt || fail "--compare into a pipe is not UTF-8: $(grep -m1 ' 20 ' piped.txt | od -c | head -n 2)"

# The usage speaks of Windows' files: no modes, FIFOs or /dev/stdout there.
WINEDEBUG=-all "$WINE" "$TOOL" --help | tr -d '\r' >help.txt
for posix in 0444 FIFO /dev/stdout "symbolic link" ACL sticky; do
  ! grep -qF -- "$posix" help.txt || fail "--help speaks of '$posix'"
done
for words in "read-only file" "another program holds" "NUL, CON"; do
  tr '\n' ' ' <help.txt | tr -s ' ' | grep -qF -- "$words" || fail "--help does not say '$words'"
done

checks_end console
