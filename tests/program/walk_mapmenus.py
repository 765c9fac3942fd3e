#!/usr/bin/env python3
"""The map's right-click menus walked from outside, as a new user takes them.

Starts a D-Bus session, an X server (Xvfb) and the program on a map of thirty
ideas, and with xdotool's mouse and keys alone, reading the map, the menus
and the ribbon through AT-SPI as a screen reader does: from another page the
ribbon brings the Idea page forward for a selected idea; the empty map's
menu, "New", adds an idea of each kind it offers where the menu was opened,
and one Ctrl+Z takes each back.
A PNG of the screen is kept after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walk_mapcommands import BUTTON_ROLES  # noqa: E402
from walk_mapcommands80 import ThirtyIdeaWalk, thirty_idea_map  # noqa: E402
from walkkit import WalkFailed, main  # noqa: E402

POPUP_ROLES = ("menu item", "check menu item", "radio menu item", "menu")


def plain(text):
    """A menu text as a user reads it: without its key mark."""
    return " ".join(text.replace("&", "").split())


class MenuWalk(ThirtyIdeaWalk):
    """The map's context menus, opened with the right mouse button."""

    def find_view(self, node, depth=0):
        # A program busy starting may not answer in time: that part of its
        # tree is read again on the next look.
        try:
            return super().find_view(node, depth)
        except Exception:
            return None

    def view(self):
        # A sanitized build on a loaded machine may take minutes to start.
        for _ in range(3):
            try:
                return super().view()
            except WalkFailed:
                self.check_running()
        return super().view()

    # The map.

    def idea_count(self, view):
        return len(self.ideas(view))

    def stand_still(self, view):
        """Waits until the ideas stand still on the screen: a new selection
        scrolls the map smoothly, a layout moves them in an animation."""
        last = [None, 0]

        def still():
            now = sorted((title, centre) for _, title, _, centre in self.ideas(view))
            if now == last[0]:
                last[1] += 1
            else:
                last[0], last[1] = now, 0
            return last[1] >= 4
        self.pump(20.0, still)

    def empty_point(self, view, area):
        """A place on the map, away from every idea and link."""
        import pyatspi
        boxes = []
        for child in self.children(view):
            try:
                box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except Exception:
                continue
            boxes.append((box.x - 40, box.y - 40, box.x + box.width + 40, box.y + box.height + 40))
        left, top, right, bottom = area
        # Away from the corners, where the mini map shows.
        for fy in (0.5, 0.35, 0.65):
            for fx in (0.88, 0.12, 0.75, 0.25):
                x, y = int(left + (right - left) * fx), int(top + (bottom - top) * fy)
                if not any(l <= x <= r and t <= y <= b for l, t, r, b in boxes):
                    return x, y
        raise WalkFailed("no empty place on the map")

    def editor_open(self, view, area):
        """Whether a title editor is open on the map (its pale box)."""
        return self.title_editor_open(area)

    # Menus.

    # A context menu is a popup window, which the application's tree of
    # windows leaves out: the menus are heard as they show and read from
    # there.

    def listen_for_menus(self):
        import pyatspi
        self.menus = []

        def heard(event):
            try:
                source = event.source
                if event.type.startswith("object:state-changed:showing") and event.detail1 != 1:
                    return
                if source is not None and source.getRoleName() in POPUP_ROLES + ("menu item",):
                    if source.getRoleName() != "popup menu" and source.parent is not None \
                            and source.parent.getRoleName() == "popup menu":
                        source = source.parent
                    if source.getRoleName() == "popup menu" and source not in self.menus:
                        self.menus.append(source)
            except Exception:  # a menu that closed meanwhile
                pass
        self.menu_listener = heard
        pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing", "focus:",
                                               "object:state-changed:focused")

    def showing_menus(self):
        """The menus that show, the first opened first."""
        import pyatspi
        showing = []
        for menu in list(self.menus):
            try:
                if menu.getState().contains(pyatspi.STATE_SHOWING):
                    showing.append(menu)
                    continue
            except Exception:
                pass
            self.menus.remove(menu)
        return showing

    def menu_items(self, menu):
        items = []
        for index in range(menu.childCount):
            item = menu.getChildAtIndex(index)
            if item is not None and item.getRoleName() in POPUP_ROLES and item.name:
                items.append(item)
        return items

    def popup_entries(self):
        """The entries of the menus showing, by their plain text."""
        found = {}
        for menu in self.showing_menus():
            try:
                for item in self.menu_items(menu):
                    found.setdefault(plain(item.name), item)
            except Exception:
                continue
        return found

    def wait_entry(self, name, seconds=10.0):
        found = [None]

        def look():
            found[0] = self.popup_entries().get(name)
            return found[0] is not None
        if not self.pump(seconds, look):
            raise WalkFailed("no menu entry %r shows; the entries: %r" % (name, sorted(self.popup_entries())))
        return found[0]

    def close_menus(self):
        """Escape until no menu shows."""
        for _ in range(4):
            if not self.popup_entries():
                return
            self.key("Escape")
            self.pump(0.3)
        if self.popup_entries():
            raise WalkFailed("a menu stays open: %r" % sorted(self.popup_entries()))

    def open_menu(self, point, what, first="Delete"):
        """A right click at point; done when the menu shows the entry first
        (one more try when a busy program missed the click)."""
        for _ in range(3):
            self.move(*point)
            self.tool("click", "3")
            # The menu tells of itself once an entry takes the keyboard.
            self.pump(1.0)
            self.tool("key", "Down")
            if self.pump(8.0, lambda: first in self.popup_entries()):
                return self.popup_entries()
            self.close_menus()
        raise WalkFailed("%s: the right click at %r opened no menu with %r; menus heard: %r"
                         % (what, point, first, [(m.getRoleName(), m.name) for m in self.menus]))

    def pick(self, *path):
        """Clicks the entries of path in turn: submenus, then the command."""
        import pyatspi
        for depth, name in enumerate(path):
            part = self.wait_entry(name)
            if not part.getState().contains(pyatspi.STATE_ENABLED):
                raise WalkFailed("the menu entry %r is disabled" % name)
            if depth == len(path) - 1:
                self.screenshot("menu-" + "-".join(path).replace(" ", "-").lower())
            self.click_part(part)
            self.pump(0.3)
            if depth < len(path) - 1:
                self.enter_submenu()

    def enter_submenu(self):
        """The keyboard into the submenu a click opened, so that it tells of
        itself."""
        self.pump(0.5)
        self.tool("key", "Down")

    def submenu_entries(self, point, what, first, submenu):
        """The entries a submenu adds to the showing ones, in no order."""
        before = set(self.open_menu(point, what, first))
        self.click_part(self.wait_entry(submenu))
        self.enter_submenu()
        added = [None]

        def look():
            added[0] = set(self.popup_entries()) - before
            return bool(added[0])
        if not self.pump(10.0, look):
            raise WalkFailed("%s: the submenu %r shows no entries" % (what, submenu))
        self.pump(0.5)
        return sorted(set(self.popup_entries()) - before)

    # Ctrl+Z.

    def undone(self, window, what, predicate):
        """One Ctrl+Z takes the step back."""
        self.undo(window)
        self.wait_for("%s: one Ctrl+Z did not take it back" % what, predicate, 30.0)
        self.screenshot(what.replace(" ", "-") + "-undone")

    # The ribbon.

    # The page a ribbon shows, read from a command only that page carries
    # (the tab bar tells no screen reader which tab is current).
    PAGE_MARKS = {"Idea": "Central IdeaOptions"}

    def wait_page(self, name, what):
        mark = self.PAGE_MARKS[name]

        def shown():
            return bool(self.ribbon_parts(BUTTON_ROLES, mark))
        if not self.pump(20.0, shown):
            raise WalkFailed("%s: the ribbon does not show the %s page (no %r)" % (what, name, mark))

    # The steps.

    def new_ideas(self, window, view, area):
        """Each kind the empty map's "New" offers, added where the menu was
        opened, then taken back."""
        self.stand_still(view)
        point = self.empty_point(view, area)
        kinds = self.submenu_entries(point, "the empty map's menu", "New", "New")
        self.screenshot("menu-new")
        self.close_menus()
        if "Text Idea" not in kinds:
            raise WalkFailed("the empty map's New offers no text idea: %r" % kinds)
        for kind in kinds:
            count = self.idea_count(view)
            self.stand_still(view)
            point = self.empty_point(view, area)
            self.open_menu(point, "the empty map's menu before %s" % kind, "New")
            self.pick("New", kind)
            self.wait_for("New > %s added no idea; the ideas: %r" % (kind, self.kinds(view)),
                          lambda: self.idea_count(view) == count + 1, 30.0)
            self.screenshot("new-" + kind.replace(" ", "-").lower())
            # A new text idea opens its title editor; Escape leaves it
            # untitled. The other kinds open their own editors beside the
            # map.
            if kind == "Text Idea" and self.pump(10.0, lambda: self.editor_open(view, area)):
                self.key("Escape")
                self.wait_for("the new %s's title editor closes" % kind, lambda: not self.editor_open(view, area))
            self.close_side_windows(window)
            self.undone(window, "new " + kind, lambda: self.idea_count(view) == count)

    def side_windows(self, window):
        return [other for other in self.visible_windows(".") if other != window
                and (self.geometry(other) or (0, 0, 0, 0))[2] >= 100]

    def close_side_windows(self, window):
        """Closes the editors a new idea of some kinds opens beside the map
        (Escape, as a user closes them), so that Ctrl+Z reaches the map."""
        self.pump(1.0)
        for other in self.side_windows(window):
            self.tool("windowfocus", "--sync", other, check=False)
            self.key("Escape")
        self.pump(10.0, lambda: not self.side_windows(window))
        self.focus(window)

    def run(self):
        self.start_server()
        home_map = os.path.join(self.root, "files", "thirty.vlod")
        with open(home_map, "w", encoding="utf-8") as handle:
            handle.write(thirty_idea_map())
        self.listen_for_menus()
        self.start_program(home_map)
        view = self.view()
        self.wait_for("the map did not show 30 ideas and 29 links", lambda: view.childCount == 59, 60.0)
        window = self.wait_for_window("thirty.vlod")
        self.focus(window)
        self.area = self.canvas_area(window)
        self.screenshot("opened")

        # The Home page stays while the selection changes; from another
        # page the ribbon goes to the one for what is selected.
        self.page("Map")
        self.select_idea(view, "Branch 3")
        self.wait_page("Idea", "an idea selected")
        self.screenshot("idea-page")
        self.new_ideas(window, view, self.area)

        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with %s" % code)


if __name__ == "__main__":
    sys.exit(main(MenuWalk, __doc__, __file__, accessible=True))
