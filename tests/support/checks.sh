# SPDX-FileCopyrightText: 2027 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests: the count of their failed checks, the check that a tool is
# there (a missing one fails the test, never passes it), and the test's last word.

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (tools/packages.txt names its package)" >&2; exit 1; }; }

# checks_end WHAT: "WHAT checks passed", or how many failed, with a failing exit.
checks_end() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
  echo "$1 checks passed"
}
