#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/dev's phases against a small CTest project whose tests pass, fail, skip (as a whole or,
# like a Qt Test binary, in one of their cases), are disabled, cannot be found and take a while.
# Environment (set by CTest): DEV, CMAKE, CTEST.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-summary.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/project" "$work/bin"
# The phases call ctest by name: the ctest of this build.
ln -s "$CTEST" "$work/bin/ctest"
export PATH=$work/bin:$PATH
# Like a Qt Test binary that skipped a case: it passes, and says so in its output only.
cat >"$work/project/qt-like.sh" <<'SH'
yes "PASS   : Some::other() filler" | head -n 200
echo 'SKIP   : Some::case(a <row> & more) cannot be had here'
echo '   Loc: [some.cpp(12)]'
echo 'Totals: 200 passed, 0 failed, 1 skipped, 0 blacklisted, 1ms'
SH
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(phases NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "exit 0")
add_test(NAME qt-like COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/qt-like.sh)
add_test(NAME fails COMMAND sh -c "exit 1")
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME lost COMMAND ${CMAKE_CURRENT_BINARY_DIR}/no-such-program)
add_test(NAME disabled COMMAND sh -c "exit 0")
set_tests_properties(disabled PROPERTIES DISABLED ON)
add_test(NAME sees-its-variable COMMAND sh -c "test \"$PHASE_VALUE\" = set")
add_test(NAME slow COMMAND sh -c "sleep 12")
set_tests_properties(sees-its-variable slow PROPERTIES LABELS alone)
# Fails on its first run only, as a program that Wine once failed to start.
add_test(NAME flaky COMMAND sh -c "test -f flaky.seen || { touch flaky.seen; exit 1; }")
add_test(NAME steady COMMAND sh -c "exit 0")
add_test(NAME always-fails COMMAND sh -c "exit 1")
set_tests_properties(flaky steady always-fails PROPERTIES LABELS retried)
CMAKE
"$CMAKE" -S "$work/project" -B "$work/build" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }

# shellcheck source=/dev/null
source "$DEV"
set +e  # each phase's status is looked at below, not taken as the end of this script
results=$work/results
mkdir "$results"
{
  phase "mixed" --test-dir "$work/build" -j 4 -LE 'alone|retried'
  phase "retried" --test-dir "$work/build" -j 2 -L retried --repeat until-pass:2
  phase "retried, none flaky" --test-dir "$work/build" -j 2 -L retried -E flaky --repeat until-pass:2
  phase "alone" PHASE_VALUE=set --test-dir "$work/build" -j 2 -L alone
  phase "empty" --test-dir "$work/build" -R no-test-is-named-so
  summary
  echo "status $?"
} >"$work/out" 2>&1

expect() {  # expect LINE: the output holds exactly this line
  grep -qxF -- "$1" "$work/out" || fail "no line '$1'"
}
expect "  mixed: 2 passed, 2 failed, 3 skipped"
expect "  alone: 2 passed, 0 failed, 0 skipped"
expect "  empty: no summary (status 8)"
expect "skipped: skips (Skipped, mixed)"
expect "skipped: disabled (Disabled, mixed)"
expect "skipped: Some::case(a <row> & more) cannot be had here (in qt-like, mixed)"
expect "FAILED: fails (Failed, mixed)"
expect "FAILED: lost (Not Run, mixed)"
expect "FAILED: empty: ctest ended with status 8 without a summary"
expect "  retried: 2 passed (1 of them on the second try), 1 failed, 0 skipped"
expect "  retried, none flaky: 1 passed (0 of them on the second try), 1 failed, 0 skipped"
expect "passed on the second try: flaky (retried)"
expect "FAILED: always-fails (Failed, retried)"
[ "$(grep -c '^passed on the second try: ' "$work/out")" = 1 ] || fail "a test named as passing on its second try that did not need one"
expect "status 1"
# The closing line of the summary counts every phase.
[ "$(grep -v '^status ' "$work/out" | tail -n 1)" = "7 passed, 5 failed, 3 skipped" ] ||
  fail "closing line: $(grep -v '^status ' "$work/out" | tail -n 1)"
# A phase quiet for a while says it is still at work.
grep -qE '^   \.\.\. alone: [0-9]+ s, 1 of 2 tests finished$' "$work/out" || fail "no word from the quiet phase"

if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "summary checks passed"
