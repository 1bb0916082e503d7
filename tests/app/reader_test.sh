#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader says while the user works the window: Orca itself, on a real X server with
# a window manager (without one Orca presents nothing past the window's frame), on a private
# D-Bus session with the accessibility bus. Orca's debug log holds each text it speaks as a
# "SPEECH OUTPUT:" line, whether or not a speech synthesizer makes it heard.
# Environment (set by CTest): VORLIX.
set -euo pipefail
. "$(dirname "$0")/start_common.sh"
need orca
need openbox
need xdotool
export HOME=$work
unset QT_QPA_PLATFORM
start_xvfb || exit 1
start_bus || exit 1
start_accessibility_bus || exit 1

log=$work/orca.log
since=0  # the log's lines before the last keys pressed
# spoke TEXT: true when Orca has said TEXT as one whole utterance since the last keys.
spoke() { tail -n "+$((since + 1))" "$log" 2>/dev/null | grep -qF "SPEECH OUTPUT: '$1'"; }
# hear TEXT: waits up to 20 s for Orca to say TEXT; a check that failed when it did not.
hear() {
  local tries=200
  until spoke "$1"; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      fail "Orca did not say '$1'"
      return 1
    fi
    sleep 0.1
  done
  echo "ok: Orca said '$1'"
}
# press KEYS...: keys as the user types them, each once Orca has taken the one before.
press() {
  local key
  since=$(wc -l <"$log")
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# Orca as installed, its log line by line, beside any other Orca of this user (run_orca.py); its
# own words ("slider", "combo box") in English whatever the locale the window runs in.
LC_ALL=C.UTF-8 LANGUAGE=en /usr/bin/python3 "$(dirname "$0")/run_orca.py" --debug-file "$log" -u "$work/orca" >"$work/orca.out" 2>&1 &
pids+=($!)
hear "Screen reader on." || { cat "$work/orca.out" >&2; exit 1; }

# Started after Orca, as a program the user opens while the reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$VORLIX" >"$work/vorlix.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix - untitled$' | head -n 1) || true
[ -n "$window" ] || { cat "$work/vorlix.log" >&2; fail "no Vorlix window"; exit 1; }
xdotool windowactivate --sync "$window"
hear "Input editor text." || exit 1

degree=$'\u00b0'
# The focused diagram, and each step of its marker with both thresholds.
press ctrl+Tab ctrl+Tab
hear "Diagram slider -30." || true
hear "-30 ${degree}C: switch-off 16.200 V, switch-on 14.500 V." || true
press Right
hear "-29 ${degree}C: switch-off 16.170 V, switch-on 14.482 V." || true
press Right
hear "-28 ${degree}C: switch-off 16.140 V, switch-on 14.464 V." || true
press End
hear "50 ${degree}C: switch-off 13.800 V, switch-on 13.400 V." || true

# The status line, away from the focus: a command's note, then a typed error.
press ctrl+shift+c
hear "Diagram copied." || true
press ctrl+Tab ctrl+Tab
hear "Input editor text." || true
press ctrl+Home x
hear "line 1: temperature longer than 3 characters." || true
press BackSpace

# The rule dialog's battery box: its choice as it takes the focus, and each new one.
press ctrl+n
hear "Battery: combo box collapsed" || true
hear "12 V battery (6 cells)" || true
press Down
hear "6 V battery (3 cells)" || true
press Down
hear "2 V cell." || true
press Escape

if [ "$failures" -ne 0 ]; then
  echo "What Orca said:" >&2
  grep -o "SPEECH OUTPUT: '.*'" "$log" >&2 || true
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "reader checks passed"
