#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# vorlix.exe as a Windows user starts it, in Wine on a real X server (Xvfb): the window comes up
# as "Vorlix - untitled" with the Linux window's diagram, pixel for pixel; a key typed into the
# table changes the header it exports; Esc ends it with status 0. Started with a table's name in
# characters beyond the ANSI code page, it opens that table and names it in its caption.
# Environment (set by CTest): VORLIX (the .exe), WINE, REFERENCE_WINDOW and REFERENCE_TOOL (the
# Linux build's window and tool), WINDOW_SHOT (tests/app/window_shot of that build).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/start_common.sh"
for program in "$REFERENCE_WINDOW" "$REFERENCE_TOOL" "$WINDOW_SHOT"; do
  [ -x "$program" ] || { echo "FAIL: $program is missing: build the Linux tree (build/) first" >&2; exit 1; }
done

# Wine's desktop follows the screen of the first program of its server, which in the Windows
# phase may be an offscreen test: the phase gives its server a screen (tools/dev), and this test
# shows its windows on that one. Only a Wine of its own gets an X server of the test's own.
if [ -n "${DISPLAY:-}" ]; then
  need xdotool
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
else
  start_xvfb || exit 1
fi
unset WINEQT_QPA_PLATFORM  # the window goes onto the screen

# diagram WINDOW FILE: the window's diagram once it stands still (two grabs alike).
diagram() {
  local tries=50
  "$WINDOW_SHOT" --diagram "$1" "$2.1" 2>/dev/null || true
  while [ "$tries" -gt 0 ]; do
    sleep 0.2
    if "$WINDOW_SHOT" --diagram "$1" "$2" 2>/dev/null && cmp -s "$2" "$2.1"; then return 0; fi
    [ -f "$2" ] && mv "$2" "$2.1"
    tries=$((tries - 1))
  done
  return 1
}

# start NAME PROGRAM...: starts it, waits for its window; the window in $window, its pid in $pid.
start() {
  local name=$1; shift
  "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  # Only a mapped window takes the focus for the keys below.
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vorlix - ' | head -n 1) || true
  [ -n "$window" ] || { cat "$work/$name.log" >&2; echo "FAIL: no $name window appeared" >&2; exit 1; }
}

# The Linux window first, alone on the screen (a window over another hides its pixels).
start linux "$REFERENCE_WINDOW"
diagram "$window" "$work/linux.ppm" || fail "the Linux window's diagram never stood still"
xdotool windowfocus --sync "$window" key Escape
wait_for_end "$pid" 10 || fail "the Linux window did not end on Esc"

start windows "$WINE" "$VORLIX"
name=$(xdotool getwindowname "$window")
[ "$name" = "Vorlix - untitled" ] || fail "the window's caption is '$name'"
diagram "$window" "$work/windows.ppm" || fail "the Windows window's diagram never stood still"
if ! cmp -s "$work/linux.ppm" "$work/windows.ppm"; then
  fail "the diagram differs from the Linux window's in $(cmp -l "$work/linux.ppm" "$work/windows.ppm" 2>/dev/null | wc -l) bytes"
  # Kept for a look: CTest runs this in the build's folder.
  cp "$work/linux.ppm" "$work/windows.ppm" . 2>/dev/null || true
fi

# " 20;13.6" becomes " 20;13.65": the exported header is the Linux tool's for that table.
xdotool windowfocus --sync "$window"
xdotool key Down End 5
sleep 0.5
xdotool key F5
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Export C Header File\.\.$' | head -n 1) || true
if [ -z "$dialog" ]; then
  fail "F5 showed no export dialog"
else
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "Z:$work/typed.h"
  xdotool key Return
  tries=100
  while [ ! -s "$work/typed.h" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  sed '2s/^ 20;13.6$/ 20;13.65/' "$SOURCE_DIR/examples/sample.txt" | "$REFERENCE_TOOL" >"$work/expected.h"
  # The same header but for the clock's line; the window writes CR LF between lines.
  strip() { tr -d '\r' <"$1" | grep -a -v '^// Generated: '; }
  if [ ! -s "$work/typed.h" ]; then
    fail "no header was exported"
  elif ! diff <(strip "$work/expected.h") <(strip "$work/typed.h") >"$work/header.diff"; then
    head -n 20 "$work/header.diff" >&2
    fail "the exported header is not the one of the typed table"
  fi
fi

# Undone, the table is as it started: Esc ends the program without a question.
xdotool windowfocus --sync "$window" key ctrl+z Escape
if wait_for_end "$pid" 20; then
  [ "$ended" = 0 ] || fail "vorlix.exe ended with status $ended"
else
  fail "vorlix.exe did not end on Esc"
fi

# A name beyond the ANSI code page, as "Open with" or a file dropped on the .exe passes it
# (Wine hands the program's wide command line the Unix name's characters): the window opens it
# and names it in Windows' form.
table=$work/$'t\xc3\xa4ble\xe2\x82\xac\xe4\xb8\xad.txt'  # täble€中.txt, whatever the locale
cp "$SOURCE_DIR/examples/sample.txt" "$table"
windows_name="Z:$(printf '%s' "$table" | tr / '\\')"
start named env LC_ALL=C.UTF-8 "$WINE" "$VORLIX" "$windows_name"
name=$(xdotool getwindowname "$window")
[ "$name" = "Vorlix - $windows_name" ] || fail "the window opened with a name is '$name', not 'Vorlix - $windows_name'"
xdotool windowfocus --sync "$window" key Escape
if wait_for_end "$pid" 20; then
  [ "$ended" = 0 ] || fail "vorlix.exe with a table ended with status $ended"
else
  fail "vorlix.exe with a table did not end on Esc"
fi

checks_end start
