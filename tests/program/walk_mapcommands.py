#!/usr/bin/env python3
"""The map commands of the ribbon walked from outside, as a user takes them.

Starts a D-Bus session, an X server (Xvfb) and the program on a map of three
ideas and two links, presses the ribbon's buttons with xdotool's mouse where
they show on the screen, and reads the buttons' states (enabled, checked,
their text) as a screen reader does, through AT-SPI: the Home page's map
commands are open as soon as the file shows, without a click on the map;
select all opens the lock command; lock, dashed links, filled arrows, the
grid, section numbers and the title places each change the map, the ribbon
shows the new state, and one Ctrl+Z takes each back, the ribbon following;
a red from the colour dialog fills the ideas; the modified age shows, its
amount steps, and one Ctrl+Z takes the display back; the settings dialogs
of the locked items, the link style, the link widths and the central idea
open over the window, change the map or its setting at once and close; one
Ctrl+Z takes each change of the map back (the central idea's line is a
program option: its switch brings it back).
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
from walkkit import WalkFailed, main, write_png  # noqa: E402

BUTTON_ROLES = ("push button", "toggle button", "check box", "radio button")
# The mini map's corner at the map's lower left (width, height), left out
# where the map is compared with an earlier picture.
MINI_MAP = (215, 125)


def same_name(shown, wanted):
    """Names compared as a user reads them: without the key marks and line
    breaks of the ribbon's texts, in any case."""
    def plain(text):
        return " ".join(text.replace("&", "").split()).casefold()
    return plain(shown) == plain(wanted)


class CommandWalk(AccessWalk):
    """The ribbon read through AT-SPI, pressed with the mouse."""

    def ribbon_parts(self, roles, name=None, names=None):
        """The showing accessible objects of the roles (named so, when a name
        or names are given) in the program's windows, found by a walk of its
        tree."""
        import pyatspi
        app = self.application()
        found = []
        if app is None:
            return found
        if name is not None:
            names = (name,)
        pending = [(app, 0)]
        while pending:
            node, depth = pending.pop()
            try:
                role = node.getRoleName()
                states = node.getState()
            except Exception:
                continue
            # The map's ideas and links are no commands.
            if role == "document frame" or depth > 40:
                continue
            # Nothing below a part that does not show shows either (a hidden
            # widget's children are hidden): the ribbon's other pages and
            # the closed panels are not walked, each part of them a few
            # questions over D-Bus to the program.
            if depth > 0 and not states.contains(pyatspi.STATE_SHOWING):
                continue
            if role in roles and (names is None or any(same_name(node.name, one) for one in names)):
                found.append(node)
            try:
                count = node.childCount
            except Exception:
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
            # One walk for every name; the first name that shows wins.
            parts = self.ribbon_parts(BUTTON_ROLES, names=names)
            for name in names:
                for part in parts:
                    if same_name(part.name, name):
                        found[0] = part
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

    def children(self, view):
        found = []
        for index in range(view.childCount):
            child = view.getChildAtIndex(index)
            if child is not None:
                found.append(child)
        return found

    def wait_for(self, what, predicate, seconds=20.0):
        if not self.pump(seconds, predicate):
            raise WalkFailed(what)

    def spin_box(self, name):
        parts = self.parts_showing(("spin button",), name)
        if not parts:
            shown = sorted({part.name for part in self.ribbon_parts(("spin button",))})
            raise WalkFailed("no spin box %r shows; the spin boxes: %r" % (name, shown))
        return parts[0]

    def spin_value(self, name):
        return int(round(self.spin_box(name).queryValue().currentValue))

    def step_up(self, extents):
        """One step up of a spin box: a turn of the mouse wheel over it (a
        click on its arrow repeats when a busy program takes the release
        late)."""
        self.move(extents.x + extents.width // 2, extents.y + extents.height // 2)
        self.tool("click", "4")

    def click_empty(self, view, area):
        """A click on the map where no idea or link stands: nothing stays
        selected, so that no selected idea's animation changes the screen."""
        import pyatspi
        boxes = []
        for child in self.children(view):
            box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            boxes.append((box.x - 30, box.y - 30, box.x + box.width + 30, box.y + box.height + 30))
        left, top, right, bottom = area
        # The mini map stands in the lower left corner: tried last.
        for fy in (0.1, 0.5, 0.9):
            for fx in (0.95, 0.05, 0.5):
                x, y = int(left + (right - left) * fx), int(top + (bottom - top) * fy)
                if not any(l <= x <= r and t <= y <= b for l, t, r, b in boxes):
                    self.click(x, y)
                    self.wait_for("a click on the empty map left items selected",
                                  lambda: not any(child.getState().contains(pyatspi.STATE_SELECTED)
                                                  for child in self.children(view)))
                    self.wait_still(area, "after a click on the empty map")
                    return
        raise WalkFailed("no empty place on the map")

    def popup_count(self):
        return len(self.tool("search", "--onlyvisible", "--classname", "orbel", check=False).split())

    def menu_choose(self, window, button, downs, what, opens_dialog=False):
        """Opens the menu of a ribbon button (a folded section shows its
        commands so) and takes its entry the number of Down keys away; an
        entry that opens a dialog is done when the dialog shows (the
        caller waits for it)."""
        before = self.popup_count()
        self.press(button)
        if not self.pump(10.0, lambda: self.popup_count() > before):
            raise WalkFailed("the %s did not open" % what)
        self.screenshot(what.replace(" ", "-"))
        for _ in range(downs):
            self.key("Down")
        self.key("Return")
        if not opens_dialog and not self.pump(10.0, lambda: self.popup_count() <= before):
            raise WalkFailed("the %s did not close" % what)

    def select_all(self, view):
        """Ctrl+A, on the Home page that carries its key."""
        import pyatspi
        self.page("Home")
        self.key("ctrl+a")
        if not self.pump(20.0, lambda: all(child.getState().contains(pyatspi.STATE_SELECTED)
                                           for child in self.children(view))):
            raise WalkFailed("Ctrl+A left ideas or links unselected")

    def title_place(self, window, view, area, downs, what):
        """A title place for every idea from the folded Title Position
        section: the titles move; one Ctrl+Z puts them back. The map is
        compared with nothing selected, so that no selected idea pulses."""
        self.click_empty(view, area)
        self.park_mouse()
        before = self.screen_now()
        self.select_all(view)
        self.page("Idea")
        self.menu_choose(window, "Title Position Center", downs, what + " menu")
        self.click_empty(view, area)
        self.wait_changed(before, what, area)
        self.screenshot(what.replace(" ", "-"))
        self.undo(window)
        self.wait_same(before, what + " undone", area)
        self.screenshot(what.replace(" ", "-") + "-undone")
        self.select_all(view)

    def red_pixels(self, area):
        """How many strongly red pixels the map area shows (every fourth
        pixel of every other row)."""
        width, _, rgb = self.screen_now()
        left, top, right, bottom = area
        count = 0
        for y in range(top, bottom, 2):
            row = 3 * y * width
            for x in range(left, right, 4):
                i = row + 3 * x
                if rgb[i] > 150 and rgb[i + 1] < 90 and rgb[i + 2] < 90:
                    count += 1
        return count

    def open_dialog(self, window, page, button, what):
        """Presses the button and gives the dialog window that opens over
        the document window, once it shows."""
        self.page(page)
        self.press(button)
        dialog = poll_window(self, window)
        self.screenshot(what.replace(" ", "-"))
        return dialog

    def close_dialog(self, dialog, what):
        self.focus(dialog)
        self.key("Escape")
        if not self.pump(10.0, lambda: dialog not in self.visible_windows(".")):
            raise WalkFailed("the %s did not close" % what)

    def dialog_check(self, name):
        """Whether the showing check box of the name is checked."""
        boxes = self.parts_showing(("check box",), name)
        if not boxes:
            shown = sorted({part.name for part in self.ribbon_parts(("check box",))})
            raise WalkFailed("no check box %r shows; the check boxes: %r" % (name, shown))
        return self.state(boxes[0], "checked")

    # The steps.

    def fill_colour(self, window, view, area):
        """The fill colour of the selected ideas from the colour dialog: its
        HTML field takes a red, Return accepts it, the ideas show it; one
        Ctrl+Z takes it away."""
        import pyatspi
        if self.red_pixels(area) > 20:
            raise WalkFailed("the map shows red before the fill colour is chosen")
        self.page("Idea")
        self.menu_choose(window, "  Color", 1, "colour menu", opens_dialog=True)
        dialog = poll_window(self, window)
        self.screenshot("fill-colour-dialog")
        fields = self.parts_showing(("text",), "HTML:")
        if not fields:
            raise WalkFailed("the colour dialog shows no HTML field")
        self.click_part(fields[0])
        self.key("ctrl+a")
        self.type_text("#d01010")
        self.screenshot("fill-colour-chosen")
        self.key("Return")
        if not self.pump(10.0, lambda: dialog not in self.visible_windows(".")):
            raise WalkFailed("Return did not accept the colour dialog")
        # Nothing selected: no selected idea's pulse fades the colour.
        self.click_empty(view, area)
        self.wait_for("the chosen fill colour does not show on the map", lambda: self.red_pixels(area) > 300)
        self.screenshot("fill-colour")
        self.undo(window)
        self.wait_for("one Ctrl+Z did not take the fill colour away", lambda: self.red_pixels(area) < 20)
        self.screenshot("fill-colour-undone")
        # Everything selected again for the steps that follow.
        self.select_all(view)

    def modified_age(self, window, area):
        """The modified-age display: switched on it colours the ideas by
        their age and opens its amount box; a wheel step makes the amount 2;
        one Ctrl+Z switches the display off and closes the box."""
        names = ("Show date modified",)
        amount = "minimum date modified"
        self.page("Map")
        self.wait_state(names, "checked", False, "the modified age before")
        plain = self.screen_now()
        self.press(*names)
        self.wait_state(names, "checked", True, "the modified age shown")
        self.wait_changed(plain, "the modified age shown", area)
        self.screenshot("modified-age")
        import pyatspi
        box = self.spin_box(amount)
        if not self.state(box, "enabled"):
            raise WalkFailed("the amount box of the modified age stays disabled")
        start = self.spin_value(amount)
        self.step_up(box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        self.wait_for("the amount box's step up: it shows %d, not %d" % (self.spin_value(amount), start + 1),
                      lambda: self.spin_value(amount) == start + 1)
        self.screenshot("modified-age-amount")
        # The amount is a setting of the display, no step of its own: one
        # Ctrl+Z takes the display back.
        self.undo(window)
        self.page("Map")
        self.wait_state(names, "checked", False, "the modified age undone")
        if self.state(self.spin_box(amount), "enabled"):
            raise WalkFailed("the amount box of the modified age stays open after Ctrl+Z")
        self.screenshot("modified-age-undone")

    def locked_items_shown(self, window):
        """The Locked Items dialog's switch hides the lock marks of the
        locked ideas (the Map page's "Item Locks" follows); Escape closes
        it and one Ctrl+Z shows them again."""
        marks = ("Show Locks",)
        self.page("Map")
        self.wait_state(marks, "checked", True, "the lock marks before")
        dialog = self.open_dialog(window, "Idea", "LocksOptions", "locked items settings")
        switch = "Show lock symbol for locked items"
        if not self.dialog_check(switch):
            raise WalkFailed("the Locked Items dialog does not show the map's lock marks as shown")
        self.focus(dialog)
        self.key("space")
        if not self.pump(10.0, lambda: not self.dialog_check(switch)):
            raise WalkFailed("the Locked Items dialog's switch did not change")
        self.screenshot("lock-marks-off")
        self.close_dialog(dialog, "Locked Items settings")
        self.page("Map")
        self.wait_state(marks, "checked", False, "the lock marks hidden")
        self.undo(window)
        self.page("Map")
        self.wait_state(marks, "checked", True, "the lock marks hidden undone")
        self.screenshot("lock-marks-undone")

    def dotted_reference_links(self, window):
        """The Link Style dialog's switch: reopened, the dialog shows the
        changed setting, and after one Ctrl+Z the setting as before."""
        name = "Draw Reference Links as Dotted Line"
        dialog = self.open_dialog(window, "Link", "StyleOptions", "link style settings")
        before = self.dialog_check(name)
        self.focus(dialog)
        self.key("space")
        if not self.pump(10.0, lambda: self.dialog_check(name) != before):
            raise WalkFailed("the Link Style dialog's switch did not change")
        self.screenshot("reference-links-switched")
        self.close_dialog(dialog, "Link Style settings")
        dialog = self.open_dialog(window, "Link", "StyleOptions", "link style settings again")
        if self.dialog_check(name) == before:
            raise WalkFailed("the Link Style dialog opened again shows the old setting")
        self.close_dialog(dialog, "Link Style settings")
        self.undo(window)
        dialog = self.open_dialog(window, "Link", "StyleOptions", "link style settings undone")
        if self.dialog_check(name) != before:
            raise WalkFailed("after one Ctrl+Z the Link Style dialog shows the changed setting")
        self.close_dialog(dialog, "Link Style settings")

    @staticmethod
    def map_crop(picture, area):
        """The map area of a screen picture, every other row, but for the
        mini map's corner (it shows for a while after each change)."""
        width, _, rgb = picture
        left, top, right, bottom = area
        rows = []
        for y in range(top, bottom, 2):
            start = left + MINI_MAP[0] if y > bottom - MINI_MAP[1] else left
            rows.append(rgb[3 * (y * width + start):3 * (y * width + right)])
        return b"".join(rows)

    def wait_still(self, area, what):
        """Waits until the map stands still on the screen (a pulse that
        fades out after a deselection has ended): the same in two looks
        half a second apart."""
        last = [self.map_crop(self.screen_now(), area)]

        def still():
            self.pump(0.5)
            now = self.map_crop(self.screen_now(), area)
            same = now == last[0]
            last[0] = now
            return same
        if not self.pump(30.0, still):
            raise WalkFailed("%s: the map does not stand still" % what)

    def park_mouse(self):
        """The pointer off the window: the screen's pictures hold it."""
        self.move(1275, 795)

    def wait_same(self, before, what, area):
        """Waits until the map area on the screen is as before again (the
        pointer parked before both pictures)."""
        self.park_mouse()
        reference = self.map_crop(before, area)
        if not self.pump(20.0, lambda: self.map_crop(self.screen_now(), area) == reference):
            write_png(before, os.path.join(self.artefacts, what.replace(" ", "-") + "-expected.png"))
            raise WalkFailed("%s: the map does not show as before (%s)" % (what, self.differences(before, area)))

    def differences(self, before, area):
        """Where the screen now differs from before in the area: the count
        of differing pixels and their bounding box."""
        width, _, old = before
        _, _, new = self.screen_now()
        left, top, right, bottom = area
        found = []
        for y in range(top, bottom):
            start = left + MINI_MAP[0] if y > bottom - MINI_MAP[1] else left
            for x in range(start, right):
                i = 3 * (y * width + x)
                if old[i:i + 3] != new[i:i + 3]:
                    found.append((x, y))
        if not found:
            return "no pixel differs now"
        xs = [x for x, _ in found]
        ys = [y for _, y in found]
        return "%d pixels differ, within %d,%d to %d,%d" % (len(found), min(xs), min(ys), max(xs), max(ys))

    def link_width_factor(self, window, view, area):
        """The Link Width dialog's two factors, typed into: the links widen
        at once; Escape closes it; one Ctrl+Z per factor, and the map is as
        before (nothing selected, so that nothing pulses)."""
        self.click_empty(view, area)
        self.park_mouse()
        before = self.screen_now()
        dialog = self.open_dialog(window, "Link", "WidthOptions", "link width settings")
        names = ("Extra Factor for Links with Constant Width:", "Extra Factor for Links with Graduated Width:")
        for name in names:
            boxes = self.parts_showing(("spin button",), name)
            if not boxes:
                shown = sorted({part.name for part in self.ribbon_parts(("spin button",))})
                raise WalkFailed("the Link Width dialog shows no box %r; the boxes: %r" % (name, shown))
            self.click_part(boxes[0])
            self.key("ctrl+a")
            self.type_text("6")
            self.key("Tab")
            self.wait_for("the box %r does not read 6" % name,
                          lambda: abs(boxes[0].queryValue().currentValue - 6.0) < 1e-6)
        self.wait_changed(before, "the links widened", area)
        self.screenshot("link-width-factors")
        self.close_dialog(dialog, "Link Width settings")
        self.screenshot("link-width-factors-closed")
        self.undo(window)
        self.undo(window)
        self.wait_same(before, "two Ctrl+Z after the link width factors", area)
        self.screenshot("link-width-factors-undone")

    # The walk.

    def run(self):
        import pyatspi
        # The ideas get a stored size: an idea stored without one is drawn
        # fitted to its title until a change, and an undo of a title place
        # then draws it at the stored size (a fault of its own, not this
        # walk's subject).
        with open(self.source, encoding="utf-8") as handle:
            text = handle.read().replace('matrix="id"', 'matrix="100 0 0 100"')
        view, window = self.open_map(5, name=os.path.basename(self.source), text=text)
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
        # While locked: the Locked Items dialog hides and shows the marks.
        self.locked_items_shown(window)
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

        # Title places on the selected ideas.
        self.title_place(window, view, area, 2, "titles under")
        self.title_place(window, view, area, 3, "titles above")

        # A colour from the colour dialog, the modified age, and the Link
        # Style and Link Width dialogs.
        self.fill_colour(window, view, area)
        self.modified_age(window, area)
        self.dotted_reference_links(window)
        self.link_width_factor(window, view, area)

        # The central idea settings dialog: it opens over the window, its
        # switch takes the line round the central idea away at once and
        # brings it back (a program option, no step of the map's history),
        # and Escape closes it.
        self.page("Idea")
        self.park_mouse()
        with_line = self.screen_now()
        dialog = self.open_dialog(window, "Idea", "Central IdeaOptions", "central idea settings")
        self.focus(dialog)
        self.key("space")
        self.wait_changed(with_line, "the central idea's line switched off", area)
        self.screenshot("central-line-off")
        self.key("space")
        self.close_dialog(dialog, "central idea settings")
        self.wait_same(with_line, "the central idea's line switched on again", area)
        self.screenshot("central-line-back")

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
