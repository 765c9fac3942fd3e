#!/usr/bin/env python3
"""The map as a screen reader sees it, from outside the program.

Starts a D-Bus session of its own (dbus-run-session), an X server (Xvfb) and
the program on a map of three ideas and two links, with Qt's accessibility
bridge switched on, and reads the program through AT-SPI as a screen reader
does (pyatspi): the "IdeaMap View" document has one child per idea and link,
named after its kind and title (one of the links carries a title, the other
none); Ctrl+A shows in every child's state as
selected; a listening client hears the view report a new child (an idea
added by a double click), whose open title editor is its child, an editable
text reading what the user types.
A PNG of the screen is kept at the end.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import os
import re
import sys
import time

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walkkit import Walk, WalkFailed, main  # noqa: E402

IDEA_NAME = re.compile(r"^.+ idea with title (.+)$")
# The title one of the map's two links is given before the program reads it.
LINK_TITLE = "leads to the source"
TITLED_LINK = "00000000-0000-4000-8000-0000000f4241"


class AccessWalk(Walk):
    def __init__(self, arguments):
        super().__init__(arguments)
        self.source = os.path.abspath(arguments.map) if arguments.map else None
        self.events = []

    def titled_map(self):
        """The --map file with one of its links titled."""
        with open(self.source, encoding="utf-8") as handle:
            text = handle.read()
        titled, count = re.subn(r'(<Link id="%s" title=)""' % TITLED_LINK, r'\1"%s"' % LINK_TITLE, text)
        if count != 1:
            raise WalkFailed("the map has no link %s to title" % TITLED_LINK)
        return titled

    def open_map(self, children, name=None, text=None):
        """Starts the program on the map (the --map file, or text under
        name) and waits until its view shows the children; gives the view
        and the document window, which has the keyboard."""
        name = name or os.path.basename(self.source)
        self.start_server()
        self.start_with_map(name, source=None if text else self.source, text=text)
        view = self.view()
        if not self.pump(60.0, lambda: view.childCount == children):
            raise WalkFailed("the map shows %d ideas and links, not %d" % (view.childCount, children))
        window = self.wait_for_window(name)
        # A window manager gives the new window the keyboard; there is none.
        self.focus(window)
        return view, window

    def environment(self):
        environment = super().environment()
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The bus the test's own reader uses.
        environment["XDG_RUNTIME_DIR"] = os.environ.get("XDG_RUNTIME_DIR", environment["XDG_RUNTIME_DIR"])
        return environment

    # AT-SPI, read as a screen reader reads it.

    def pump(self, seconds, until=lambda: False):
        """Runs the main loop that delivers AT-SPI's events until the
        condition holds or the time is up. A condition that takes long to
        ask (a walk of the accessible tree, a look at the screen) is asked
        again only after as long a pause, at most a quarter of a second:
        asked without pause it kept the program, the bus and the walk busy
        for as long as the wait lasted."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            asked = time.monotonic()
            if until():
                return True
            time.sleep(min(max(0.02, time.monotonic() - asked), 0.25))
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
            # A busy program may not answer a question in time: asked again.
            try:
                app = self.application()
                found[0] = self.find_view(app) if app is not None else None
            except Exception:
                found[0] = None
            return found[0] is not None

        if not self.pump(180.0, look):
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
        view, window = self.open_map(5, text=self.titled_map())

        # One child per idea and per link, ideas first.
        names = self.names(view)
        titles = sorted(IDEA_NAME.match(name).group(1) for name in names[:3] if IDEA_NAME.match(name))
        if titles != sorted(["日本", "chapter outline note", "note draft source idea"]):
            raise WalkFailed("the ideas are named %r" % names[:3])
        titled_name = "Link with title " + LINK_TITLE
        if sorted(names[3:]) != [titled_name, "Unnamed link"]:
            raise WalkFailed("the links are named %r" % names[3:])
        if view.getRoleName() != "document frame":
            raise WalkFailed("the view's role is %s" % view.getRoleName())
        descriptions = {}
        for index in (3, 4):
            link = view.getChildAtIndex(index)
            descriptions[link.name] = link.description
        untitled = descriptions["Unnamed link"]
        if not re.match(r"^Unnamed link from .+ idea with title 日本 to .+ idea with title chapter outline note$",
                        untitled):
            raise WalkFailed("the link without a title is described as %r" % untitled)
        titled = descriptions[titled_name]
        if not re.match(r"^%s from .+ idea with title 日本 to .+ idea with title note draft source idea$"
                        % re.escape(titled_name), titled):
            raise WalkFailed("the titled link is described as %r" % titled)
        extents = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width < 100 or extents.height < 100:
            raise WalkFailed("the view's extents are %r" % (extents,))
        self.screenshot("map-read")

        # Ctrl+A selects every idea and link; a screen reader reads it in their
        # states. (Qt 6.4's bridge does not pass a selection within the view
        # on to listeners; later ones do.)
        kinds = ("object:selection-changed", "object:children-changed")
        pyatspi.Registry.registerEventListener(self.listen, *kinds)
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
        self.move(*spot)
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


if __name__ == "__main__":
    sys.exit(main(AccessWalk, __doc__, __file__, map_help="the map of three ideas to read", accessible=True,
                  passed="the map read from outside"))
