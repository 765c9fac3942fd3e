#!/usr/bin/env python3
"""The map commands of the ribbon walked from outside, as a user takes them.

Starts a D-Bus session, an X server (Xvfb) and the program on a map of three
ideas and two links, presses the ribbon's buttons with xdotool's mouse where
they show on the screen, and reads the buttons' states (enabled, checked,
their text) as a screen reader does, through AT-SPI: the Home page's map
commands are open as soon as the file shows, without a click on the map;
select all opens the lock command; lock, dashed links, filled arrows, the
grid and section numbers each change the map, the ribbon shows the new
state, and one Ctrl+Z takes each back, the ribbon following; the central
idea settings dialog opens over the window and closes again.
A PNG of the screen is kept after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import os
import sys
import time

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from access_outside import AccessWalk  # noqa: E402
from walkkit import WalkFailed, main  # noqa: E402

BUTTON_ROLES = ("push button", "toggle button", "check box", "radio button")


def same_name(shown, wanted):
    """Names compared as a user reads them: without the key marks and line
    breaks of the ribbon's texts, in any case."""
    def plain(text):
        return " ".join(text.replace("&", "").split()).casefold()
    return plain(shown) == plain(wanted)


class CommandWalk(AccessWalk):
    """The ribbon read through AT-SPI, pressed with the mouse."""

    def ribbon_parts(self, roles, name=None):
        """The showing accessible objects of the roles (named so, when a name
        is given) in the program's windows, found by a walk of its tree."""
        import pyatspi
        app = self.application()
        found = []
        if app is None:
            return found
        pending = [(app, 0)]
        while pending:
            node, depth = pending.pop()
            try:
                role = node.getRoleName()
                states = node.getState()
                count = node.childCount
            except Exception:
                continue
            # The map's ideas and links are no commands.
            if role == "document frame" or depth > 40:
                continue
            if role in roles and states.contains(pyatspi.STATE_SHOWING) and (name is None or same_name(node.name, name)):
                found.append(node)
            if depth == 1 and not states.contains(pyatspi.STATE_SHOWING):
                continue
            for index in range(min(count, 400)):
                child = node.getChildAtIndex(index)
                if child is not None:
                    pending.append((child, depth + 1))
        return found

    def parts_showing(self, roles, name, seconds=20.0):
        """ribbon_parts, asked again until some show: a busy program leaves
        a question of the walk unanswered now and then."""
        found = []
        self.pump(seconds, lambda: found.extend(self.ribbon_parts(roles, name)) or found)
        return found

    def button(self, *names):
        """The showing ribbon button with one of the names (its text may
        change with the selection), once it shows."""
        found = [None]

        def look():
            for name in names:
                parts = self.ribbon_parts(BUTTON_ROLES, name)
                if parts:
                    found[0] = parts[0]
                    return True
            return False

        if not self.pump(30.0, look):
            shown = sorted({part.name for part in self.ribbon_parts(BUTTON_ROLES)})
            raise WalkFailed("no button %r shows; the buttons shown: %r" % (names, shown))
        return found[0]

    @staticmethod
    def state(part, which):
        import pyatspi
        kinds = {"enabled": pyatspi.STATE_ENABLED, "checked": pyatspi.STATE_CHECKED,
                 "pressed": pyatspi.STATE_PRESSED}
        states = part.getState()
        if which == "checked":
            return states.contains(kinds["checked"]) or states.contains(kinds["pressed"])
        return states.contains(kinds[which])

    def wait_state(self, names, which, wanted, what):
        """Waits until the button shows the state; its text may change."""
        def look():
            try:
                return self.state(self.button(*names), which) == wanted
            except WalkFailed:
                return False
        if not self.pump(20.0, look):
            seen = [(part.name, part.getRoleName(), [str(state) for state in part.getState().getStates()])
                    for name in names for part in self.ribbon_parts(BUTTON_ROLES, name)]
            raise WalkFailed("%s: the button %r is not %s%s; seen %r"
                             % (what, names[0], "" if wanted else "un", which, seen))

    def click_part(self, part):
        import pyatspi
        box = part.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width <= 0 or box.height <= 0:
            raise WalkFailed("%r has no place on the screen" % part.name)
        self.click(box.x + box.width // 2, box.y + box.height // 2)

    def page(self, name):
        """Shows the ribbon page: a click on its tab."""
        tabs = self.parts_showing(("page tab",), name)
        if not tabs:
            shown = sorted({part.name for part in self.ribbon_parts(("page tab",))})
            raise WalkFailed("no ribbon page %r; the pages: %r" % (name, shown))
        self.click_part(tabs[0])
        self.pump(0.5)

    def press(self, *names):
        part = self.button(*names)
        if not self.state(part, "enabled"):
            raise WalkFailed("the button %r is disabled" % part.name)
        self.click_part(part)
        self.pump(0.3)

    def wait_changed(self, before, what, area):
        """Waits until the map area on the screen differs from before."""
        def crop(picture):
            width, _, rgb = picture
            left, top, right, bottom = area
            return b"".join(rgb[3 * (y * width + left):3 * (y * width + right)] for y in range(top, bottom, 2))
        reference = crop(before)
        if not self.pump(20.0, lambda: crop(self.screen_now()) != reference):
            raise WalkFailed("%s: the map did not change on the screen" % what)

    def undo(self, window):
        self.focus(window)
        self.key("ctrl+z")
        self.pump(0.3)

    def toggled_and_undone(self, window, area, page, names, what, map_changes=True):
        """Presses a checkable command: the map changes and the button is
        checked; one Ctrl+Z: the map as before and the button unchecked."""
        self.page(page)
        self.wait_state(names, "checked", False, what + " before")
        before = self.screen_now()
        self.press(*names)
        self.wait_state(names, "checked", True, what)
        if map_changes:
            self.wait_changed(before, what, area)
        self.screenshot(what.replace(" ", "-"))
        self.undo(window)
        self.page(page)
        self.wait_state(names, "checked", False, what + " undone")
        self.screenshot(what.replace(" ", "-") + "-undone")

    # The walk.

    def run(self):
        import pyatspi
        view, window = self.open_map(5)
        area = self.canvas_area(window)
        self.screenshot("opened")

        # The map view has the focus: its commands are open without a click.
        self.page("Home")
        self.wait_state(("Text Idea",), "enabled", True, "the file just opened")
        self.screenshot("home-open")

        # Select all, on the Home page that carries its key: every idea and
        # link selected; the lock command opens.
        self.key("ctrl+a")
        all_selected = lambda: all(view.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)
                                   for i in range(view.childCount))
        if not self.pump(20.0, all_selected):
            raise WalkFailed("Ctrl+A left ideas or links unselected")
        self.page("Idea")
        self.wait_state(("Lock",), "enabled", True, "everything selected")
        self.screenshot("all-selected")

        # Lock: the command now offers to unlock; Ctrl+Z takes the locks
        # away and the command offers to lock again.
        self.press("Lock")
        self.wait_state(("Unlock",), "enabled", True, "locked")
        self.screenshot("locked")
        self.undo(window)
        self.page("Idea")
        self.wait_state(("Lock",), "enabled", True, "lock undone")
        self.screenshot("lock-undone")

        # Link styles on the selected links.
        self.toggled_and_undone(window, area, "Link", ("Link Line Dash",), "dashed links")
        self.toggled_and_undone(window, area, "Link", ("Link Arrow Style Filled Upward",), "filled arrows")

        # Map settings: the grid and the section numbers.
        self.toggled_and_undone(window, area, "Map", ("Grid Always Visible",), "grid always visible")
        self.toggled_and_undone(window, area, "Map", ("Section Number",), "section numbers")

        # A settings dialog: it opens over the window with the map's value,
        # its switch changes the map at once (the line round the central
        # idea goes), Escape closes it and one Ctrl+Z brings the line back.
        self.page("Idea")
        self.press("Central IdeaOptions")
        dialog = poll_window(self, window)
        self.screenshot("central-idea-settings")
        self.focus(dialog)
        before = self.screen_now()
        self.key("space")
        self.wait_changed(before, "the central idea's line switched off", area)
        self.screenshot("central-line-off")
        self.key("Escape")
        self.pump(10.0, lambda: dialog not in self.visible_windows("."))
        if dialog in self.visible_windows("."):
            raise WalkFailed("the central idea settings did not close")
        before = self.screen_now()
        self.undo(window)
        self.wait_changed(before, "the central idea's line back", area)
        self.screenshot("central-line-undone")

        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with %s" % code)


def poll_window(walk, window):
    """The program's new window besides the document window."""
    deadline = time.monotonic() + 20.0
    while time.monotonic() < deadline:
        for other in walk.visible_windows("."):
            geometry = walk.geometry(other)
            if other != window and geometry and geometry[2] >= 100 and geometry[3] >= 20:
                return other
        walk.pump(0.2)
    raise WalkFailed("no dialog opened")


if __name__ == "__main__":
    sys.exit(main(CommandWalk, __doc__, __file__, map_help="the map of three ideas to walk on", accessible=True))
