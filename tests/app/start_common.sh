# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the start tests (start_vorlix.sh, start_windows.sh): their checks' count, a work
# folder that goes with the processes they started, and a real X server of their own.

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-start.XXXXXX")
pids=()      # what the test started, in order
bus_pid=""   # its private D-Bus session bus, if it has one

# gone PID: true once the process has ended (a zombie that waits for its parent has).
gone() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [[ $state == Z* ]]
}

# descendants PID...: the processes under these, each after its own descendants.
descendants() {
  local pid child
  for pid in "$@"; do
    for child in $(pgrep -P "$pid" 2>/dev/null); do
      descendants "$child"
      echo "$child"
    done
  done
}

# end_process PID: SIGTERM, up to 5 s for it to end, then SIGKILL and up to 5 s more; an own
# child is reaped. False when it still runs.
end_process() {
  local pid=$1 tenths
  for signal in TERM KILL; do
    gone "$pid" && break
    kill -s "$signal" "$pid" 2>/dev/null || true
    tenths=50
    while ! gone "$pid" && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  done
  wait "$pid" 2>/dev/null || true
  gone "$pid"
}

# The processes that write into the work folder end before it goes: each one the test started,
# the newest first, and what they started in turn (a bus launcher's own bus and registry); then
# the private bus, and with it the services it started for them (dconf, the registry); then any
# speech server, which leaves its session and names itself only in its pid file.
cleanup() {
  local status=$? pid left=() after=() services=()
  mapfile -t after < <(descendants "${pids[@]}")
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}" || left+=("${pids[i]}"); done
  for pid in "${after[@]}"; do end_process "$pid" || left+=("$pid"); done
  if [ -n "$bus_pid" ]; then
    mapfile -t services < <(descendants "$bus_pid")
    end_process "$bus_pid" || left+=("$bus_pid")
    for pid in "${services[@]}"; do end_process "$pid" || left+=("$pid"); done
  fi
  for file in "$work"/run/speech-dispatcher/pid/*.pid; do
    [ -s "$file" ] || continue
    pid=$(head -n 1 "$file")
    [[ $pid =~ ^[0-9]+$ ]] && { end_process "$pid" || left+=("$pid"); }
  done
  if [ "${#left[@]}" -gt 0 ]; then
    echo "FAIL: the clean-up could not end process(es) ${left[*]}" >&2
    status=1
  fi
  if ! rm -rf "$work"; then
    echo "FAIL: the clean-up could not remove $work" >&2
    status=1
  fi
  exit "$status"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

# start_bus: a private D-Bus session bus, DBUS_SESSION_BUS_ADDRESS set to it; the clean-up ends
# it after the processes that use it.
start_bus() {
  need dbus-daemon
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  local tries=100
  while [ ! -s "$work/bus-address" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  [ -s "$work/bus-address" ] || { cat "$work/bus.log" >&2; fail "dbus-daemon did not start"; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# start_accessibility_bus: the accessibility bus on the session bus, as a desktop session starts it.
start_accessibility_bus() {
  [ -x /usr/libexec/at-spi-bus-launcher ] || { fail "at-spi2-core is missing"; return 1; }
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/accessibility-bus.log" &
  pids+=($!)
  local tries=100
  until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { cat "$work/accessibility-bus.log" >&2; fail "no accessibility bus"; return 1; }
    sleep 0.1
  done
}

# wait_for_end PID SECONDS: true when the process ended in time; its status in $ended.
wait_for_end() {
  local pid=$1 tenths=$(($2 * 10))
  while kill -0 "$pid" 2>/dev/null && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  kill -0 "$pid" 2>/dev/null && return 1
  ended=0; wait "$pid" || ended=$?
}

# start_xvfb [WIDTHxHEIGHT]: an X server on a free display (1024x768 unless told), DISPLAY set
# to it; false when it did not start. The server must answer at the size asked: on a machine
# where other tests start and kill X servers too, a display number that their leftovers (a lock
# file, a socket) make unusable can be announced and then fail, and a new server is started on
# another number, three times at most.
start_xvfb() {
  need Xvfb
  need xdotool
  local size=${1:-1024x768} attempt tries
  for attempt in 1 2 3; do
    rm -f "$work/display"
    # Xvfb takes a free display number and tells it on descriptor 3.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    tries=100
    while [ ! -s "$work/display" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
    [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; return 1; }
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    [ "$(timeout 10 xdotool getdisplaygeometry 2>/dev/null)" = "${size/x/ }" ] && break
    echo "Xvfb on $DISPLAY (try $attempt) does not answer at $size: $(cat "$work/xvfb.log")" >&2
    end_process "${pids[-1]}" || true
    [ "$attempt" -lt 3 ] || { fail "Xvfb did not answer"; return 1; }
  done
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}
