# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of the window, through AT-SPI: the editors and the diagram found by
name, the diagram's description at start-up, and again after F9; then a letter typed into the
table, whose reason the status line announces as a change of its value.

Run by atspi_test.sh inside a private D-Bus session with the accessibility bus. Its arguments:
the command that presses F9, "--", the command that types the letter."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEGREE = "\u00b0"
START = "-30 " + DEGREE + "C: switch-off 16.200 V, switch-on 14.500 V"
AFTER_F9 = "-29 " + DEGREE + "C: switch-off 16.170 V, switch-on 14.482 V"
REASON = "line 1: temperature longer than 3 characters"  # a letter before "-30"
EVENT = "object:property-change:accessible-description"


def find_application(name, seconds=20):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit("FAIL: no application named %r on the accessibility bus" % name)


def by_name(root, name):
    found = pyatspi.findAllDescendants(root, lambda a: a is not None and a.name == name)
    if len(found) != 1:
        sys.exit("FAIL: %d controls named %r, not one" % (len(found), name))
    return found[0]


def description(control):
    control.clearCache()  # asked afresh each time, as a reader that got the change event would
    return control.description


def wait_for(control, wanted, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if description(control) == wanted:
            return
        time.sleep(0.1)
    sys.exit("FAIL: the diagram reads %r, not %r" % (description(control), wanted))


def announced(status, act, seconds=10):
    """What the status line announces while `act` runs. Qt's AT-SPI bridge passes a value
    change on only for a control that has a value (a slider, say); the status line's text
    reaches a reader as its description, changed."""
    heard = []

    def listen(event):
        if event.source == status:
            heard.append(event.source.description)

    pyatspi.Registry.registerEventListener(listen, EVENT)
    GLib.timeout_add(200, lambda: subprocess.run(act, check=True) and False)
    GLib.timeout_add(200, lambda: (heard and pyatspi.Registry.stop()) or True)
    GLib.timeout_add(seconds * 1000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return heard


def main():
    split = sys.argv.index("--")
    press_f9, type_letter = sys.argv[1:split], sys.argv[split + 1:]
    app = find_application("Vorlix")
    inp = by_name(app, "Input editor")
    out = by_name(app, "Output editor")
    diagram = by_name(app, "Diagram")
    for control, role in ((inp, pyatspi.ROLE_TEXT), (out, pyatspi.ROLE_TEXT)):
        if control.getRole() != role:
            sys.exit("FAIL: %r is a %s" % (control.name, control.getRoleName()))
    if not inp.description or not out.description:
        sys.exit("FAIL: an editor without a description")
    wait_for(diagram, START)
    status = by_name(app, "Status line")
    subprocess.run(press_f9, check=True)
    wait_for(diagram, AFTER_F9)
    heard = announced(status, type_letter)
    if heard != [REASON]:
        sys.exit("FAIL: the status line announced %r, not %r" % (heard, [REASON]))
    print("ok: both editors and the diagram found; the diagram reads %r, after F9 %r; the status line "
          "announced %r" % (START, AFTER_F9, REASON))
    sys.stdout.flush()
    os._exit(0)  # without the bindings' teardown, which can crash with listeners still registered


main()
