#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer as a user meets it, in Wine: installed quietly, the programs are in
# Program Files\Vorlix, the Start menu has its shortcut, "Open with" knows the program for .txt
# and .csv, and Apps lists it; the shortcut starts the window; a newer version replaces the
# older one; uninstalled quietly, nothing of it is left.
# Environment (set by CTest): WINE, BUILD_DIR, VERSION, SOURCE_DIR; the Windows phase's
# WINEPREFIX and DISPLAY (tools/dev).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
need wixl
need xdotool
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] ||
  { echo "FAIL: no Wine configuration or screen: run this in the Windows phase of tools/dev test" >&2; exit 1; }
unset WINEQT_QPA_PLATFORM  # the phase's offscreen tests aside, the installed window goes onto the screen
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-msi-test.XXXXXX")
window=""
# A window left open would hold its files: the next run could not replace them.
trap '[ -z "$window" ] || xdotool windowkill "$window" 2>/dev/null || true; rm -rf "$work"' EXIT
# Wine's programs keep no terminal: nothing waits on their output.
wine() { WINEDEBUG=-all "$WINE" "$@" </dev/null; }
windows_name() { echo "Z:$(printf '%s' "$1" | tr / '\\')"; }

"$SOURCE_DIR/packaging/windows/msi.sh" "$BUILD_DIR" "$work/vorlix.msi" "$VERSION" >/dev/null
# The same programs as a later version, to replace the first.
next=${VERSION%.*}.$((${VERSION##*.} + 1))
"$SOURCE_DIR/packaging/windows/msi.sh" "$BUILD_DIR" "$work/vorlix-next.msi" "$next" >/dev/null

drive=$WINEPREFIX/drive_c
installed=$drive/Program\ Files/Vorlix
shortcuts() { find "$drive/users" "$drive/ProgramData" -ipath '*/Start Menu/Programs/Vorlix.lnk' 2>/dev/null || true; }
# A key's values and subkeys; nothing when there is no such key (reg then says so, with status 1).
registered() {
  local out
  out=$(wine reg query "$1" /s 2>/dev/null) || return 0
  tr -d '\r' <<<"$out"
}
# The entries under Apps (the uninstall list) that name Vorlix, with their versions.
apps() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY_/ { key = $0 } $1 == "DisplayName" && $3 == "Vorlix" { named[key] = 1 }
         $1 == "DisplayVersion" { version[key] = $3 } END { for (k in named) print version[k] }' || true
}

# What an earlier run that failed half-way left installed goes first (each build is a product
# of its own, and one of the same version does not replace another).
while read -r code; do
  [ -z "$code" ] || wine msiexec /x "$code" /qn || true
done < <(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
  awk '/^HKEY_/ { n = split($0, part, "\\"); key = part[n] } $1 == "DisplayName" && $3 == "Vorlix" { print key }')

wine msiexec /i "$(windows_name "$work/vorlix.msi")" /qn || fail "msiexec /i ended with status $?"
for file in vorlix.exe vorlix-header.exe README.txt examples/sample.txt LICENSES/GPL-3.0-or-later.txt; do
  [ -f "$installed/$file" ] || fail "Program Files\\Vorlix\\$file is not there"
done
cmp -s "$installed/README.txt" "$BUILD_DIR/README.txt" || fail "the installed README.txt is not the build's"
shortcut=$(shortcuts | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut Vorlix.lnk"
[ -z "$shortcut" ] || grep -qai 'vorlix.exe' "$shortcut" || fail "the shortcut does not lead to vorlix.exe"
registration=$(registered 'HKLM\Software\Classes\Applications\vorlix.exe')
grep -qF '"C:\Program Files\Vorlix\vorlix.exe" "%1"' <<<"$registration" || fail "no open command under Applications\\vorlix.exe: $registration"
for type in .txt .csv; do
  grep -qE "^ +\\$type +REG_SZ" <<<"$registration" || fail "$type is not among the SupportedTypes"
done
[ "$(apps)" = "$VERSION" ] || fail "Apps lists '$(apps | tr '\n' ' ')', not Vorlix $VERSION"

# The shortcut starts the installed window.
if [ -n "$shortcut" ]; then
  wine start /unix "$shortcut" >"$work/start.log" 2>&1 &
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vorlix - untitled$' | head -n 1) || true
  if [ -z "$window" ]; then
    cat "$work/start.log" >&2
    fail "the shortcut showed no Vorlix window"
  else
    xdotool windowfocus --sync "$window" key Escape
    tries=200
    while xdotool search --onlyvisible --name '^Vorlix - untitled$' >/dev/null 2>&1 && [ "$tries" -gt 0 ]; do
      sleep 0.1; tries=$((tries - 1))
    done
    if [ "$tries" -gt 0 ]; then window=""; else fail "the installed window did not end on Esc"; fi
  fi
fi

# A newer version replaces the older: one entry, the newer's.
wine msiexec /i "$(windows_name "$work/vorlix-next.msi")" /qn || fail "msiexec /i of version $next ended with status $?"
[ "$(apps)" = "$next" ] || fail "after the newer version, Apps lists '$(apps | tr '\n' ' ')', not Vorlix $next alone"
[ -f "$installed/vorlix.exe" ] || fail "the newer version left no vorlix.exe"

wine msiexec /x "$(windows_name "$work/vorlix-next.msi")" /qn || fail "msiexec /x ended with status $?"
[ ! -e "$installed" ] || fail "Program Files\\Vorlix is still there: $(ls -A "$installed" | head -n 5 | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "the shortcut is still there: $(shortcuts)"
[ -z "$(registered 'HKLM\Software\Classes\Applications\vorlix.exe')" ] || fail "Applications\\vorlix.exe is still registered"
[ -z "$(registered 'HKLM\Software\Vorlix')" ] || fail "HKLM\\Software\\Vorlix is still there"
[ -z "$(apps)" ] || fail "Apps still lists Vorlix $(apps)"

checks_end installer
