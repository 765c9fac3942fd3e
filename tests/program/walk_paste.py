#!/usr/bin/env python3
"""Paste from outside and the Ctrl+wheel zoom, walked as a user takes them.

Starts an X server of its own (or uses --display) and the program on a map of
one idea. Another program's copy is played by xclip, which keeps serving the
clipboard while the program reads it: a line of text, a PNG picture and an
SVG drawing of the desktop's icons (image/svg+xml). Ctrl+V on the map makes
each an idea (the text a text idea, the picture and the drawing ideas that
show them); one Ctrl+Z takes each paste away (the map is back at its saved
state and shows as before); the ribbon's Paste command, pressed by its key
tips, pastes it again (the command is open for each of them), Ctrl+S saves
it, and the saved file, read with Python's XML parser, holds the new idea.
Ctrl+Q ends the program; started again on the file, the map shows every
idea and is not marked as changed; Ctrl+wheel zooms about the pointer, in to
the canvas's 200 % and out to the view's 10 %, where further wheel steps
change nothing, and leaves the map unchanged; Ctrl+Q ends it without a
question and without writing the file.
A PNG of the screen is saved after every step.

Exit codes: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool, xclip or the
drawing missing).
"""

import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

# The walks import each other: no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from walk_mapcommands import MINI_MAP, CommandWalk  # noqa: E402
from walkkit import SKIP, Walk, WalkFailed, main, poll, write_png  # noqa: E402

DRAWINGS = ("/usr/share/icons/Adwaita/scalable/actions/edit-copy-symbolic.svg",
            "/usr/share/icons/Adwaita/scalable/places/folder-symbolic.svg")

# One idea of a fill of its own (the new ideas take the style's colours),
# its shape 100 by 60 at 100 %; no autosave, which would save the map
# between a paste and its undo.
START_FILL = (0x20, 0x40, 0xC0)
MAP = """<?xml version="1.0" encoding="UTF-8"?>
<Orbel version="1.19" contentver="1.0.0" author="" title="Paste" notes="" tags="" accessible="false" \
categories="" priority="0" language="" autosave="false" locked="false">
<Node id="00000000-0000-4000-8000-000000000001" title="root">
<Node id="00000000-0000-4000-8000-000000000002" title="document" layernames="Map" layertype="normal">
<Canvas id="00000000-0000-4000-8000-000000000003" title="canvas"/>
<Text id="00000000-0000-4000-8000-0000000003e8" title="Start" fillcolor="#2040c0" useautomaticfillcolor="false" \
linecolor="#000000" neighboursv="" iscentralv="true" xyzv="0,0,0" matrix="100 0 0 60"></Text>
</Node>
<Node id="00000000-0000-4000-8000-000000000004" title="resources"/>
</Node>
</Orbel>
"""
START_WIDTH = 100
# What each idea shows in: the first idea's fill, the new text idea's fill
# (the style's first colour), the picture's cyan, the drawing's grey.
SHOWN_COLOURS = (("first idea", START_FILL), ("text idea", (0xFD, 0x8A, 0x5E)),
                 ("picture", (20, 160, 200)), ("drawing", (0x2E, 0x34, 0x36)))

TEXT_LINE = "A line from outside"
IDEA_KINDS = ("Text", "Image", "Hyperlink", "Table", "TOC", "Bibliography", "Reference", "LOT", "LOI")


def near(colour):
    """Whether a pixel shows the colour, give or take its smoothed edges."""
    return lambda *pixel: all(abs(pixel[k] - colour[k]) <= 12 for k in range(3))


def drawing_on_this_machine():
    return next((path for path in DRAWINGS if os.path.isfile(path)), None)


def checkerboard_png(target):
    """A picture of 96 by 64 pixels: squares of cyan and yellow."""
    width, height = 96, 64
    rgb = bytearray()
    for y in range(height):
        for x in range(width):
            rgb += bytes((20, 160, 200)) if (x // 16 + y // 16) % 2 else bytes((230, 200, 20))
    write_png((width, height, bytes(rgb)), target)


def saved_ideas(path):
    """The ideas of the saved map (read with Python's XML parser, not the
    program's) as {id: (kind, title, shape kind)}; the shape kind is the
    tag of the resource shape the idea's shape node names, if any."""
    try:
        tree = ElementTree.parse(path)
    except ElementTree.ParseError as error:
        raise WalkFailed("the saved map is no XML: %s" % error)
    shapes = {}
    for shape in tree.iter("Shape"):
        kinds = [child.tag for child in shape]
        shapes[shape.get("id")] = kinds[0] if kinds else ""
    ideas = {}
    for kind in IDEA_KINDS:
        for element in tree.iter(kind):
            ideas[element.get("id")] = (kind, element.get("title", ""), shapes.get(element.get("shapenodeid"), ""))
    return ideas


class PasteWalk(Walk):
    def __init__(self, arguments):
        super().__init__(arguments)
        self.owners = []
        self.drawing = drawing_on_this_machine()

    def cleanup(self):
        for owner in self.owners:
            if owner.poll() is None:
                owner.terminate()
                owner.wait(10)
        super().cleanup()

    # The clipboard of another program.

    def offer(self, target, path):
        """xclip owns the clipboard with the file's bytes as the target, and
        serves them (in the foreground, until the walk ends it) to whoever
        asks; done when the clipboard offers the target."""
        with open(path, "rb") as source:
            self.owners.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", target],
                                                stdin=source, env=self.environment(),
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        owner = self.owners[-1]

        def offered():
            if owner.poll() is not None:
                raise WalkFailed("xclip ended with code %s before offering %s" % (owner.returncode, target))
            targets = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                                     env=self.environment(), capture_output=True, timeout=10).stdout
            return target in targets.decode(errors="replace").split()
        poll("the clipboard offering %s" % target, offered, 10)

    # The screen.

    def map_area(self, window):
        """The canvas without the scroll bars."""
        left, top, right, bottom = self.canvas_area(window)
        return left, top, right - 16, bottom - 24

    @staticmethod
    def in_mini_map(area, x, y):
        return x < area[0] + MINI_MAP[0] and y > area[3] - MINI_MAP[1]

    def crop(self, area):
        return CommandWalk.map_crop(self.screen_now(), area)

    def wait_still(self, area, what):
        """The map the same in two looks a quarter of a second apart: no
        animation runs."""
        last = [self.crop(area)]

        def still():
            time.sleep(0.25)
            now = self.crop(area)
            same = now == last[0]
            last[0] = now
            return same
        poll("the map to stand still " + what, still, 30)
        return last[0]

    def pixels_of(self, area, shows, step=2, within=None):
        """The pixels of the map (not the mini map) whose colour shows what
        is looked for (shows(red, green, blue)), every step-th of every
        step-th row of the part within (all of the map when none is given):
        how many, and their bounding box (None when there are none)."""
        width, _, rgb = self.screen_now()
        left, top, right, bottom = within or area
        xs, ys = [], []
        for y in range(top, bottom, step):
            row = 3 * y * width
            for x in range(left, right, step):
                i = row + 3 * x
                if shows(rgb[i], rgb[i + 1], rgb[i + 2]) and not self.in_mini_map(area, x, y):
                    xs.append(x)
                    ys.append(y)
        return len(xs), ((min(xs), min(ys), max(xs), max(ys)) if xs else None)

    def ink(self, area):
        """How many pixels of the map are not the white page: what the
        ideas draw, wherever the view has scrolled them."""
        return self.pixels_of(area, lambda red, green, blue: min(red, green, blue) < 230)[0]

    def start_box(self, area):
        """The bounding box of the first idea's fill on the screen, or None:
        found on a coarse grid, then measured to the pixel around it."""
        _, coarse = self.pixels_of(area, near(START_FILL), step=3)
        if coarse is None:
            return None
        around = (max(area[0], coarse[0] - 3), max(area[1], coarse[1] - 3),
                  min(area[2], coarse[2] + 4), min(area[3], coarse[3] + 4))
        return self.pixels_of(area, near(START_FILL), step=1, within=around)[1]

    def park_mouse(self):
        """The pointer off the window: the screen's pictures hold it."""
        self.move(1275, 795)

    def settled(self, area, what):
        """Nothing selected (a click on the empty map: a selected idea
        pulses) and the map standing still; gives its ink."""
        self.click(area[2] - 30, area[1] + 30)
        self.park_mouse()
        self.wait_still(area, what)
        return self.ink(area)

    # The document window's state.

    def changed(self, window):
        return self.window_name(window).endswith(" *")

    def wait_marked(self, window, marked, what):
        poll("the title %s %s" % ("marked as changed" if marked else "without the change mark", what),
             lambda: self.check_running() or self.changed(window) == marked)

    def save(self, window, what):
        """Ctrl+S; done when the title loses its mark and the file is new."""
        before = os.stat(self.map_path).st_mtime_ns
        self.key("ctrl+s")
        self.wait_marked(window, False, "after Ctrl+S " + what)
        poll("the file saved " + what, lambda: os.stat(self.map_path).st_mtime_ns != before)

    def open_map(self):
        """Starts the program on the map; gives its window, which has the
        keyboard, and the map's area, once the first idea shows."""
        self.start_program(self.map_path)
        window = self.wait_for_window("paste.vlod", 120)
        # Ready when the start-up window has gone (it stays as the log window).
        poll("the start-up window to hide", lambda: not self.visible_windows("^ConfloraJx8$"), 120)
        self.focus(window)
        area = self.map_area(window)
        poll("the first idea on the screen", lambda: self.start_box(area), 60)
        return window, area

    def quit(self, window, what):
        """Ctrl+Q: the program ends at once (no question), with code 0 and
        no sanitizer report."""
        self.focus(window)
        self.key("ctrl+q")
        try:
            code = self.orbel.wait(10)
        except subprocess.TimeoutExpired:
            raise WalkFailed("the program did not end within 10 s of Ctrl+Q " + what)
        self.check_sanitizers()
        if code != 0:
            raise WalkFailed("the program ended with code %d after Ctrl+Q %s" % (code, what))

    def close_title_editor(self, area, name, opens_editor):
        """A new idea of a picture or a drawing opens its title editor (a
        text idea none): Escape closes it."""
        if not opens_editor:
            return
        poll("the title editor of the pasted %s" % name, lambda: self.title_editor_open(area), 20)
        self.key("Escape")
        poll("the title editor to close", lambda: not self.title_editor_open(area))

    def press_paste_command(self):
        """The Home page's Paste command, pressed by its key tips as a user
        without a mouse does: Alt shows the tabs' letters, H the Home
        page's, P pastes."""
        for key in ("alt", "h"):
            before = self.screen_now()[2]
            self.key(key)
            poll("the key tips after %s" % key, lambda: self.screen_now()[2] != before, 10)
        self.key("p")

    # The walk.

    def paste(self, window, area, case):
        name, target, source, check, opens_editor = case
        before_ideas = saved_ideas(self.map_path)
        before = self.settled(area, "before the paste of the " + name)
        self.offer(target, source)
        self.key("ctrl+v")
        self.wait_marked(window, True, "after Ctrl+V of the " + name)
        self.screenshot("pasted-" + name)
        self.close_title_editor(area, name, opens_editor)
        pasted = self.settled(area, "after the paste of the " + name)
        if pasted <= before + 20:
            raise WalkFailed("the paste of the %s drew nothing new on the map (%d pixels, %d before)"
                             % (name, pasted, before))

        # One Ctrl+Z: the map at its saved state again, and as it showed.
        self.key("ctrl+z")
        self.wait_marked(window, False, "after one Ctrl+Z of the " + name)
        undone = self.settled(area, "after the undo of the " + name)
        self.screenshot("undone-" + name)
        if abs(undone - before) > max(10, (pasted - before) // 10):
            raise WalkFailed("after one Ctrl+Z of the %s the map shows %d pixels, not %d as before the paste"
                             % (name, undone, before))

        # The Paste command takes it again, and Ctrl+S saves it.
        self.press_paste_command()
        self.wait_marked(window, True, "after the Paste command on the " + name)
        self.close_title_editor(area, name, opens_editor)
        self.screenshot("pasted-again-" + name)
        self.save(window, "with the " + name)
        self.screenshot("saved-" + name)
        # The ideas compared by kind and title: the ids read from a file
        # are new ones.
        ideas = saved_ideas(self.map_path)
        new = list(ideas.values())
        for kind, title, _ in before_ideas.values():
            found = [idea for idea in new if idea[:2] == (kind, title)]
            if found:
                new.remove(found[0])
        if len(ideas) != len(before_ideas) + 1 or len(new) != 1:
            raise WalkFailed("after the paste of the %s the saved map holds %r, before %r"
                             % (name, sorted(ideas.values()), sorted(before_ideas.values())))
        problem = check(*new[0])
        if problem:
            raise WalkFailed("the pasted %s was saved as %r: %s" % (name, new[0], problem))

    def zoom_to_limit(self, area, button, what):
        """Ctrl+wheel steps in bursts until a burst changes nothing on the
        screen; gives the first idea's width there."""
        shown = self.wait_still(area, "before " + what)
        for _ in range(20):
            box = self.start_box(area)
            if box is None:
                raise WalkFailed("the first idea does not show %s" % what)
            # The wheel turns about the pointer: it stays on the idea.
            self.move((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
            self.tool("keydown", "ctrl")
            self.tool("click", "--repeat", "5", "--delay", "300", button)
            self.tool("keyup", "ctrl")
            now = self.wait_still(area, what)
            if now == shown:
                return box[2] - box[0] + 1
            shown = now
        raise WalkFailed("the zoom does not stop %s" % what)

    def run(self):
        self.start_server()
        self.map_path = os.path.join(self.root, "files", "paste.vlod")
        with open(self.map_path, "w", encoding="utf-8") as handle:
            handle.write(MAP)
        window, area = self.open_map()
        self.screenshot("opened")

        picture = os.path.join(self.root, "files", "checkerboard.png")
        checkerboard_png(picture)
        text = os.path.join(self.root, "files", "line.txt")
        with open(text, "w", encoding="utf-8") as handle:
            handle.write(TEXT_LINE)

        def text_idea(kind, title, shape):
            return None if kind == "Text" and title == TEXT_LINE and shape != "ShapePicture" else "no text idea"

        # An image idea where that kind is switched on, else an idea with
        # the picture as its shape.
        def image_idea(kind, title, shape):
            return None if kind == "Image" or shape == "ShapeImage" else "no idea showing the picture"

        def drawing_idea(kind, title, shape):
            return None if shape == "ShapePicture" else "no idea with a picture shape"

        # A terminal's or editor's copy of a line, an image viewer's copy of
        # a picture, a drawing program's copy of an SVG; whether the new
        # idea opens its title editor.
        cases = [
            ("text", "UTF8_STRING", text, text_idea, False),
            ("picture", "image/png", picture, image_idea, True),
            ("drawing", "image/svg+xml", self.drawing, drawing_idea, True),
        ]
        for case in cases:
            self.paste(window, area, case)
        with open(self.map_path, "rb") as handle:
            saved = handle.read()

        self.quit(window, "with the pastes saved")
        self.screenshot("quit")

        # Again, with the file: all of it shows, and nothing is changed.
        window, area = self.open_map()
        self.settled(area, "after reopening")
        self.screenshot("reopened")
        if self.changed(window):
            raise WalkFailed("the reopened map is marked as changed: %r" % self.window_name(window))
        # The map is fitted into the window: each idea shows in its colours.
        missing = [name for name, colour in SHOWN_COLOURS if self.pixels_of(area, near(colour))[0] < 30]
        if missing:
            raise WalkFailed("the reopened map does not show the %s" % ", ".join(missing))

        # The first idea is 100 pixels wide at 100 %, whatever zoom the
        # window opened with.
        largest = self.zoom_to_limit(area, "4", "zooming in")
        self.screenshot("zoomed-in")
        smallest = self.zoom_to_limit(area, "5", "zooming out")
        self.screenshot("zoomed-out")
        if abs(largest - 2.0 * START_WIDTH) > 6 or abs(smallest - 0.1 * START_WIDTH) > 3:
            raise WalkFailed("the zoom stopped with the first idea %d and %d pixels wide, not %d and %d"
                             % (largest, smallest, 2.0 * START_WIDTH, 0.1 * START_WIDTH))
        if self.changed(window):
            raise WalkFailed("zooming marked the map as changed")

        self.quit(window, "on the reopened map")
        with open(self.map_path, "rb") as handle:
            if handle.read() != saved:
                raise WalkFailed("reopening, zooming and quitting changed the saved file")


if __name__ == "__main__":
    if drawing_on_this_machine() is None:
        print("skipped: no SVG drawing of the Adwaita icons (%s)" % ", ".join(DRAWINGS))
        sys.exit(SKIP)
    sys.exit(main(PasteWalk, __doc__, __file__, tools=("xclip",)))
