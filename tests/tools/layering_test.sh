#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check_layers on the sources, and on a small tree that breaks each rule once, so that a
# check which found nothing is seen to be able to find something.
# Environment (set by CTest): CHECK (the script), SOURCE_DIR.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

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
put app/cli.cpp '#include "cli/options.h"'
# Inside app: a room naming the window, the platform naming a room above it, two rooms beside
# each other that do not build on one another.
put app/view/up.cpp '#include "app/view/paint_box.h"' '#include "app/window/texts.h"'
put app/platform/up.h '#include "app/document/window_files.h"'
put app/editor/side.cpp '#include "app/widgets/pictures.h"'
# Allowed: downwards, a header beside the file, Qt above the plain layers, anything in tests,
# the rooms each room builds on, every room from app/ itself.
put app/fine.cpp '#include "qtcanvas/qt_canvas.h"' '#include "app/window/main_window.h"' '#include "beside.h"' '#include <Qsci/qsciscintilla.h>'
put app/window/fine.cpp '#include "app/document/table_document.h"' '#include "app/platform/desktop.h"' '#include "app/widgets/status_line.h"'
put app/document/fine.cpp '#include "app/editor/editor.h"' '#include "app/platform/native_names.h"'
put app/widgets/fine.cpp '#include "app/view/paint_box.h"' '#include "fileio/table_file.h"'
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
  'qtcanvas/up.cpp:1: qtcanvas may not include "app/editor/editor.h" (it may name: engine diagram)' \
  'app/test.cpp:1: app may not include "tests/support/fake_desktop.h" (it may name: engine fileio diagram qtcanvas)' \
  'app/cli.cpp:1: app may not include "cli/options.h" (it may name: engine fileio diagram qtcanvas)' \
  'app/view/up.cpp:2: app/view may not include "app/window/texts.h" (it may name: platform)' \
  'app/platform/up.h:1: app/platform may not include "app/document/window_files.h" (it may name: its own room only)' \
  'app/editor/side.cpp:1: app/editor may not include "app/widgets/pictures.h" (it may name: platform)' \
  'check_layers: 10 include(s) against the layers in 15 files'; do
  grep -qxF -- "$expected" "$work/out" || fail "no line '$expected'"
done

# The real sources with one include planted against the rooms: the view naming the window.
mkdir -p "$work/real"
for layer in engine fileio diagram cli qtcanvas app packaging; do cp -R "$SOURCE_DIR/$layer" "$work/real/"; done
planted=app/view/diagram_view.cpp
[ -f "$work/real/$planted" ] || fail "no $planted to plant an include in"
lines=$(wc -l <"$work/real/$planted")
echo '#include "app/window/main_window.h"' >>"$work/real/$planted"
status=0
bash "$CHECK" "$work/real" >"$work/real.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the sources with a planted include gave status $status"
grep -qxF -- "$planted:$((lines + 1)): app/view may not include \"app/window/main_window.h\" (it may name: platform)" \
  "$work/real.out" || { cat "$work/real.out" >&2; fail "the planted include was not named"; }

if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "layering checks passed"
