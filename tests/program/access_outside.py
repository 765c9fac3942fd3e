#!/usr/bin/env python3
"""The map as a screen reader sees it, from outside the program.

Starts a D-Bus session of its own (dbus-run-session), an X server (Xvfb) and
the program on a map of three ideas and two links, with Qt's accessibility
bridge switched on, and reads the program through AT-SPI as a screen reader
does (pyatspi): the "IdeaMap View" document has one child per idea and link,
named after its kind and title; Ctrl+A shows in every child's state as
selected; a listening client hears the view report a new child (an idea
added by a double click), whose open title editor is its child, an editable
text reading what the user types.
A PNG of the screen is kept at the end.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walk_outside import SKIP, Walk, WalkFailed  # noqa: E402

SYSTEM_PYTHON = "/usr/bin/python3"
IN_SESSION = "ORBEL_ACCESS_OUTSIDE_SESSION"
IDEA_NAME = re.compile(r"^.+ idea with title (.+)$")


def has_pyatspi():
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return False
    return True


def restart(arguments, script=__file__):
    """Runs the script (this one unless named) again, under the system's
    Python when ours lacks pyatspi, inside a D-Bus session of its own."""
    python = sys.executable
    if not has_pyatspi():
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True) \
            if os.path.exists(SYSTEM_PYTHON) else None
        if probe is None or probe.returncode != 0:
            print("skipped: pyatspi is not installed (python3-pyatspi)")
            return SKIP
        python = SYSTEM_PYTHON
    environment = dict(os.environ)
    environment[IN_SESSION] = "1"
    # The accessibility bus keeps its socket in the runtime folder.
    runtime = tempfile.mkdtemp(prefix="orbel-access-runtime-")
    os.chmod(runtime, 0o700)
    environment["XDG_RUNTIME_DIR"] = runtime
    try:
        return subprocess.run(["dbus-run-session", "--", python, os.path.abspath(script), *arguments],
                              env=environment).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


class AccessWalk(Walk):
    def __init__(self, arguments):
        super().__init__(arguments)
        self.source = os.path.abspath(arguments.map)
        self.events = []

    def environment(self):
        environment = super().environment()
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The bus the test's own reader uses.
        environment["XDG_RUNTIME_DIR"] = os.environ.get("XDG_RUNTIME_DIR", environment["XDG_RUNTIME_DIR"])
        return environment

    # AT-SPI, read as a screen reader reads it.

    def pump(self, seconds, until=lambda: False):
        """Runs the main loop that delivers AT-SPI's events."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            if until():
                return True
            time.sleep(0.02)
        return until()

    def application(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.orbel.pid:
                    return app
            except Exception:  # an application that went meanwhile
                continue
        return None

    def find_view(self, node, depth=0):
        if node is None or depth > 40:
            return None
        try:
            if node.name == "IdeaMap View":
                return node
            count = node.childCount
        except Exception:
            return None
        # A map's ideas are no place to look for the view.
        if node.getRoleName() == "document frame":
            return None
        for index in range(min(count, 200)):
            found = self.find_view(node.getChildAtIndex(index), depth + 1)
            if found is not None:
                return found
        return None

    def view(self):
        found = [None]

        def look():
            app = self.application()
            found[0] = self.find_view(app) if app is not None else None
            return found[0] is not None

        if not self.pump(90.0, look):
            raise WalkFailed("no accessible \"IdeaMap View\" in the program")
        return found[0]

    def names(self, view):
        return [view.getChildAtIndex(index).name for index in range(view.childCount)]

    def listen(self, event):
        source = ""
        try:
            source = event.source.name if event.source is not None else ""
        except Exception:
            pass
        self.events.append((event.type, source))

    def heard(self, prefix):
        return any(kind.startswith(prefix) and source == "IdeaMap View" for kind, source in self.events)

    # The walk.

    def run(self):
        import pyatspi
        self.start_server()
        home_map = os.path.join(self.root, "files", "three-ideas.vlod")
        shutil.copyfile(self.source, home_map)
        self.start_program(home_map)
        view = self.view()

        # One child per idea and per link, ideas first.
        names = []
        self.pump(30.0, lambda: len(self.names(view)) == 5)
        names = self.names(view)
        if len(names) != 5:
            raise WalkFailed("the view has %d children, expected 3 ideas and 2 links: %r" % (len(names), names))
        titles = sorted(IDEA_NAME.match(name).group(1) for name in names[:3] if IDEA_NAME.match(name))
        if titles != sorted(["日本", "chapter outline note", "note draft source idea"]):
            raise WalkFailed("the ideas are named %r" % names[:3])
        if names[3:] != ["Unnamed link", "Unnamed link"]:
            raise WalkFailed("the links are named %r" % names[3:])
        if view.getRoleName() != "document frame":
            raise WalkFailed("the view's role is %s" % view.getRoleName())
        link = view.getChildAtIndex(3)
        if not re.match(r"^Unnamed link from .+ idea with title .+ to .+ idea with title .+$", link.description):
            raise WalkFailed("the link is described as %r" % link.description)
        extents = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width < 100 or extents.height < 100:
            raise WalkFailed("the view's extents are %r" % (extents,))
        self.screenshot("map-read")

        # Ctrl+A selects every idea and link; a screen reader reads it in their
        # states. (Qt 6.4's bridge does not pass a selection within the view
        # on to listeners; later ones do.)
        kinds = ("object:selection-changed", "object:children-changed")
        pyatspi.Registry.registerEventListener(self.listen, *kinds)
        window = self.wait_for_window("three-ideas.vlod")
        self.tool("windowfocus", "--sync", window, check=False)
        self.tool("key", "ctrl+a")

        def all_selected():
            return all(view.getChildAtIndex(index).getState().contains(pyatspi.STATE_SELECTED)
                       for index in range(view.childCount))

        if not self.pump(20.0, all_selected):
            raise WalkFailed("Ctrl+A left children unselected")
        self.screenshot("all-selected")

        # A double click on the map where no idea or link stands adds one.
        boxes = []
        for index in range(view.childCount):
            box = view.getChildAtIndex(index).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            boxes.append((box.x - 40, box.y - 40, box.x + box.width + 40, box.y + box.height + 40))
        spot = None
        for fraction_y in (0.15, 0.85, 0.5):
            for fraction_x in (0.1, 0.9, 0.5):
                x = int(extents.x + extents.width * fraction_x)
                y = int(extents.y + extents.height * fraction_y)
                if not any(left <= x <= right and top <= y <= bottom for left, top, right, bottom in boxes):
                    spot = (x, y)
                    break
            if spot:
                break
        if spot is None:
            raise WalkFailed("no free place on the map for a new idea")
        self.tool("mousemove", "--sync", str(spot[0]), str(spot[1]))
        self.tool("click", "--repeat", "2", "--delay", "80", "1")
        if not self.pump(20.0, lambda: self.heard("object:children-changed:add")):
            raise WalkFailed("no new child heard; heard %r" % self.events)
        if not self.pump(10.0, lambda: view.childCount == 6):
            raise WalkFailed("the view has %d children after the new idea" % view.childCount)
        self.screenshot("idea-added")

        # The new idea's open title editor is its only child: an editable
        # text that reads what the user types.
        def open_editor():
            for index in range(view.childCount):
                idea = view.getChildAtIndex(index)
                if idea.childCount == 1:
                    return idea.getChildAtIndex(0)
            return None

        editor = [None]
        if not self.pump(10.0, lambda: editor.__setitem__(0, open_editor()) or editor[0] is not None):
            raise WalkFailed("no idea has its title editor as a child")
        if editor[0].getRoleName() != "text" or editor[0].name != "Empty idea title editor":
            raise WalkFailed("the editor is a %s named %r" % (editor[0].getRoleName(), editor[0].name))
        self.tool("type", "--delay", "40", "Hello")
        text = editor[0].queryText()
        if not self.pump(10.0, lambda: text.getText(0, -1) == "Hello"):
            raise WalkFailed("the editor's text reads %r" % text.getText(0, -1))
        if text.getText(-5, 2) != "" or text.getText(3, 1) != "":
            raise WalkFailed("a range outside the text gives %r" % text.getText(-5, 2))
        self.screenshot("title-typed")
        pyatspi.Registry.deregisterEventListener(self.listen, *kinds)

        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with %s" % code)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the orbel executable")
    parser.add_argument("--map", required=True, help="the map of three ideas to read")
    parser.add_argument("--artefacts", default=".", help="where the screenshots go")
    parser.add_argument("--display", help="an X display to use instead of starting Xvfb")
    arguments = parser.parse_args()
    needed = ["xdotool", "dbus-run-session"] + ([] if arguments.display else ["Xvfb"])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIP
    if os.environ.get(IN_SESSION) != "1":
        return restart(sys.argv[1:])
    walk = AccessWalk(arguments)
    try:
        walk.run()
    except (WalkFailed, subprocess.TimeoutExpired, OSError) as error:
        walk.screenshot("failed")
        print("FAILED: %s" % error, file=sys.stderr)
        return 1
    finally:
        walk.cleanup()
    print("the map read from outside")
    return 0


if __name__ == "__main__":
    sys.exit(main())
