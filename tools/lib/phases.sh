#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/dev's test phases: ctest runs that report as they go, their JUnit files read back into
# counts and names, and the closing summary. Sourced by tools/dev, which sets root and jobs.

# Counts of every phase, added up for the closing line.
passed=0 failed=0 skipped=0 phases=0
phase_lines=() failed_names=() skipped_names=() second_try_names=()
results=""

# phase NAME [VAR=VALUE...] CTEST-ARGS...: runs ctest with those variables set, shows its
# output as it comes, says every 10 quiet seconds that it is still at work, and adds its
# counts to the summary. A failing phase does not stop the later ones.
phase() {
  local name=$1; shift
  local vars=()
  while [ $# -gt 0 ] && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do vars+=("$1"); shift; done
  phases=$((phases + 1))
  local log=$results/phase-$phases.log
  echo "== $name"
  local total
  total=$(ctest -N "$@" 2>/dev/null | sed -n 's/^Total Tests: //p')
  { local rc=0
    env "${vars[@]}" ctest --output-on-failure --no-tests=error --output-junit "$log.xml" \
      --test-output-size-passed 1048576 "$@" 2>&1 || rc=$?
    echo "$rc" >"$log.rc"; } | tee "$log" &
  local pipeline=$! start=$SECONDS quiet=$SECONDS size=0 seen=0
  while kill -0 "$pipeline" 2>/dev/null; do
    sleep 1
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [ "$size" != "$seen" ]; then
      seen=$size quiet=$SECONDS
    elif [ $((SECONDS - quiet)) -ge 10 ]; then
      echo "   ... $name: $((SECONDS - start)) s, $(grep -cE '^ *[0-9]+/[0-9]+ Test +#' "$log") of ${total:-?} tests finished"
      quiet=$SECONDS
    fi
  done
  wait "$pipeline" || true
  local retries=""
  [[ " $* " == *" until-pass:"* ]] && retries=1
  count_phase "$name" "$log" "$(cat "$log.rc" 2>/dev/null || echo 1)" "$retries"
}

# Reads the phase's JUnit file, where ctest writes one <testcase> per test with its status:
# run, fail, notrun (skipped when its message names a SKIP_ property, else it could not start)
# or disabled. A Qt Test binary is one ctest test: the cases it skipped (QSKIP) show only in its
# output, which the file keeps; each is counted and named as skipped, and its binary still passed.
#
# With --repeat until-pass (RETRIES set), a test that passed only on its second try passed, but
# is named: Wine's failed start looks so, and so does a real fault that comes and goes. CTest's
# log shows a test's first try on its counted line ("3/40 Test #7: NAME ....***Failed") and a
# further try on a line without the count.
count_phase() {  # count_phase NAME LOG STATUS [RETRIES]
  local name=$1 log=$2 status=$3 retries=${4:-} state test why cases=0 good=0 bad=0 skip_here=0 xml=$2.xml
  local second=0
  local -A first_failed=()
  [ -f "$xml" ] || xml=/dev/null  # ctest that could not start writes none
  if [ -n "$retries" ]; then
    while IFS= read -r test; do first_failed[$test]=1; done < <(awk '
      /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / && !/ Passed +[0-9.]+ sec/ {
        sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /, ""); sub(/ +\.*( *\*\*\*| +Not Run| +Skipped).*$/, ""); print }' "$log")
  fi
  while IFS=$'\t' read -r state test why; do
    case $state in
      run)
        good=$((good + 1))
        if [ -n "${first_failed[$test]:-}" ]; then
          second=$((second + 1)); second_try_names+=("$test ($name)")
        fi ;;
      fail) bad=$((bad + 1)); failed_names+=("$test (${why:-Failed}, $name)") ;;
      notrun)
        if [[ $why == SKIP_* ]]; then
          skip_here=$((skip_here + 1)); skipped_names+=("$test (Skipped, $name)")
        else
          bad=$((bad + 1)); failed_names+=("$test (Not Run, $name)")
        fi ;;
      disabled) skip_here=$((skip_here + 1)); skipped_names+=("$test (Disabled, $name)") ;;
      qtskip) skip_here=$((skip_here + 1)); skipped_names+=("$why (in $test, $name)"); continue ;;
      *) bad=$((bad + 1)); failed_names+=("$test (status '$state', $name)") ;;
    esac
    cases=$((cases + 1))
  done < <(awk '
    function text(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    function attr(s, key) {  # the first key="..." of the line; " name=" is not "classname="
      if (!match(s, "[ \t]" key "=\"[^\"]*\"")) return ""
      return text(substr(s, RSTART + length(key) + 3, RLENGTH - length(key) - 4))
    }
    function flush() { if (test != "") print state "\t" test "\t" why }
    # A test'"'"'s output is escaped, so a "<" starts an element of the file itself.
    /<testcase / { flush(); test = attr($0, "name"); state = attr($0, "status"); why = ""; next }
    /^[ \t]*<(failure|skipped) / { why = attr($0, "message"); next }
    { line = $0; sub(/^[ \t]*<system-out>/, "", line)
      if (line ~ /^SKIP   : /) { sub(/^SKIP   : /, "", line); print "qtskip\t" test "\t" text(line) } }
    END { flush() }' "$xml")
  if [ "$cases" -eq 0 ]; then
    failed=$((failed + 1))
    failed_names+=("$name: ctest ended with status $status without a summary")
    phase_lines+=("  $name: no summary (status $status)")
    return
  fi
  if [ "$status" != 0 ] && [ "$bad" -eq 0 ]; then
    bad=1
    failed_names+=("$name: ctest ended with status $status")
  fi
  passed=$((passed + good)) failed=$((failed + bad)) skipped=$((skipped + skip_here))
  local tries=""
  if [ -n "$retries" ]; then
    tries=" ($second of them on the second try)"
    [ "$second" -eq 1 ] && tries=" (1 of them on the second try)"
  fi
  phase_lines+=("  $name: $good passed$tries, $bad failed, $skip_here skipped")
}

# The closing line counts every test of every phase; the exit status says whether all passed.
summary() {
  echo "== summary"
  printf '%s\n' "${phase_lines[@]}"
  local entry
  for entry in "${skipped_names[@]}"; do echo "skipped: $entry"; done
  for entry in "${second_try_names[@]}"; do echo "passed on the second try: $entry"; done
  for entry in "${failed_names[@]}"; do echo "FAILED: $entry"; done
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
}
