# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the start tests (start_vorlix.sh, start_windows.sh): their checks' count, a work
# folder that goes with the processes they started, and a real X server of their own.

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (tools/packages.txt names its package)" >&2; exit 1; }; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-start.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

# wait_for_end PID SECONDS: true when the process ended in time; its status in $ended.
wait_for_end() {
  local pid=$1 tenths=$(($2 * 10))
  while kill -0 "$pid" 2>/dev/null && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  kill -0 "$pid" 2>/dev/null && return 1
  ended=0; wait "$pid" || ended=$?
}

# start_xvfb: an X server on a free display, DISPLAY set to it; false when it did not start.
start_xvfb() {
  need Xvfb
  need xdotool
  # Xvfb takes a free display number and tells it on descriptor 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local tries=100
  while [ ! -s "$work/display" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; return 1; }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}
