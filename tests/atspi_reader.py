"""Reads the game's windows through AT-SPI, as a screen reader does.

    atspi_reader.py listen LOG         logs the events a screen reader follows
                                       to LOG, one a line, until ended; its
                                       first line, "ready", comes once it listens
    atspi_reader.py tree WINDOW        the window's objects, one a line:
                                       role, name, description, states
    atspi_reader.py unnamed WINDOW     the objects a reader can focus that have
                                       neither a name nor a label; fails if any
    atspi_reader.py role WINDOW        the window's role
    atspi_reader.py has WINDOW ROLE NAME [STATE]
                                       fails unless the window holds an object
                                       of ROLE (its AT-SPI role name) whose
                                       whole name matches NAME (a regular
                                       expression), in STATE if given
    atspi_reader.py lines WINDOW       the texts of the window's labels in
                                       reading order, top to bottom, left to right

WINDOW is a regular expression for the window's accessible name, matched
among the windows of the application called "wingruzon". Runs on Debian's
python3 (its python3-pyatspi), on the session bus it is started on.
"""

import re
import signal
import sys

import pyatspi

STATES = (
    ("focusable", pyatspi.STATE_FOCUSABLE),
    ("focused", pyatspi.STATE_FOCUSED),
    ("selected", pyatspi.STATE_SELECTED),
    ("showing", pyatspi.STATE_SHOWING),
)


def states(obj):
    s = obj.getState()
    return [name for name, state in STATES if s.contains(state)]


def describe(obj):
    return "%s\t%s\t%s\t%s" % (obj.getRoleName(), obj.name, obj.description, ",".join(states(obj)))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "wingruzon":
            return app
    sys.exit("no application wingruzon on the accessibility bus")


def window(pattern):
    app = application()
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and re.search(pattern, w.name):
            return w
    sys.exit("no window matching %s" % pattern)


def walk(obj, depth=0):
    yield obj, depth
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def labelled(obj):
    return any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in obj.getRelationSet())


def listen(log):
    out = open(log, "w", encoding="utf-8", buffering=1)

    def logged(event):
        try:
            out.write("%s\t%d\t%s\n" % (event.type, event.detail1, describe(event.source)))
        except Exception as error:  # an object gone meanwhile
            out.write("%s\t%d\t(%s)\n" % (event.type, event.detail1, error))

    for kind in (
        "focus:",
        "object:state-changed:focused",
        "object:state-changed:selected",
        "object:property-change:accessible-name",
        "object:property-change:accessible-description",
        "window:activate",
    ):
        pyatspi.Registry.registerEventListener(logged, kind)
    signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
    out.write("ready\n")
    pyatspi.Registry.start()


def main(argv):
    if len(argv) == 2 and argv[0] == "listen":
        listen(argv[1])
    elif len(argv) == 2 and argv[0] == "tree":
        for obj, depth in walk(window(argv[1])):
            print("  " * depth + describe(obj))
    elif len(argv) == 2 and argv[0] == "unnamed":
        nameless = [
            (obj, depth)
            for obj, depth in walk(window(argv[1]))
            if "focusable" in states(obj) and not obj.name.strip() and not labelled(obj)
        ]
        for obj, depth in nameless:
            print("unnamed: " + describe(obj))
        return 1 if nameless else 0
    elif len(argv) == 2 and argv[0] == "role":
        print(window(argv[1]).getRoleName())
    elif len(argv) in (4, 5) and argv[0] == "has":
        wanted = argv[4:]
        found = any(
            obj.getRoleName() == argv[2]
            and re.fullmatch(argv[3], obj.name)
            and all(state in states(obj) for state in wanted)
            for obj, _ in walk(window(argv[1]))
        )
        return 0 if found else 1
    elif len(argv) == 2 and argv[0] == "lines":
        labels = [obj for obj, _ in walk(window(argv[1])) if obj.getRole() == pyatspi.ROLE_LABEL]

        def place(obj):
            extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return (extents.y, extents.x)

        for label in sorted(labels, key=place):
            print(label.name)
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
