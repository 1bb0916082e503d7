#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool of another machine (a cross build, run through its emulator) against this machine's:
# every example and COUNT generated tables (fixed seed) must give the same header, messages and
# exit status, byte for byte.
# Environment (set by CTest): TOOL (the cross build's tool, or its runner), REFERENCE (the tool
# of the x86-64 build), EXAMPLES (the examples folder), COUNT.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-same-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Voltages in the forms a user types, many with a fourth decimal (halves of a millivolt, where
# the precision of the arithmetic decides) and some with an exponent; all of at most six
# characters. $1: the battery's nominal cell count (1, 3 or 6).
voltage() {
  local cells=$1 millivolts=$(( (2000 + RANDOM % 600) * $1 ))
  local volts=$((millivolts / 1000)) rest=$((millivolts % 1000))
  case $((RANDOM % 8)) in
    0) printf '%d.%03d' "$volts" "$rest" ;;
    1) [ "$volts" -lt 10 ] && printf '%d.%03d5' "$volts" "$rest" || printf '%d.%02d5' "$volts" $((rest / 10)) ;;
    2) printf '%d.%d' "$volts" $((rest / 100)) ;;
    3) printf '%dE-1' $((millivolts / 100)) ;;
    4) printf '%d.%02de1' $((millivolts / 10000)) $((millivolts / 100 % 100)) ;;
    5) printf '%d.%02d' "$volts" $((rest / 10)) ;;
    6) printf '0.0%03d' $((RANDOM % 1000)) ;;
    7) printf '%d' "$volts" ;;
  esac
}

table() {
  local cells=$(( (RANDOM % 3 == 0) ? 1 : (RANDOM % 2 == 0 ? 3 : 6) ))
  local t=$(( RANDOM % 60 - 40 )) points=$(( 2 + RANDOM % 9 )) eol
  case $((RANDOM % 3)) in 0) eol=$'\n' ;; 1) eol=$'\r\n' ;; 2) eol=$'\r' ;; esac
  for ((p = 0; p < points; p++)); do
    local on off
    on=$(voltage "$cells")
    off=$( ((RANDOM % 4 == 0 && p > 0)) && echo "" || voltage "$cells")
    printf ' %d;%s;%s %s' "$t" "$on" "$off" "$eol"
    t=$(( t + 1 + RANDOM % 14 ))
  done
}

RANDOM=11
tables=()
for example in "$EXAMPLES"/*.txt; do
  cp "$example" .
  tables+=("$(basename "$example")")
done
for ((n = 0; n < COUNT; n++)); do
  table > "table-$n.txt"
  tables+=("table-$n.txt")
done

differ=0 written=0
for name in "${tables[@]}"; do
  mine=0 theirs=0
  LC_ALL=C SOURCE_DATE_EPOCH=0 "$REFERENCE" "$name" > reference.h 2> reference.err || theirs=$?
  LC_ALL=C SOURCE_DATE_EPOCH=0 "$TOOL" "$name" > other.h 2> other.err || mine=$?
  if [ "$mine" != "$theirs" ] || ! cmp -s reference.h other.h || ! cmp -s reference.err other.err; then
    differ=$((differ + 1))
    if [ "$differ" -le 5 ]; then
      echo "DIFFERS: $name (exit $mine here, $theirs on x86-64):" >&2
      cat "$name" >&2
      diff reference.h other.h >&2 || true
      diff reference.err other.err >&2 || true
    fi
  elif [ "$mine" = 0 ]; then
    written=$((written + 1))
  fi
done
echo "${#tables[@]} tables, $written headers written, $differ differ"
[ "$differ" -eq 0 ] && [ "$written" -gt $((COUNT / 2)) ]
