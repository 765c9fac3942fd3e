#!/usr/bin/env python3
"""The ribbon's map commands on a map of thirty ideas, walked from outside.

Starts a D-Bus session, an X server (Xvfb) and the program on a map of a
central idea with five branches and their sub-ideas (thirty ideas), and, with
xdotool's mouse and keys on the ribbon and the map, reading the map and the
ribbon through AT-SPI as a screen reader does:
- Home: a text idea from the new-idea button and a table idea from its menu;
- Map: "Always Visible" shows the grid, a wheel step on the distance box widens
  it, and after its Ctrl+Z the box shows the distance of the map again;
- Layout: the Branch View menu collapses a branch, expands it, and keeps one
  branch open while its siblings fold; a layout chosen from the layout
  buttons moves the ideas;
each changes the map, and one Ctrl+Z takes each back; then the Central Idea
dialog's switch takes the line round the central idea away and brings it
back (a program setting, read on the screen where the ring stands). A PNG
of the screen is kept after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import math
import os
import re
import sys

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walk_mapcommands import CommandWalk, poll_window, same_name  # noqa: E402
from walkkit import WalkFailed, main  # noqa: E402

MENU_ROLES = ("menu item", "check menu item", "radio menu item")
TITLED_IDEA = re.compile(r"^(.+) idea with title (.+)$")
UNNAMED_IDEA = re.compile(r"^Unnamed (.+) idea$")
BRANCHES = 5
SUB_IDEAS = (4, 5, 5, 5, 5)


def thirty_idea_map():
    """A native map: a central idea, five branches around it and 24 ideas
    below them, each linked from its parent."""
    def uuid(number):
        return "00000000-0000-4000-8000-%012x" % number

    ideas = []  # (id, title, x, y, central)
    links = []  # (id, from, to)
    ideas.append((uuid(1000), "Centre", 0, 0, True))
    next_idea, next_link = 1001, 1000000
    for branch in range(BRANCHES):
        angle = 2 * math.pi * branch / BRANCHES - math.pi / 2
        branch_id = uuid(next_idea)
        next_idea += 1
        ideas.append((branch_id, "Branch %d" % (branch + 1), int(260 * math.cos(angle)), int(200 * math.sin(angle)),
                      False))
        links.append((uuid(next_link), uuid(1000), branch_id))
        next_link += 1
        count = SUB_IDEAS[branch]
        for sub in range(count):
            spread = angle + (sub - (count - 1) / 2) * 0.22
            sub_id = uuid(next_idea)
            next_idea += 1
            ideas.append((sub_id, "Idea %d.%d" % (branch + 1, sub + 1), int(560 * math.cos(spread)),
                          int(400 * math.sin(spread)), False))
            links.append((uuid(next_link), branch_id, sub_id))
            next_link += 1
    neighbours = {idea[0]: [] for idea in ideas}
    for link_id, start, end in links:
        neighbours[start].append(link_id)
        neighbours[end].append(link_id)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<Orbel version="1.19" contentver="1.0.0" author="" title="Thirty" notes="" tags="" accessible="false" '
             'categories="" priority="0" language="" autosave="true" locked="false">',
             '<Node id="%s" title="root">' % uuid(1),
             # Two layers, as the program's own files have; the second a
             # copy of the first.
             '<Node id="%s" title="document" layernames="Map;Second" layertype="normal;normal">' % uuid(2),
             '<Canvas id="%s" title="canvas"/>' % uuid(3)]
    def both(value):
        return "%s;%s" % (value, value)

    for idea_id, title, x, y, central in ideas:
        lines.append('<Text id="%s" title="%s" linecolor="#000000" neighboursv="%s" iscentralv="%s" xyzv="%s" '
                     'matrix="id"></Text>' % (idea_id, title, both(",".join(neighbours[idea_id])),
                                              both("true" if central else "false"), both("%d,%d,0" % (x, y))))
    for link_id, start, end in links:
        lines.append('<Link id="%s" title="" neighboursv="%s" points=""/>' % (link_id, both(start + "," + end)))
    lines += ['</Node>', '<Node id="%s" title="resources"/>' % uuid(4), '</Node>', '</Orbel>', '']
    return "\n".join(lines)


class ThirtyIdeaWalk(CommandWalk):
    """The walk of the new-idea, grid, branch and layout commands."""

    # The map as AT-SPI reads it.

    def ideas(self, view):
        """The ideas on the map: (kind, title or None, visible, centre on the
        screen) each."""
        import pyatspi
        shown = []
        for child in self.children(view):
            try:
                name = child.name
                titled = TITLED_IDEA.match(name)
                unnamed = UNNAMED_IDEA.match(name)
                if not titled and not unnamed:
                    continue
                box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                visible = child.getState().contains(pyatspi.STATE_VISIBLE)
            except Exception:  # an item that went meanwhile
                continue
            kind, title = (titled.group(1), titled.group(2)) if titled else (unnamed.group(1), None)
            shown.append((kind, title, visible, (box.x + box.width // 2, box.y + box.height // 2)))
        return shown

    def visible_ideas(self, view):
        return {title for _, title, visible, _ in self.ideas(view) if visible and title}

    def places(self, view):
        """Where the titled ideas stand from the central idea (the view may
        scroll while the map changes)."""
        found = {title: centre for _, title, _, centre in self.ideas(view) if title}
        origin = found.get("Centre", (0, 0))
        return {title: (x - origin[0], y - origin[1]) for title, (x, y) in found.items()}

    def kinds(self, view):
        counts = {}
        for kind, _, _, _ in self.ideas(view):
            counts[kind] = counts.get(kind, 0) + 1
        return counts

    def fill_point(self, child):
        """A point on the idea's fill above its title, read on the screen
        down the middle of its box: a click on the title opens the title
        editor, a click on the fill selects the idea."""
        import pyatspi
        box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        width, _, rgb = self.screen_now()
        x = box.x + box.width // 2

        def clear(y):
            i = 3 * (y * width + x)
            return max(rgb[i], rgb[i + 1], rgb[i + 2]) - min(rgb[i], rgb[i + 1], rgb[i + 2]) > 40

        for y in range(box.y, box.y + box.height // 2):
            if all(clear(y + k) for k in range(4)):
                return x, y + 2
        raise WalkFailed("no fill shows above the title of %r" % child.name)

    def select_idea(self, view, title):
        """Selects the idea alone, as a user does: a click on the empty map,
        then one on the idea's fill; done when it reads selected, with no
        title editor open."""
        import pyatspi
        for child in self.children(view):
            match = TITLED_IDEA.match(child.name)
            if match and match.group(2) == title:
                self.click_empty(view, self.area)
                self.click(*self.fill_point(child))
                self.wait_for("the idea %r is not selected after a click on it" % title,
                              lambda: child.getState().contains(pyatspi.STATE_SELECTED))
                if child.childCount:
                    raise WalkFailed("the click that selected %r opened its title editor" % title)
                return
        raise WalkFailed("no idea %r on the map" % title)

    # Menus.

    def menu_entry(self, name, seconds=3.0):
        """The entry of the menu just opened: a split button's menu is the
        button's child in the tree; a menu that pops up alone is no child
        of any window there, so Down highlights its first open entry, and
        the entry's focus event leads to the menu, as it leads a screen
        reader."""
        import pyatspi
        found = [None]

        def look():
            parts = self.ribbon_parts(MENU_ROLES, name)
            found[0] = parts[0] if parts else None
            return found[0] is not None

        if self.pump(min(seconds, 1.0), look):
            return found[0]
        heard = []
        listen = heard.append
        pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused")

        def highlighted():
            for event in heard:
                try:
                    if event.source.getRoleName() not in MENU_ROLES:
                        continue
                    menu = event.source.parent
                    for index in range(menu.childCount):
                        entry = menu.getChildAtIndex(index)
                        if entry is not None and same_name(entry.name, name):
                            found[0] = entry
                            return True
                except Exception:  # an entry of a menu that closed
                    continue
            return False

        try:
            self.key("Down")
            self.pump(seconds, highlighted)
        finally:
            pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused")
        return found[0]

    def choose(self, names, entry, split):
        """Opens the button's menu and clicks the entry: a split button of a
        ribbon section opens it on its arrow part, across the bottom of the
        button below the label; a menu button on a click anywhere."""
        import pyatspi
        part = self.button(*names)
        if not self.state(part, "enabled"):
            raise WalkFailed("the button %r is disabled" % part.name)
        box = part.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        places = [(box.x + box.width // 2, box.y + box.height // 2)]
        if split:
            places = [(box.x + box.width // 2, box.y + box.height - 5)]
        item = None
        for x, y in places:
            self.click(x, y)
            item = self.menu_entry(entry)
            if item is not None:
                break
            self.key("Escape")
        if item is None:
            shown = sorted({each.name for each in self.ribbon_parts(MENU_ROLES)})
            raise WalkFailed("the menu of %r shows no %r; it shows %r" % (names[0], entry, shown))
        self.screenshot("menu-" + entry.replace(" ", "-").lower())
        if not item.getState().contains(pyatspi.STATE_ENABLED):
            raise WalkFailed("the menu entry %r is disabled" % entry)
        self.click_part(item)
        self.pump(0.3)

    # The steps.

    def undo_until(self, window, what, predicate):
        self.undo(window)
        self.wait_for("%s: one Ctrl+Z did not take it back" % what, predicate)
        self.screenshot(what.replace(" ", "-") + "-undone")

    def new_ideas(self, window, view):
        self.page("Home")
        self.screenshot("home-page")
        self.select_idea(view, "Branch 2")
        before = self.kinds(view)
        count = sum(before.values())

        def added(kind):
            def check():
                now = self.kinds(view)
                return sum(now.values()) == count + 1 and now.get(kind, 0) == before.get(kind, 0) + 1
            return check

        self.press("Text idea")
        self.wait_for("the new-idea button added no text idea; the kinds: %r" % self.kinds(view), added("Text"))
        self.screenshot("new-text-idea")
        self.undo_until(window, "new text idea", lambda: self.kinds(view) == before)

        self.select_idea(view, "Branch 2")
        self.choose(("Text idea",), "Table", split=True)
        self.wait_for("the new-idea menu added no table idea; the kinds: %r" % self.kinds(view), added("Table"))
        self.screenshot("new-table-idea")
        self.undo_until(window, "new table idea", lambda: self.kinds(view) == before)

    def grid(self, window, area):
        self.page("Map")
        self.screenshot("map-page")
        names = ("Grid Always Visible",)
        self.wait_state(names, "checked", False, "the grid before")
        plain = self.screen_now()
        self.press(*names)
        self.wait_state(names, "checked", True, "the grid always visible")
        self.wait_changed(plain, "the grid always visible", area)
        self.screenshot("grid-always-visible")

        # The distance box one step up (10), the grid widens.
        distance = "Grid Line Distance"
        start = self.spin_value(distance)
        box = self.spin_box(distance).queryComponent()
        import pyatspi
        extents = box.getExtents(pyatspi.DESKTOP_COORDS)
        shown = self.screen_now()
        self.step_up(extents)
        self.wait_for("the distance box's step up: the box shows %d, not %d" % (self.spin_value(distance), start + 10),
                      lambda: self.spin_value(distance) == start + 10)
        self.wait_changed(shown, "the grid distance widened", area)
        self.screenshot("grid-distance")
        self.undo(window)
        self.page("Map")
        self.wait_for("after Ctrl+Z of the grid distance the box shows %d, not %d"
                      % (self.spin_value(distance), start), lambda: self.spin_value(distance) == start)
        self.screenshot("grid-distance-undone")
        # The next step starts from the map's distance again.
        self.step_up(extents)
        self.wait_for("the distance box's step up after the undo: the box shows %d, not %d"
                      % (self.spin_value(distance), start + 10), lambda: self.spin_value(distance) == start + 10)
        self.undo(window)
        self.page("Map")
        self.wait_for("the second distance step undone", lambda: self.spin_value(distance) == start)

        self.undo(window)
        self.page("Map")
        self.wait_state(names, "checked", False, "the grid always visible undone")
        self.screenshot("grid-always-visible-undone")

    def branches(self, window, view):
        self.select_idea(view, "Branch 3")
        self.page("Layout")
        self.screenshot("layout-page")
        everything = self.visible_ideas(view)
        if len(everything) != 30:
            raise WalkFailed("%d ideas show before the branch commands, not 30" % len(everything))
        below = {"Idea 3.%d" % (sub + 1) for sub in range(SUB_IDEAS[2])}
        branch_view = ("Expand Subtree", "Branch View")

        self.choose(branch_view, "Collapse Branch", split=False)
        self.wait_for("Collapse Branch left %r showing" % sorted(below & self.visible_ideas(view)),
                      lambda: self.visible_ideas(view) == everything - below)
        self.screenshot("collapse-branch")
        self.undo_until(window, "collapse branch", lambda: self.visible_ideas(view) == everything)

        # Expanding needs a folded branch: folded first, then expanded.
        self.page("Layout")
        self.choose(branch_view, "Collapse Branch", split=False)
        self.wait_for("Collapse Branch once more", lambda: self.visible_ideas(view) == everything - below)
        self.page("Layout")
        self.choose(branch_view, "Expand Branch", split=False)
        self.wait_for("Expand Branch left %r hidden" % sorted(everything - self.visible_ideas(view)),
                      lambda: self.visible_ideas(view) == everything)
        self.screenshot("expand-branch")
        self.undo_until(window, "expand branch", lambda: self.visible_ideas(view) == everything - below)
        self.undo(window)
        self.wait_for("the second collapse undone", lambda: self.visible_ideas(view) == everything)

        # This branch only: the branch and the path to it stay, the ideas of
        # the other branches fold away.
        self.page("Layout")
        self.choose(branch_view, "Expand this Branch only", split=False)
        kept = below | {"Centre", "Branch 3"}
        others = {title for title in everything if title.startswith("Idea ") and title not in below}

        def this_branch_only():
            shown = self.visible_ideas(view)
            return kept <= shown and not (others & shown)
        self.wait_for("Expand this Branch only shows %r" % sorted(self.visible_ideas(view)), this_branch_only)
        self.screenshot("this-branch-only")
        self.undo_until(window, "this branch only", lambda: self.visible_ideas(view) == everything)

    def layout(self, window, view):
        """A layout chosen on the Layout page moves the ideas below the
        selected central idea; Ctrl+Z puts them back where they were."""
        self.select_idea(view, "Centre")
        self.page("Layout")
        places = self.places(view)

        def moved():
            now = self.places(view)
            return sum(1 for title, centre in now.items() if places.get(title) != centre) >= 10

        def back():
            now = self.places(view)
            return all(t in now and abs(now[t][0] - places[t][0]) <= 2 and abs(now[t][1] - places[t][1]) <= 2
                       for t in places)

        # The layout buttons may open a menu of their own: the layout is
        # then chosen from it.
        names = ("Top Down Layout", "Top Down")
        if self.has_menu(self.button(*names)):
            self.choose(names, "Top Down", split=True)
        else:
            self.press(*names)
        self.wait_for("the top-down layout moved no ideas", moved)
        # The ideas move in an animation: wait until they stand still.
        self.settle(view)
        self.screenshot("top-down-layout")
        self.undo(window)
        self.wait_for("Ctrl+Z of the layout left ideas moved", back)
        self.screenshot("top-down-layout-undone")

    @staticmethod
    def has_menu(part):
        try:
            action = part.queryAction()
            return any(action.getName(i).lower() == "showmenu" for i in range(action.nActions))
        except NotImplementedError:
            return False

    def settle(self, view):
        last = [None, 0]

        def still():
            now = sorted(self.places(view).items())
            if now == last[0]:
                last[1] += 1
            else:
                last[0], last[1] = now, 0
            return last[1] >= 5
        self.pump(10.0, still)


    # The line round the central idea: a program setting, read on the
    # screen where the ring stands (the settings dialog may lie over the
    # map, so no change of the whole map area proves anything).

    def central_ring(self, view, title):
        """The centre of the central idea on the screen and the radius of
        the line round it, found on the screen between the idea's edge and
        twice its size (the idea's box on the screen may hold more than its
        shape)."""
        import pyatspi
        for child in self.children(view):
            match = TITLED_IDEA.match(child.name)
            if match and match.group(2) == title:
                box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                centre = (box.x + box.width / 2.0, box.y + box.height / 2.0)
                found = [(0, 0.0)]

                def ring():
                    picture = self.screen_now()
                    found[0] = max((self.ring_marks(picture, centre, 0.5 * step), 0.5 * step)
                                   for step in range(min(box.width, box.height), 2 * max(box.width, box.height)))
                    return found[0][0] >= 50
                if not self.pump(20.0, ring):
                    raise WalkFailed("no line round %r: at best %d of 72 rays from its centre %r meet one "
                                     "(radius %.1f)" % (title, found[0][0], centre, found[0][1]))
                return centre, found[0][1]
        raise WalkFailed("no idea %r on the map" % title)

    @staticmethod
    def ring_marks(picture, centre, radius):
        """Of 72 rays from the idea's centre, how many meet a dark pixel
        within two pixels of the radius (links and the idea's corners meet
        a few)."""
        width, height, rgb = picture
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
            marks[0] = self.ring_marks(self.screen_now(), centre, radius)
            return marks[0] >= 50 if shown else marks[0] <= 20
        if not self.pump(20.0, look):
            raise WalkFailed("%s: %d of 72 rays meet the line, the ring %s"
                             % (what, marks[0], "does not show" if shown else "still shows"))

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

    def central_line(self, window, view, area):
        """The Central Idea dialog's "Surround central idea with line" takes
        the ring away at once and brings it back; no Ctrl+Z is involved."""
        self.click_empty(view, area)
        centre, radius = self.central_ring(view, "Centre")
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

    def run(self):
        view, window = self.open_map(59, "thirty.vlod", thirty_idea_map())
        # As wide as the screen, as a user maximises it: the ribbon then
        # shows every layout button instead of folding its sections.
        self.tool("windowsize", "--sync", window, "1270", "790")
        area = self.area = self.canvas_area(window)
        self.screenshot("opened")

        self.new_ideas(window, view)
        self.grid(window, area)
        self.branches(window, view)
        self.layout(window, view)
        self.central_line(window, view, area)

        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with %s" % code)


if __name__ == "__main__":
    sys.exit(main(ThirtyIdeaWalk, __doc__, __file__, accessible=True))
