#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader sees it: a private D-Bus session with the accessibility bus,
# a real X server (Qt's accessibility bridge rides on its X11 platform), and a client that
# reads the tree through AT-SPI (atspi_read.py).
# Environment (set by CTest): VORLIX, SOURCE_DIR.
set -euo pipefail
# The work folder, its runtime folder, the X server, the buses and the clean-up of what this
# starts, as the start tests have.
. "$(dirname "$0")/start_common.sh"
need xdotool
[ -x /usr/bin/python3 ] || { echo "FAIL: /usr/bin/python3 is missing" >&2; exit 1; }
/usr/bin/python3 -c 'import pyatspi' || { echo "FAIL: python3-pyatspi is missing" >&2; exit 1; }
export HOME=$work
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_xvfb || exit 1
start_bus || exit 1
start_accessibility_bus || exit 1

# What a screen reader does on start: it tells the toolkits that one is listening.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null

"$VORLIX" 2>"$work/vorlix.log" &
pids+=($!)
window=""
for _ in $(seq 100); do
  window=$(xdotool search --sync --onlyvisible --name '^Vorlix - untitled$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window" >&2; cat "$work/vorlix.log" >&2; exit 1; }

# Without a window manager the window takes the keys only once it has the focus.
/usr/bin/python3 "$SOURCE_DIR/tests/app/atspi_read.py" \
  bash -c "xdotool windowfocus --sync $window && xdotool key --window $window F9" -- \
  xdotool key --window "$window" x
