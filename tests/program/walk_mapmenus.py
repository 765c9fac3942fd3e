#!/usr/bin/env python3
"""The map's right-click menus walked from outside, as a new user takes them.

Starts a D-Bus session, an X server (Xvfb) and the program on a map of thirty
ideas, and with xdotool's mouse and keys alone, reading the map, the menus
and the ribbon through AT-SPI as a screen reader does:
- from another page the ribbon brings the Idea page forward for a selected
  idea, and the Link page for a selected link;
- an idea's menu: "Set As Central", a layout of its branch, "Collapse
  Branch", "Hide in Text View" and a marker from "Set Status", each read back
  from the map or from the menu opened again;
- a link's menu: "Insert New Idea" puts a new idea into the link;
- an open title editor's menu: the editor's entries, then the map's; its
  "Select All" and a new title typed over the selected text;
- sticky mode: an idea dropped onto another folds away under it, and leaving
  the mode unfolds and arranges that tree in one step;
- the empty map's menu: "New" adds an idea of each kind it offers where the
  menu was opened;
each taken back with one Ctrl+Z. A PNG of the screen is kept after every
step.

Exit codes: 0 passed, 1 failed, 77 skipped (a tool or pyatspi missing).
"""

import ctypes.util
import os
import shutil
import sys

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walk_mapcommands import BUTTON_ROLES  # noqa: E402
from walk_mapcommands80 import SUB_IDEAS, TITLED_IDEA, ThirtyIdeaWalk, thirty_idea_map  # noqa: E402
from walkkit import SKIP, WalkFailed, main  # noqa: E402

POPUP_ROLES = ("menu item", "check menu item", "radio menu item", "menu")


def ask_to_close(display, window):
    """Asks a window to close as a window manager's close button does: the
    WM_DELETE_WINDOW message of the window protocols (there is no window
    manager on the walk's X server)."""
    import ctypes

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise WalkFailed("the X server %s cannot be reached" % display)
    try:
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


def plain(text):
    """A menu text as a user reads it: without its key mark and without the
    shortcut some entries name after a tab."""
    return " ".join(text.split("\t")[0].replace("&", "").split())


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

    def fill_point(self, child):
        # A selected idea shows pale until the screen shows it unselected
        # again, a moment after the map says so.
        found = [None]

        def look():
            try:
                found[0] = ThirtyIdeaWalk.fill_point(self, child)
            except WalkFailed:
                return False
            return True
        if not self.pump(10.0, look):
            return ThirtyIdeaWalk.fill_point(self, child)
        return found[0]

    def idea_part(self, view, title):
        for child in self.children(view):
            try:
                match = TITLED_IDEA.match(child.name)
            except Exception:  # an item that went meanwhile
                continue
            if match and match.group(2) == title:
                return child
        raise WalkFailed("no idea %r on the map" % title)

    def centre(self, part):
        import pyatspi
        box = part.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2

    def idea_count(self, view):
        return len(self.ideas(view))

    def titles(self, view):
        return {title for _, title, _, _ in self.ideas(view) if title}

    def below(self, view, branch):
        """Where the ideas of the branch stand from the branch idea."""
        found = {title: centre for _, title, _, centre in self.ideas(view) if title}
        origin = found.get(branch, (0, 0))
        number = branch.split()[-1]
        return {title: (x - origin[0], y - origin[1]) for title, (x, y) in found.items()
                if title.startswith("Idea %s." % number)}

    def still(self, read, seconds=20.0):
        """Waits until what read() gives stays the same for a few looks: a
        new selection scrolls the map smoothly, a layout moves the ideas in
        an animation."""
        last = [None, 0]

        def same():
            now = read()
            if now == last[0]:
                last[1] += 1
            else:
                last[0], last[1] = now, 0
            return last[1] >= 5
        self.pump(seconds, same)

    def stand_still(self, view):
        self.still(lambda: sorted((title, centre) for _, title, _, centre in self.ideas(view)))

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
                if source is not None and source.getRoleName() in POPUP_ROLES:
                    if source.parent is not None and source.parent.getRoleName() == "popup menu":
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

    def popups(self):
        """The program's popup windows that show: the X windows of its class
        that no window manager would frame (override-redirect)."""
        import subprocess
        found = set()
        for window in self.tool("search", "--onlyvisible", "--classname", "orbel", check=False).splitlines():
            window = window.strip()
            if not window:
                continue
            info = subprocess.run(["xwininfo", "-id", window], env=self.environment(), capture_output=True,
                                  text=True, timeout=30).stdout
            if "Override Redirect State: yes" in info:
                found.add(window)
        return found

    def close_menus(self):
        """Escape until no menu shows."""
        for _ in range(4):
            showing = self.popups()
            if not self.popup_entries() and not showing:
                return
            self.key("Escape")

            # Escape closes the innermost menu only: a submenu's goes first,
            # its menu stays for the next Escape.
            def one_closed():
                now = self.popups()
                return not now or not showing <= now
            self.pump(5.0, one_closed)
        if self.popup_entries():
            raise WalkFailed("a menu stays open: %r" % sorted(self.popup_entries()))

    def wait_popup(self, before, seconds=10.0):
        """Waits until a popup window shows that was not there before."""
        return self.pump(seconds, lambda: self.popups() - before)

    def open_menu(self, point, what, first="Delete"):
        """A right click at point; done when the menu shows the entry first
        (one more try when a busy program missed the click)."""
        for _ in range(3):
            before = self.popups()
            self.move(*point)
            self.tool("click", "3")
            # The menu tells of itself once an entry takes the keyboard.
            if self.wait_popup(before):
                self.tool("key", "Down")
                if self.pump(10.0, lambda: first in self.popup_entries()):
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
                # The command runs once its menus have closed.
                self.wait_for("the menus stay open after %r" % name, lambda: not self.popups())
            else:
                self.enter_submenu(part)

    def enter_submenu(self, part):
        """Opens the submenu of the entry and gives it the keyboard, so that
        it tells of itself."""
        before = self.popups()
        self.click_part(part)
        if not self.wait_popup(before):
            raise WalkFailed("the submenu %r does not open" % part.name)
        self.tool("key", "Down")

    def submenu_entries(self, point, what, first, submenu):
        """The entries a submenu adds to the showing ones, in no order."""
        before = set(self.open_menu(point, what, first))
        self.enter_submenu(self.wait_entry(submenu))
        added = [None]

        def look():
            added[0] = set(self.popup_entries()) - before
            return bool(added[0])
        if not self.pump(10.0, look):
            raise WalkFailed("%s: the submenu %r shows no entries" % (what, submenu))
        # Every entry of the submenu, read once they stop coming.
        self.still(lambda: sorted(set(self.popup_entries()) - before), 5.0)
        return sorted(set(self.popup_entries()) - before)

    def menu_children(self):
        """The texts of the first showing menu's entries in their order."""
        menus = self.showing_menus()
        return [plain(item.name) for item in self.menu_items(menus[0])] if menus else []

    # Ctrl+Z.

    def undone(self, window, what, predicate):
        """One Ctrl+Z takes the step back."""
        self.undo(window)
        self.wait_for("%s: one Ctrl+Z did not take it back" % what, predicate, 30.0)
        self.screenshot(what.replace(" ", "-") + "-undone")

    # The ribbon.

    # The page a ribbon shows, read from a command only that page carries
    # (the tab bar tells no screen reader which tab is current).
    PAGE_MARKS = {"Idea": "Central IdeaOptions", "Link": "Link Line Dash"}

    def wait_page(self, name, what):
        mark = self.PAGE_MARKS[name]

        def shown():
            return bool(self.ribbon_parts(BUTTON_ROLES, mark))
        if not self.pump(20.0, shown):
            raise WalkFailed("%s: the ribbon does not show the %s page (no %r)" % (what, name, mark))

    def page_with(self, names):
        """Brings forward the ribbon page that shows the button."""
        for page in ("Home", "Map", "Idea", "Link", "Layout"):
            self.page(page)
            for name in names:
                if self.ribbon_parts(BUTTON_ROLES, name):
                    return
        raise WalkFailed("no ribbon page shows %r" % (names,))

    # The steps on an idea.

    def idea_menu(self, view, title, what, first="Delete"):
        self.select_idea(view, title)
        self.stand_still(view)
        return self.open_menu(self.centre(self.idea_part(view, title)), what, first)

    def entries_of(self, view, title):
        """The entries of the idea's menu, opened once the map stands still
        and closed again."""
        self.stand_still(view)
        entries = self.open_menu(self.centre(self.idea_part(view, title)), "the menu of %s" % title)
        self.close_menus()
        return set(entries)

    def set_as_central(self, window, view):
        title = "Branch 3"
        self.idea_menu(view, title, "the idea's menu", "Set As Central")
        self.pick("Set As Central")

        def offered():
            return "Set As Central" in self.entries_of(view, title)
        self.wait_for("the idea set as central is still offered as central", lambda: not offered())
        self.screenshot("set-as-central")
        self.undone(window, "set as central", offered)

    def layout(self, window, view):
        import pyatspi
        title = "Branch 3"
        self.select_idea(view, title)
        self.stand_still(view)
        before = self.below(view, title)
        choices = self.submenu_entries(self.centre(self.idea_part(view, title)), "the idea's menu", "Layout",
                                       "Layout")
        entries = self.popup_entries()
        unchecked = [name for name in choices if not entries[name].getState().contains(pyatspi.STATE_CHECKED)]
        # A layout that sets the sub-ideas in a row moves every one of them.
        wanted = [name for name in unchecked if "Top Down" in name or "List" in name] or unchecked
        if not wanted:
            raise WalkFailed("the Layout submenu offers no other layout: %r" % choices)
        self.close_menus()
        self.idea_menu(view, title, "the idea's menu", "Layout")
        self.pick("Layout", wanted[0])

        def moved():
            now = self.below(view, title)
            return sum(1 for t, at in now.items() if t in before and at != before[t]) >= 3

        def back():
            now = self.below(view, title)
            return all(t in now and abs(now[t][0] - before[t][0]) <= 2 and abs(now[t][1] - before[t][1]) <= 2
                       for t in before)
        self.wait_for("the layout %r moved no ideas of the branch" % wanted[0], moved, 30.0)
        self.still(lambda: sorted(self.below(view, title).items()))
        self.screenshot("layout")
        self.undo(window)
        self.wait_for("Ctrl+Z of the layout left the branch's ideas moved: %r" % self.below(view, title), back, 30.0)
        self.screenshot("layout-undone")

    def collapse(self, window, view):
        title = "Branch 3"
        everything = self.visible_ideas(view)
        under = {"Idea 3.%d" % (sub + 1) for sub in range(SUB_IDEAS[2])}
        self.idea_menu(view, title, "the idea's menu", "Collapse Branch")
        self.pick("Collapse Branch")
        self.wait_for("Collapse Branch left %r showing" % sorted(under & self.visible_ideas(view)),
                      lambda: self.visible_ideas(view) == everything - under, 30.0)
        self.screenshot("collapse-branch")
        self.undone(window, "collapse branch", lambda: self.visible_ideas(view) == everything)

    def text_view(self, window, view):
        title = "Branch 4"
        self.idea_menu(view, title, "the idea's menu", "Hide in Text View")
        self.pick("Hide in Text View")

        def offers(name):
            return lambda: name in self.entries_of(view, title)
        self.wait_for("after Hide in Text View the menu offers no Show in Text View", offers("Show in Text View"))
        self.screenshot("hidden-in-text-view")
        self.undone(window, "hide in text view", offers("Hide in Text View"))

    def status(self, window, view, area):
        import pyatspi
        title = "Branch 4"
        self.select_idea(view, title)
        self.stand_still(view)
        point = self.centre(self.idea_part(view, title))
        markers = self.submenu_entries(point, "the idea's menu", "Set Status", "Set Status")
        if not markers:
            raise WalkFailed("Set Status offers no marker")
        marker = markers[0]
        self.close_menus()
        plainly = self.screen_now()
        self.open_menu(point, "the idea's menu", "Set Status")
        self.pick("Set Status", marker)
        self.wait_changed(plainly, "the status marker %r" % marker, area)

        def checked():
            self.stand_still(view)
            self.submenu_entries(self.centre(self.idea_part(view, title)), "the idea's menu", "Set Status",
                                 "Set Status")
            part = self.popup_entries().get(marker)
            state = part is not None and part.getState().contains(pyatspi.STATE_CHECKED)
            self.close_menus()
            return state
        self.wait_for("the menu does not show the marker %r checked" % marker, checked)
        self.screenshot("status-marker")
        self.undone(window, "status marker", lambda: not checked())

    # A link.

    def find_link(self, view, start, end):
        for child in self.children(view):
            try:
                if TITLED_IDEA.match(child.name):
                    continue
                description = child.description
            except Exception:
                continue
            if description.endswith("title %s to Text idea with title %s" % (start, end)):
                return child
        raise WalkFailed("no link from %s to %s" % (start, end))

    def link_point(self, view, link, start, end):
        """A place on the link where a click selects it, from the middle of
        the line between its ideas' centres outwards."""
        import pyatspi
        self.click_empty(view, self.area)
        first = self.centre(self.idea_part(view, start))
        second = self.centre(self.idea_part(view, end))
        for share in (0.5, 0.4, 0.6, 0.3, 0.7):
            point = (int(first[0] + (second[0] - first[0]) * share), int(first[1] + (second[1] - first[1]) * share))
            self.click(*point)
            if self.pump(3.0, lambda: link.getState().contains(pyatspi.STATE_SELECTED)):
                return point
        raise WalkFailed("a click on the link from %s to %s does not select it" % (start, end))

    def insert_into_link(self, window, view, area):
        start, end = "Branch 1", "Idea 1.2"
        link = self.find_link(view, start, end)
        self.page("Map")
        point = self.link_point(view, link, start, end)
        self.wait_page("Link", "a link selected")
        self.screenshot("link-page")
        count = self.idea_count(view)
        self.open_menu(point, "the link's menu", "Insert New Idea")
        self.pick("Insert New Idea")
        self.wait_for("Insert New Idea added no idea", lambda: self.idea_count(view) == count + 1, 30.0)
        self.screenshot("inserted-into-link")
        if self.pump(5.0, lambda: self.editor_open(view, area)):
            self.key("Escape")
            self.wait_for("the inserted idea's title editor closes", lambda: not self.editor_open(view, area))
        self.undone(window, "insert new idea", lambda: self.idea_count(view) == count)

    # The title editor.

    def title_editor(self, window, view, area):
        title = "Idea 5.1"
        self.idea_menu(view, title, "the idea's menu", "Edit Title")
        self.pick("Edit Title")
        self.wait_for("Edit Title opened no title editor", lambda: self.editor_open(view, area))
        # The map may scroll the idea into view: aim once it stands still.
        self.stand_still(view)
        self.screenshot("title-editor")
        self.open_menu(self.centre(self.idea_part(view, title)), "the title editor's menu", "Select All")
        order = self.menu_children()
        self.screenshot("title-editor-menu")
        if "Select All" not in order or "Set As Central" not in order \
                or order.index("Select All") > order.index("Set As Central"):
            raise WalkFailed("the title editor's menu is not the editor's entries, then the map's: %r" % order)
        if "Edit Title" in order:
            raise WalkFailed("the title editor's menu offers Edit Title: %r" % order)
        self.pick("Select All")
        self.type_text("Renamed")
        self.key("Return")
        self.wait_for("the title typed over the selected text did not take: %r" % sorted(self.titles(view)),
                      lambda: "Renamed" in self.titles(view) and title not in self.titles(view), 30.0)
        self.screenshot("renamed")
        self.undone(window, "new title", lambda: title in self.titles(view) and "Renamed" not in self.titles(view))

    # Sticky mode.

    def new_titled_idea(self, view, area, title):
        count = self.idea_count(view)
        self.stand_still(view)
        self.open_menu(self.empty_point(view, area), "the empty map's menu", "New")
        self.pick("New", "Text Idea")
        self.wait_for("New > Text Idea added no idea", lambda: self.idea_count(view) == count + 1, 30.0)
        self.wait_for("the new idea's title editor", lambda: self.editor_open(view, area))
        self.type_text(title)
        self.key("Return")
        self.wait_for("no idea titled %s" % title, lambda: title in self.visible_ideas(view), 30.0)
        self.wait_for("the title editor of %s closes" % title, lambda: not self.editor_open(view, area))

    def sticky(self, window, view, area):
        """An idea dropped onto another in sticky mode folds away under it;
        leaving the mode unfolds and arranges that tree in one step."""
        count = self.idea_count(view)
        self.new_titled_idea(view, area, "Loose")
        everything = self.visible_ideas(view)
        # Dragged unselected: a selected idea's frame carries its size
        # handles. (A click on the empty map would end sticky mode.)
        self.click_empty(view, area)

        names = ("Sticky Ideas", "Sticky")
        self.page_with(names)
        self.wait_state(names, "checked", False, "sticky mode before")
        self.press(*names)
        self.wait_state(names, "checked", True, "sticky mode on")
        self.screenshot("sticky-on")
        # Dropped where it meets one idea alone: a branch idea has room
        # around it.
        self.stand_still(view)
        loose_at = self.places(view)["Loose"]
        self.drag(self.centre(self.idea_part(view, "Loose")), self.centre(self.idea_part(view, "Branch 2")))
        self.wait_for("the idea dropped onto another in sticky mode folded nothing away: %r"
                      % sorted(self.visible_ideas(view)), lambda: self.visible_ideas(view) < everything, 30.0)
        self.stand_still(view)
        stuck = self.visible_ideas(view)
        self.screenshot("stuck")

        self.page_with(names)
        self.press(*names)
        self.wait_state(names, "checked", False, "sticky mode off")
        self.wait_for("leaving sticky mode left %r folded" % sorted(everything - self.visible_ideas(view)),
                      lambda: self.visible_ideas(view) == everything, 30.0)
        self.stand_still(view)
        self.screenshot("sticky-off")
        self.undone(window, "end sticky mode", lambda: self.visible_ideas(view) == stuck)
        self.undone(window, "stick ideas together", lambda: self.visible_ideas(view) == everything)

        def back_in_place():
            at = self.places(view).get("Loose")
            return at is not None and abs(at[0] - loose_at[0]) <= 2 and abs(at[1] - loose_at[1]) <= 2
        self.undone(window, "the drag", back_in_place)
        # The new idea's title, then the idea.
        self.undone(window, "the new idea's title", lambda: "Loose" not in self.titles(view))
        if self.idea_count(view) != count:
            self.undone(window, "the new idea", lambda: self.idea_count(view) == count)

    # The empty map.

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
            side = set(self.side_windows(window))
            self.open_menu(point, "the empty map's menu before %s" % kind, "New")
            self.pick("New", kind)
            self.wait_for("New > %s added no idea; the ideas: %r" % (kind, self.kinds(view)),
                          lambda: self.idea_count(view) == count + 1, 30.0)
            # Some kinds open their title editor (Escape leaves it as it is),
            # others an editor window beside the map, some neither.
            opened = [set()]

            def told():
                opened[0] = set(self.side_windows(window)) - side
                return opened[0] or self.editor_open(view, area)
            self.pump(10.0 if kind != "Text Idea" else 30.0, told)
            self.screenshot("new-" + kind.replace(" ", "-").lower())
            self.close_side_windows(window, opened[0])
            if self.editor_open(view, area):
                self.key("Escape")
                self.wait_for("the new %s's title editor closes" % kind, lambda: not self.editor_open(view, area))
            elif kind == "Text Idea":
                raise WalkFailed("the new text idea opened no title editor")
            self.undone(window, "new " + kind, lambda: self.idea_count(view) == count)

    def side_windows(self, window):
        return [other for other in self.visible_windows(".") if other != window
                and (self.geometry(other) or (0, 0, 0, 0))[2] >= 100 and other not in self.popups()]

    def close_side_windows(self, window, opened):
        """Closes each editor window a new idea opened beside the map, as
        its close button does; the map's window then takes the keyboard
        again, so that Ctrl+Z reaches the map."""
        for other in opened:
            ask_to_close(self.display, other)
        self.wait_for("the editor windows %r stay open" % [self.window_name(other) for other in opened],
                      lambda: not (set(self.side_windows(window)) & opened))
        self.focus(window)

    def run(self):
        # Popup windows are told from the others by xwininfo (x11-utils).
        if shutil.which("xwininfo") is None:
            print("skipped: xwininfo not installed")
            sys.exit(SKIP)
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
        self.set_as_central(window, view)
        self.layout(window, view)
        self.collapse(window, view)
        self.text_view(window, view)
        self.status(window, view, self.area)
        self.insert_into_link(window, view, self.area)
        self.title_editor(window, view, self.area)
        self.sticky(window, view, self.area)
        self.new_ideas(window, view, self.area)

        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with %s" % code)


if __name__ == "__main__":
    sys.exit(main(MenuWalk, __doc__, __file__, accessible=True))
