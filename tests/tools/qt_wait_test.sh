#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/dev while another build of Qt for Windows holds the recipe's lock: the recipe's one
# line, then the time waited at each report and at the end, whether the other build's Qt is
# then ready or this build starts its own. Without a wait, the recipe's lines pass unchanged.
# Environment (set by CTest): DEV.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-qt-wait.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=/dev/null
source "$DEV"
set +e
qt_wait_report=1
waiting="qt-windows: another build of this recipe is at work; waiting for it"

{ echo "$waiting"; sleep 2.5; } | windows_qt_progress 2>"$work/ready"
{ echo "$waiting"; sleep 1.5; echo "qt-windows: reading the source lists of http://mirror"; } |
  windows_qt_progress 2>"$work/own"
{ echo "qt-windows: building qtbase"; sleep 1.5; echo "qt-windows: done"; } | windows_qt_progress 2>"$work/plain"

expect() {  # expect FILE LINE-PATTERN
  grep -qxE -- "$2" "$work/$1" || fail "$1: no line like '$2' in: $(cat "$work/$1")"
}
expect ready "$waiting"
expect ready "qt-windows: still waiting for the other build: [12] s"
expect ready "qt-windows: waited [23] s; the other build's Qt is ready"
[ "$(grep -c 'still waiting' "$work/ready")" -ge 2 ] || fail "ready: fewer than two reports in 2.5 s of waiting"
expect own "qt-windows: waited [12] s for the other build"
expect own "qt-windows: reading the source lists of http://mirror"
[ "$(sed -n '/for the other build$/{n;p}' "$work/own")" = "qt-windows: reading the source lists of http://mirror" ] ||
  fail "own: the recipe's own line does not follow the time waited: $(cat "$work/own")"
[ "$(cat "$work/plain")" = $'qt-windows: building qtbase\nqt-windows: done' ] ||
  fail "a build without a wait gained words: $(cat "$work/plain")"
[ "$(windows_minutes 185)" = "3 min 5 s" ] || fail "185 s reads '$(windows_minutes 185)'"

checks_end wait
