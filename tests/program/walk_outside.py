#!/usr/bin/env python3
"""The walk through the program from outside, as a user would take it.

Starts an X server of its own (or uses --display), starts orbel on it with a
fresh home, and with xdotool's mouse and key events alone: adds three ideas by
double clicks, links them by Shift-clicks, drags one, undoes and redoes, saves
through the save-as dialog, quits, reads the saved file with Python's own XML
parser, starts the program again with the file and ends it with SIGTERM.
A PNG of the screen is saved after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (Xvfb or xdotool missing).
"""

import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walkkit import TIMEOUT, Walk, WalkFailed, main, poll, read_xwd  # noqa: E402


def idea_shapes(picture, area, step=4, core=2):
    """The centres of the filled idea shapes on the screen, read from what it
    shows: regions of clear colour (idea fills; the page is white or grey) at least
    (2 * core + 1) * step pixels across, so that link lines and text do not
    count. area is (left, top, right, bottom) in screen pixels."""
    width, height, rgb = picture
    left, top, right, bottom = area
    columns = (right - left) // step
    rows = (bottom - top) // step

    def warm(x, y):
        i = 3 * (y * width + x)
        r, g, b = rgb[i], rgb[i + 1], rgb[i + 2]
        return max(r, g, b) - min(r, g, b) > 40

    cells = [[warm(left + c * step, top + r * step) for c in range(columns)] for r in range(rows)]
    inner = [[False] * columns for _ in range(rows)]
    for r in range(core, rows - core):
        for c in range(core, columns - core):
            inner[r][c] = all(cells[r + dr][c + dc] for dr in range(-core, core + 1) for dc in range(-core, core + 1))
    seen = [[False] * columns for _ in range(rows)]
    centres = []
    for r in range(rows):
        for c in range(columns):
            if not inner[r][c] or seen[r][c]:
                continue
            pending, members = [(r, c)], []
            seen[r][c] = True
            while pending:
                pr, pc = pending.pop()
                members.append((pr, pc))
                for nr, nc in ((pr + 1, pc), (pr - 1, pc), (pr, pc + 1), (pr, pc - 1)):
                    if 0 <= nr < rows and 0 <= nc < columns and inner[nr][nc] and not seen[nr][nc]:
                        seen[nr][nc] = True
                        pending.append((nr, nc))
            if len(members) >= 4:
                y = top + step * sum(m[0] for m in members) // len(members)
                x = left + step * sum(m[1] for m in members) // len(members)
                centres.append((x, y))
    return sorted(centres)


class OutsideWalk(Walk):
    def locate_any(self, area):
        picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
        return idea_shapes(picture, area) if picture else []

    def add_idea(self, point, title, count, area):
        """Adds an idea as a user does: a double click on the empty map, then,
        once its title editor shows, the title and Return; done when the
        editor has closed and count ideas show."""
        self.click(*point, repeat=2)
        poll("the title editor of %s" % title, lambda: self.title_editor_open(area))
        self.type_text(title)
        self.key("Return")
        poll("%d ideas on the screen after %s" % (count, title),
             lambda: not self.title_editor_open(area) and len(self.locate_any(area)) == count)

    def locate(self, area, timeout=30):
        """The three ideas on the screen, named by their places from left to
        right as they were added: Alpha, Centre, Beta."""
        def found():
            picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
            shapes = idea_shapes(picture, area) if picture else []
            return shapes if len(shapes) == 3 else None
        shapes = poll("three ideas on the screen", found, timeout)
        return {"Alpha": shapes[0], "Centre": shapes[1], "Beta": shapes[2]}

    # The walk.

    def run(self):
        self.start_server()
        self.start_program()
        window = self.wait_for_window("^Document1 - Orbel$", 120)
        # Ready when the start-up window has gone (it stays as the log window).
        poll("the start-up window to hide", lambda: not self.visible_windows("^ConfloraJx8$"), 120)
        self.focus(window)
        self.screenshot("started")

        x, y, width, height = self.geometry(window)
        canvas_area = self.canvas_area(window)
        # Points on the canvas, well inside the window below its ribbon.
        middle = (x + width // 2, y + height * 3 // 5)
        points = {
            "Centre": middle,
            "Alpha": (middle[0] - 260, middle[1] - 60),
            "Beta": (middle[0] + 260, middle[1] - 60),
        }

        # The new map opens brainstorming with its first title editor open;
        # Escape ends it and leaves the map empty.
        # The start-up window may show again over the map while its last
        # steps run (its pale face reads like an editor): wait for both.
        poll("the first title editor", lambda: not self.visible_windows("^ConfloraJx8$")
             and self.title_editor_open(canvas_area), 120)
        # The window takes keys only once start-up has let it go (for a
        # moment after "Startup Finished." it is still disabled): Escape again
        # while the editor stays, as a user would.
        def escape_to_empty_map():
            if self.title_editor_open(canvas_area):
                self.focus(window)
                self.key("Escape")
                time.sleep(0.5)
            return not self.title_editor_open(canvas_area) and not self.locate_any(canvas_area)
        poll("the empty map", escape_to_empty_map)
        self.screenshot("empty-map")

        for count, (title, point) in enumerate(points.items(), start=1):
            self.add_idea(point, title, count, canvas_area)
            self.screenshot("added-" + title.lower())

        # The view keeps the map centred while it grows, so the ideas are
        # found again on the screen before each click.
        ideas = self.locate(canvas_area)
        self.click(*ideas["Centre"])
        self.click(*ideas["Alpha"], shift=True)
        self.screenshot("linked-alpha")
        ideas = self.locate(canvas_area)
        self.click(*ideas["Centre"])
        self.click(*ideas["Beta"], shift=True)
        self.screenshot("linked-beta")

        ideas = self.locate(canvas_area)
        self.drag(ideas["Centre"], (ideas["Centre"][0], ideas["Centre"][1] + 120))
        self.screenshot("dragged-centre")

        self.key("ctrl+z")
        self.screenshot("undone")
        self.key("ctrl+y")
        self.screenshot("redone")

        # Save: the save-as dialog asks for the name.
        self.key("ctrl+s")
        dialog = poll("the save-as dialog",
                      lambda: [w for w in self.visible_windows(".") if w != window
                               and self.geometry(w) and self.geometry(w)[2] >= 200], TIMEOUT)[0]
        self.focus(dialog)
        self.screenshot("save-dialog")
        self.key("ctrl+a")
        self.type_text(self.saved)
        self.key("Return")
        poll("the window named after the saved file",
             lambda: os.path.exists(self.saved) and "walk" in self.window_name(window)
             and "*" not in self.window_name(window))
        self.screenshot("saved")

        self.focus(window)
        self.key("ctrl+q")
        try:
            code = self.orbel.wait(10)
        except subprocess.TimeoutExpired:
            raise WalkFailed("the program did not end within 10 s of Ctrl+Q")
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with code %d after Ctrl+Q" % code)
        self.screenshot("quit")

        self.check_saved_file()

        # Again, with the file.
        with open(self.saved, "rb") as handle:
            before = handle.read()
        self.start_program(self.saved)
        reopened = self.wait_for_window("walk", 120)
        name = self.window_name(reopened)
        if "*" in name:
            raise WalkFailed("the reopened document is marked as changed: %r" % name)
        # The read and the first paint of a sanitizer build on a loaded
        # machine took longer than half a minute once.
        self.locate(self.canvas_area(reopened), 120)
        self.screenshot("reopened")
        code = self.end_program(self.orbel)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with code %d after SIGTERM" % code)
        with open(self.saved, "rb") as handle:
            if handle.read() != before:
                raise WalkFailed("reopening and ending the program changed the saved file")

    def check_saved_file(self):
        """Reads the saved map with Python's XML parser, not the program's."""
        try:
            tree = ElementTree.parse(self.saved)
        except ElementTree.ParseError as error:
            raise WalkFailed("the saved map is no XML: %s" % error)
        ideas = {}
        for element in tree.iter("Text"):
            ideas[element.get("id")] = element.get("title", "")
        titles = sorted(ideas.values())
        if titles != ["Alpha", "Beta", "Centre"]:
            raise WalkFailed("the saved map holds the ideas %r" % titles)
        by_title = {title: key for key, title in ideas.items()}
        ends = []
        for element in tree.iter("Link"):
            if element.get("isref") == "true":
                continue
            first_layer = (element.get("neighboursv") or "").split(";")[0]
            ends.append(frozenset(first_layer.split(",")))
        expected = {frozenset((by_title["Centre"], by_title["Alpha"])),
                    frozenset((by_title["Centre"], by_title["Beta"]))}
        if len(ends) != 2 or set(ends) != expected:
            raise WalkFailed("the saved map's links are not Centre to Alpha and Centre to Beta")


if __name__ == "__main__":
    sys.exit(main(OutsideWalk, __doc__, __file__))
