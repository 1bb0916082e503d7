"""A screen reader's view of the window, through AT-SPI: the editors and the diagram found by
name, the diagram's description at start-up, and again after F9.

Run by atspi_test.sh inside a private D-Bus session with the accessibility bus; the key is
pressed by the command given as the first argument."""
import subprocess
import sys
import time

import pyatspi

DEGREE = "\u00b0"
START = "-30 " + DEGREE + "C: switch-off 16.200 V, switch-on 14.500 V"
AFTER_F9 = "-29 " + DEGREE + "C: switch-off 16.170 V, switch-on 14.482 V"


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


def main():
    press_f9 = sys.argv[1:]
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
    by_name(app, "Status line")
    subprocess.run(press_f9, check=True)
    wait_for(diagram, AFTER_F9)
    print("ok: both editors and the diagram found; the diagram reads %r, after F9 %r" % (START, AFTER_F9))


main()
