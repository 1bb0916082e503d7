# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca for a test: the reader as installed (/usr/bin/orca), with two changes that make it fit
to be watched and to run beside others.

- Its debug log is written line by line (Orca leaves it to Python's block buffer), so that the
  test reads each spoken text as it is spoken instead of once Orca ends.
- It neither ends nor makes way for another Orca of the same user (a reader the user works
  with, or another test's): Orca finds those by the process name, machine-wide.

Arguments: Orca's own (--debug-file LOG is required)."""
import builtins
import runpy
import sys

args = sys.argv[1:]
log = args[args.index("--debug-file") + 1]
real_open = builtins.open


def open_line_by_line(file, mode="r", buffering=-1, *rest, **named):
    if file == log and "w" in mode:
        buffering = 1
    return real_open(file, mode, buffering, *rest, **named)


builtins.open = open_line_by_line
main = runpy.run_path("/usr/bin/orca", run_name="orca_for_a_test")["main"]
# run_path hands back a copy of the script's globals: the change goes into those main() reads.
main.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca"] + args
sys.exit(main())
