#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The CMake package as a firmware build uses it: the build installed into a scratch prefix,
# then a scratch project that finds it with find_package(Vorlix), generates usertcdata.h with
# vorlix_header() and compiles a program that includes it, with each generator CMake offers
# here. A table that is only touched leaves the header (same inode, same time) and the program
# alone; a changed table reaches the program.
#
# Environment (set by CTest): CMAKE, BUILD_DIR, SOURCE_DIR, GENERATORS (comma-separated).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-cmake.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
[ -f "$prefix/share/vorlix/cmake/VorlixConfig.cmake" ] || fail "no share/vorlix/cmake/VorlixConfig.cmake in the prefix"

mkdir -p "$work/src"
cp "$SOURCE_DIR/examples/firmware/table.txt" "$work/src/table.txt"
cat >"$work/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(scratch C)
find_package(Vorlix 0.1 REQUIRED)
vorlix_header(OUTPUT usertcdata.h TABLE table.txt STRICT)
add_executable(probe probe.c)
target_include_directories(probe PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(probe vorlix_usertcdata_h)
CMAKE
cat >"$work/src/probe.c" <<'C'
#include <stdint.h>
#include <stdio.h>
#define PROGMEM
#include "usertcdata.h"
int main(void) {
    printf("%u %u %d\n", VBASE_ON, VBASE_OFF, DV_ON_DATA[0]);
    return 0;
}
C

stamp() { stat -c '%i %Y.%y' "$1"; }

IFS=',' read -r -a generators <<<"$GENERATORS"
for generator in "${generators[@]}"; do
  note "$generator"
  build=$work/build-${generator// /-}
  cp "$SOURCE_DIR/examples/firmware/table.txt" "$work/src/table.txt"
  "$CMAKE" -S "$work/src" -B "$build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "$generator: configure"; }
  "$CMAKE" --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "$generator: build"; }
  [ "$("$build/probe")" = "14500 16200 -18" ] || fail "$generator: probe printed $("$build/probe")"
  header=$(stamp "$build/usertcdata.h")
  program=$(stamp "$build/probe")

  sleep 1.1
  touch "$work/src/table.txt"
  "$CMAKE" --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "$generator: build after touch"; }
  grep -q 'vorlix-header: ' "$work/build.log" || { cat "$work/build.log" >&2; fail "$generator: the touched table did not run vorlix-header"; }
  [ "$(stamp "$build/usertcdata.h")" = "$header" ] || fail "$generator: a touched table rewrote the header"
  [ "$(stamp "$build/probe")" = "$program" ] || { cat "$work/build.log" >&2; fail "$generator: a touched table rebuilt the program"; }
  "$CMAKE" --build "$build" >"$work/build.log" 2>&1
  ! grep -q 'vorlix-header: ' "$work/build.log" || fail "$generator: vorlix-header ran again with nothing changed"
  note "$generator: touching the table leaves header and program alone"

  sed -i 's/^-30;14.500/-30;14.600/' "$work/src/table.txt"
  "$CMAKE" --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "$generator: build after a change"; }
  [ "$("$build/probe")" = "14600 16200 -20" ] || fail "$generator: after a change the probe printed $("$build/probe")"
  note "$generator: a changed table reaches the program"
done
