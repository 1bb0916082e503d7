#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check_layers on the sources, and on a small tree that breaks each rule once, so that a
# check which found nothing is seen to be able to find something.
# Environment (set by CTest): CHECK (the script), SOURCE_DIR.
set -euo pipefail

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

bash "$CHECK" "$SOURCE_DIR" || fail "the sources break the layers (above)"

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
put() {  # put FILE LINE...
  mkdir -p "$work/tree/$(dirname "$1")"
  local file=$1; shift
  printf '%s\n' "$@" >"$work/tree/$file"
}
put engine/up.cpp '#include <string>' '#include "diagram/diagram.h"'
put fileio/side.h '#pragma once' '  #  include "engine/parse.h"'
put cli/side.cpp '#include "diagram/canvas.h"'
put diagram/qt.cpp '#include "engine/parse.h"' '#include <QString>'
put qtcanvas/up.cpp '#include "app/editor/editor.h"'
put app/test.cpp '#include "tests/support/fake_desktop.h"'
# Allowed: downwards, a header beside the file, Qt above the plain layers, anything in tests.
put app/fine.cpp '#include "qtcanvas/qt_canvas.h"' '#include "cli/x.h"' '#include "beside.h"' '#include <Qsci/qsciscintilla.h>'
put qtcanvas/fine.cpp '#include "diagram/canvas.h"' '#include <QPainter>'
put tests/any.cpp '#include "app/window/main_window.h"'

status=0
bash "$CHECK" "$work/tree" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a tree against the layers gave status $status"
for expected in \
  'engine/up.cpp:2: engine may not include "diagram/diagram.h" (it may name: its own folder only)' \
  'fileio/side.h:2: fileio may not include "engine/parse.h" (it may name: its own folder only)' \
  'cli/side.cpp:1: cli may not include "diagram/canvas.h" (it may name: engine fileio)' \
  'diagram/qt.cpp:2: diagram is plain C++ but includes <QString>' \
  'qtcanvas/up.cpp:1: qtcanvas may not include "app/editor/editor.h" (it may name: engine fileio diagram)' \
  'app/test.cpp:1: app may not include "tests/support/fake_desktop.h" (it may name: engine fileio diagram cli qtcanvas)' \
  'check_layers: 6 include(s) against the layers in 8 files'; do
  grep -qxF -- "$expected" "$work/out" || fail "no line '$expected'"
done

if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "layering checks passed"
