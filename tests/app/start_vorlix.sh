#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a desktop or a terminal starts it.
#   start_vorlix.sh arguments   its command line, without a display
#   start_vorlix.sh x11         a real X server (Xvfb): `vorlix TABLE` shows that table
#   start_vorlix.sh display-lost  the X server killed under the window: an edited table is rescued
#   start_vorlix.sh screens     screens of several sizes and scales, under openbox and without a
#                               window manager: the window with its frame lies in the work area
# Environment (set by CTest): VORLIX, VERSION, SOURCE_DIR, and VORLIX_EMULATOR in a cross build.
set -euo pipefail
launch=()
read -r -a launch <<<"${VORLIX_EMULATOR:-}"
launch+=("$VORLIX")

source "$(dirname "${BASH_SOURCE[0]}")/start_common.sh"

# run EXPECTED-STATUS ARGS...: vorlix without any display; its output lands in out and err.
run() {
  local expected=$1 status=0; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "${launch[@]}" "$@" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" = "$expected" ] || { fail "vorlix $*: status $status, not $expected"; cat "$work/err" >&2; }
}

arguments() {
  run 0 --version
  [ "$(cat "$work/out")" = "vorlix $VERSION" ] || fail "--version says '$(cat "$work/out")'"
  run 0 --help
  grep -q '^Usage: vorlix \[TABLE\]$' "$work/out" || fail "--help shows no usage: $(head -n 1 "$work/out")"
  grep -q -- '--version' "$work/out" || fail "--help does not name --version"
  local args
  for args in "one.txt two.txt" "-x" "--bogus" "one.txt --bogus" "-- one.txt two.txt"; do
    # shellcheck disable=SC2086  # each row is a list of words
    run 2 $args
    [ ! -s "$work/out" ] || fail "vorlix $args writes to standard output"
    if [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q '^Usage: vorlix ' "$work/err"; then
      fail "vorlix $args: not one usage line on standard error: $(cat "$work/err")"
    fi
  done
  # Without a display the program says so plainly instead of aborting.
  for args in "" "table.txt" "-- --help"; do
    # shellcheck disable=SC2086
    run 1 $args
    grep -q 'graphical session' "$work/err" || fail "vorlix $args without a display: $(cat "$work/err")"
  done
}

# The program's main window once it is mapped, into the caller's `window`; where none comes up,
# the program's log and a failure (named after WHAT, where given).
find_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix - ' | head -n 1) || true
  [ -n "$window" ] && return
  cat "$work/vorlix.log" >&2
  fail "${1:+$1: }no Vorlix window appeared"
  return 1
}

x11() {
  start_xvfb || return

  # A relative name, as a terminal gives it; the caption shows the full path.
  local source window name
  source=$(cd "$SOURCE_DIR" && pwd -P)
  (cd "$source" && exec "${launch[@]}" examples/6v-battery.txt) >"$work/vorlix.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  # Only a mapped window takes the focus for Esc below.
  find_window || return
  name=$(xdotool getwindowname "$window")
  [ "$name" = "Vorlix - $source/examples/6v-battery.txt" ] || fail "the window's caption is '$name'"
  # No error box: the only window named Vorlix is the main one.
  [ "$(xdotool search --onlyvisible --name '^Vorlix$' | wc -l)" = 0 ] || fail "an error box came up"
  # With no window manager on this server, the window takes the keyboard itself at start, and
  # again when a dialog it opened closes.
  focused_is_window() {
    local tries=50
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; do
      tries=$((tries - 1)); [ "$tries" -gt 0 ] || return 1; sleep 0.1
    done
  }
  focused_is_window || fail "the window does not have the keyboard at start"
  xdotool key F1
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vorlix$' | head -n 1) || true
  if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box" key Return
    focused_is_window || fail "the window does not have the keyboard back after the help box"
  else
    fail "F1 showed no help box"
  fi
  # Esc ends it without a question, since the opened table is not modified.
  xdotool key Escape
  if wait_for_end "$pid" 10; then
    [ "$ended" = 0 ] || fail "vorlix ended with status $ended"
  else
    fail "vorlix did not end on Esc"
  fi

  # A missing table: the error box comes up over the start-up table.
  "${launch[@]}" "$work/missing.txt" >"$work/vorlix.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix$' | head -n 1) || true
  [ -n "$window" ] || fail "no error box for a missing table"
  name=$(xdotool search --name '^Vorlix - ' getwindowname %@ 2>/dev/null || true)
  [ "$name" = "Vorlix - untitled" ] || fail "with a missing table the caption is '$name'"
  kill "$pid" 2>/dev/null || true
}

# The X server goes away under the window (killed, as a crashed or ended session's does): Qt
# ends the program through exit() ("The X11 connection broke"), and an edited table is rescued
# beside itself as a SIGHUP rescues it, said on standard error; an unedited one leaves nothing.
display_lost() {
  local edited xvfb window pid
  for edited in yes no; do
    start_xvfb || return
    xvfb=${pids[-1]}
    cp "$SOURCE_DIR/examples/6v-battery.txt" "$work/table.txt"
    rm -f "$work/table.txt.save"
    "${launch[@]}" "$work/table.txt" >"$work/vorlix.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    find_window || return
    if [ "$edited" = yes ]; then
      xdotool windowfocus --sync "$window" type 7  # at the caret, the start of the table
      sleep 0.5
    fi
    kill -KILL "$xvfb"
    if ! wait_for_end "$pid" 10; then
      fail "vorlix did not end when its display went away"
      continue
    fi
    if [ "$edited" = no ]; then
      [ ! -e "$work/table.txt.save" ] || fail "a rescue file without an edit"
      continue
    fi
    [ "$ended" != 0 ] || fail "vorlix ended with status 0 without its display"
    if [ ! -f "$work/table.txt.save" ]; then
      cat "$work/vorlix.log" >&2
      fail "no rescue file when the display went away"
      continue
    fi
    [ "$(head -c 1 "$work/table.txt.save")" = 7 ] || fail "the rescue file does not hold the edit"
    grep -qF "vorlix: the unsaved table was written to $work/table.txt.save" "$work/vorlix.log" ||
      fail "standard error does not say where the table went: $(cat "$work/vorlix.log")"
  done
}

# geometry_of WINDOW: "X Y WIDTH HEIGHT" of a window on the screen, as the X server has it.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

# outer_of WINDOW: the geometry of the frame a window manager put around the window (its parent),
# or of the window itself where it has none.
outer_of() {
  local parent root
  parent=$(xwininfo -children -id "$1" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  root=$(xwininfo -children -id "$1" | sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$parent" ] || return 1
  if [ "$parent" = "$root" ]; then geometry_of "$1"; else geometry_of "$parent"; fi
}

# start_screen WIDTHxHEIGHT openbox|none: an X server of that size, with openbox on it if asked,
# ready once openbox has said which area it leaves to windows; that area (or the whole screen)
# in $area. On this machine other tests and a benchmark start and end X servers of their own
# all the time, and now and then openbox could not open a display that had just answered: the
# server and openbox are started again, three times at most, each failure told on stderr.
start_screen() {
  local size=$1 manager=$2 attempt tries openbox_pid
  for attempt in 1 2 3; do
    start_xvfb "$size" || return
    area="0 0 ${size%x*} ${size#*x}"
    [ "$manager" = openbox ] || return 0
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    pids+=("$openbox_pid")
    tries=100
    while ! gone "$openbox_pid" && [ "$tries" -gt 0 ]; do
      area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null |
        sed -n 's/^_NET_WORKAREA = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
      [ -n "$area" ] && return 0
      sleep 0.1
      tries=$((tries - 1))
    done
    echo "openbox did not start on $DISPLAY (try $attempt): $(cat "$work/openbox.log");" \
      "the server $(gone "${pids[-2]}" && echo ended || echo runs)," \
      "answers: $(timeout 5 xdotool getdisplaygeometry 2>&1)" >&2
    end_process "$openbox_pid" || true
    end_process "${pids[-2]}" || true
  done
  fail "$size: openbox did not start"
  return 1
}

# On screens of several sizes and scales, under openbox (which frames the window and places the
# frame where the window asked) and without a window manager: the whole window with its frame
# lies in the work area as soon as it is on the screen, and still a second later (nothing moves
# it afterwards); where the given place and outer size fit (scale 1, wide enough), they are kept.
screens() {
  need openbox
  need xwininfo
  need xprop
  export HOME=$work  # openbox's own settings, not the user's
  unset XDG_CONFIG_HOME
  local row size scale manager kept window pid frame later area x y w h
  for row in "1920x1080 1 openbox 291,214,727x500" "1920x1080 1.5 openbox -" "1920x1080 2 openbox -" \
             "1366x768 2 openbox -" "1366x768 1.5 openbox -" "1366x768 1 openbox 291,214,727x500" \
             "800x600 1 openbox -" "1024x768 1.5 openbox -" \
             "1920x1080 1 none 291,214,725x500" "1366x768 2 none -" "1024x768 1.5 none -"; do
    read -r size scale manager kept <<<"$row"
    start_screen "$size" "$manager" || return
    QT_SCALE_FACTOR=$scale "${launch[@]}" >"$work/vorlix.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    find_window "$size at scale $scale ($manager)" || return
    frame=$(outer_of "$window") || frame=""
    sleep 1
    later=$(outer_of "$window") || later=""
    lies_in "$frame" "$area" || fail "$size at scale $scale ($manager): shown at ${frame:-nowhere}, not inside $area"
    [ "$later" = "$frame" ] || fail "$size at scale $scale ($manager): shown at $frame, moved to ${later:-nowhere}"
    if [ "$kept" != - ]; then
      read -r x y w h <<<"$frame"
      [ "$x,$y,${w}x$h" = "$kept" ] || fail "$size at scale $scale ($manager): at $frame, not the given $kept"
    fi
    # This screen's processes end before the next one starts.
    for pid in "${pids[@]}"; do end_process "$pid" || fail "process $pid did not end"; done
  done
}

# lies_in "X Y W H" "X Y W H": whether the first rectangle lies wholly inside the second.
lies_in() {
  local x y w h ax ay aw ah
  read -r x y w h <<<"$1"
  read -r ax ay aw ah <<<"$2"
  [ -n "$h" ] && [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] &&
    [ $((y + h)) -le $((ay + ah)) ]
}

case "${1:-}" in
  arguments) arguments ;;
  x11) x11 ;;
  display-lost) display_lost ;;
  screens) screens ;;
  *) echo "usage: start_vorlix.sh arguments|x11|display-lost|screens" >&2; exit 2 ;;
esac
checks_end start
