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
idea settings dialog opens over the window, its switch takes the line round
the central idea away and brings it back, read on the screen.
A PNG of the screen is kept after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import argparse
import math
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from access_outside import IN_SESSION, AccessWalk, restart  # noqa: E402
from walk_outside import SKIP, WalkFailed  # noqa: E402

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
        tabs = self.ribbon_parts(("page tab",), name)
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

    def screen_now(self):
        from walk_outside import read_xwd
        return read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))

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

    # The line round the central idea.

    def click_empty(self, view, area):
        """A click on the map where no idea or link stands: nothing selected,
        so that no selected idea's animation changes the screen."""
        import pyatspi
        boxes = []
        for index in range(view.childCount):
            box = view.getChildAtIndex(index).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            boxes.append((box.x - 30, box.y - 30, box.x + box.width + 30, box.y + box.height + 30))
        left, top, right, bottom = area
        for fy in (0.9, 0.1, 0.5):
            for fx in (0.05, 0.95, 0.5):
                x, y = int(left + (right - left) * fx), int(top + (bottom - top) * fy)
                if not any(l <= x <= r and t <= y <= b for l, t, r, b in boxes):
                    self.click(x, y)
                    unselected = lambda: not any(view.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)
                                                 for i in range(view.childCount))
                    if not self.pump(10.0, unselected):
                        raise WalkFailed("a click on the empty map left items selected")
                    return
        raise WalkFailed("no empty place on the map")

    def central_ring(self, view):
        """The centre of the central idea on the screen and its ring's
        radius: half the idea's diagonal."""
        import pyatspi
        for index in range(view.childCount):
            child = view.getChildAtIndex(index)
            if child.name.endswith("with title \u65e5\u672c"):
                box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return (box.x + box.width / 2.0, box.y + box.height / 2.0), 0.5 * math.hypot(box.width, box.height)
        raise WalkFailed("no central idea on the map")

    def ring_marks(self, centre, radius):
        """Of 72 rays from the idea's centre, how many meet a dark pixel
        within two pixels of the ring's radius (links cross a few)."""
        width, height, rgb = self.screen_now()
        hits = 0
        for step in range(72):
            angle = step * math.pi / 36
            for distance in (radius - 2, radius - 1, radius, radius + 1, radius + 2):
                x = int(round(centre[0] + distance * math.cos(angle)))
                y = int(round(centre[1] + distance * math.sin(angle)))
                if 0 <= x < width and 0 <= y < height:
                    i = 3 * (y * width + x)
                    if max(rgb[i], rgb[i + 1], rgb[i + 2]) < 170:
                        hits += 1
                        break
        return hits

    def wait_for_ring(self, centre, radius, shown, what):
        marks = [0]

        def look():
            marks[0] = self.ring_marks(centre, radius)
            return marks[0] >= 50 if shown else marks[0] <= 20
        if not self.pump(20.0, look):
            raise WalkFailed("%s: %d of 72 rays meet the line, the ring %s" % (what, marks[0],
                             "does not show" if shown else "still shows"))

    def keep_clear(self, dialog, centre, radius):
        """Moves the dialog off the ring when it lies over it."""
        geometry = self.geometry(dialog)
        if not geometry:
            return
        x, y, width, height = geometry
        reach = radius + 4
        if x < centre[0] + reach and centre[0] - reach < x + width and y < centre[1] + reach \
                and centre[1] - reach < y + height:
            self.tool("windowmove", "--sync", dialog, "0", "0", check=False)
            self.pump(0.5)

    # The walk.

    def run(self):
        import pyatspi
        self.start_server()
        home_map = os.path.join(self.root, "files", "three-ideas.vlod")
        shutil.copyfile(self.source, home_map)
        self.start_program(home_map)
        view = self.view()
        self.pump(30.0, lambda: view.childCount == 5)
        window = self.wait_for_window("three-ideas.vlod")
        # A window manager gives the new window the keyboard; there is none.
        self.focus(window)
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

        # A settings dialog: it opens over the window with the program's
        # value, and its switch takes the line round the central idea away
        # at once and brings it back. The line is a program setting, not a
        # change of the map: no Ctrl+Z is involved. The ring is read on the
        # screen where it stands, not from any change of the map area (the
        # dialog itself may lie over it).
        self.click_empty(view, area)
        centre, radius = self.central_ring(view)
        self.wait_for_ring(centre, radius, True, "the central idea's line before the dialog")
        self.page("Idea")
        self.press("Central IdeaOptions")
        dialog = poll_window(self, window)
        self.keep_clear(dialog, centre, radius)
        self.screenshot("central-idea-settings")
        self.focus(dialog)
        self.key("space")
        self.wait_for_ring(centre, radius, False, "the central idea's line switched off")
        self.screenshot("central-line-off")
        self.key("space")
        self.wait_for_ring(centre, radius, True, "the central idea's line switched on again")
        self.screenshot("central-line-on")
        self.key("Escape")
        self.pump(10.0, lambda: dialog not in self.visible_windows("."))
        if dialog in self.visible_windows("."):
            raise WalkFailed("the central idea settings did not close")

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the orbel executable")
    parser.add_argument("--map", required=True, help="the map of three ideas to walk on")
    parser.add_argument("--artefacts", default=".", help="where the screenshots go")
    parser.add_argument("--display", help="an X display to use instead of starting Xvfb")
    arguments = parser.parse_args()
    needed = ["xdotool", "dbus-run-session"] + ([] if arguments.display else ["Xvfb"])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIP
    if os.environ.get(IN_SESSION) != "1":
        return restart(sys.argv[1:], __file__)
    walk = CommandWalk(arguments)
    try:
        walk.run()
    except (WalkFailed, OSError) as error:
        walk.screenshot("failed")
        print("FAILED: %s" % error, file=sys.stderr)
        return 1
    finally:
        walk.cleanup()
    print("walk passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
