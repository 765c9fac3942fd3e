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

import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zlib

SKIP = 77
TIMEOUT = 60.0


class WalkFailed(Exception):
    pass


def poll(what, predicate, timeout=TIMEOUT, interval=0.05):
    """Calls predicate until it gives a true value or the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise WalkFailed("timed out waiting for " + what)
        time.sleep(interval)


def read_xwd(source):
    """The framebuffer Xvfb keeps (an XWD file) as (width, height, RGB bytes)."""
    with open(source, "rb") as handle:
        data = handle.read()
    if len(data) < 100:
        return None
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    start = header_size + colours * 12
    if bits_per_pixel != 32 or width == 0 or height == 0 or start + bytes_per_line * height > len(data):
        return None
    rgb = bytearray(3 * width * height)
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        row = rgb[3 * width * y:3 * width * (y + 1)]
        if byte_order == 0:  # little end first: B, G, R, unused
            row[0::3], row[1::3], row[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            row[0::3], row[1::3], row[2::3] = line[1::4], line[2::4], line[3::4]
        rgb[3 * width * y:3 * width * (y + 1)] = row
    return width, height, bytes(rgb)


def write_png(picture, target):
    width, height, rgb = picture
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows += rgb[3 * width * y:3 * width * (y + 1)]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += chunk(b"IEND", b"")
    with open(target, "wb") as handle:
        handle.write(png)


def canvas_top(picture, x, top, bottom):
    """The first row of the white canvas in column x between top and bottom,
    or None: the ribbon above it is grey, and its height follows the
    commands it shows."""
    width, height, rgb = picture

    def white(y):
        i = 3 * (y * width + x)
        return min(rgb[i], rgb[i + 1], rgb[i + 2]) >= 252

    bottom = min(bottom, height - 20)
    for y in range(top, bottom):
        if all(white(y + k) for k in range(20)):
            return y
    return None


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


class Walk:
    def __init__(self, arguments):
        self.program = os.path.abspath(arguments.program)
        self.artefacts = os.path.abspath(arguments.artefacts)
        os.makedirs(self.artefacts, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix="orbel-walk-")
        self.framebuffer = os.path.join(self.root, "fb")
        os.makedirs(self.framebuffer)
        self.display = arguments.display
        self.server = None
        self.orbel = None
        self.step_number = 0
        self.home = os.path.join(self.root, "home")
        for folder in ("home/.config", "home/.local/share", "home/.cache", "runtime", "tmp", "files"):
            os.makedirs(os.path.join(self.root, folder))
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        # A user who has seen this version's getting-started question, so
        # that no question box stands over the map.
        os.makedirs(os.path.join(self.home, ".config", "Orbel"))
        with open(os.path.join(self.home, ".config", "Orbel", "ConfloraJx8.ini"), "w", encoding="utf-8") as ini:
            ini.write("[4.2]\nSettings\\seenstartuppageforversion\\Type=String\n"
                      "Settings\\seenstartuppageforversion\\Value=4.2.0002\n")
        self.saved = os.path.join(self.root, "files", "walk.vlod")

    # The X server and the program.

    def start_server(self):
        if self.display:
            return
        reader, writer = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x800x24", "-fbdir", self.framebuffer,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise WalkFailed("Xvfb named no display")
            piece = os.read(reader, 16)
            if not piece:
                raise WalkFailed("Xvfb ended before naming its display")
            number += piece
        os.close(reader)
        self.display = ":" + number.decode().strip()

    def environment(self):
        environment = dict(os.environ)
        environment.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "TMPDIR": os.path.join(self.root, "tmp"),
        })
        for name in ("XDG_CONFIG_DIRS", "SESSION_MANAGER"):
            environment.pop(name, None)
        return environment

    def start_program(self, *arguments):
        log = open(os.path.join(self.artefacts, "orbel-stderr-%d.txt" % (self.step_number + 1)), "wb")
        self.orbel = subprocess.Popen([self.program, *arguments], cwd=self.home, env=self.environment(),
                                      stdout=subprocess.DEVNULL, stderr=log)
        self.orbel_log = log

    def end_program(self, process, timeout=10.0):
        """Ends a process: SIGTERM, then SIGKILL when it overruns."""
        if process is None or process.poll() is not None:
            return process.returncode if process else 0
        process.send_signal(signal.SIGTERM)
        try:
            return process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise WalkFailed("the program did not end within %d s of SIGTERM" % timeout)

    def check_sanitizers(self):
        self.orbel_log.flush()
        with open(self.orbel_log.name, "rb") as handle:
            text = handle.read().decode(errors="replace")
        if re.search(r"(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:)", text):
            raise WalkFailed("a sanitizer reported on the program's standard error:\n" + text[-4000:])

    def cleanup(self):
        for process in (self.orbel, self.server):
            try:
                self.end_program(process)
            except WalkFailed:
                pass
        shutil.rmtree(self.root, ignore_errors=True)

    # The X side.

    def tool(self, *arguments, check=True):
        result = subprocess.run(["xdotool", *arguments], env=self.environment(), capture_output=True, text=True,
                                timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise WalkFailed("xdotool %s failed: %s" % (" ".join(arguments), result.stderr.strip()))
        return result.stdout.strip()

    def visible_windows(self, pattern):
        output = self.tool("search", "--onlyvisible", "--name", pattern, check=False)
        return [line for line in output.splitlines() if line.strip()]

    def window_name(self, window):
        return self.tool("getwindowname", window, check=False)

    def wait_for_window(self, pattern, timeout=TIMEOUT):
        def found():
            self.check_running()
            for window in self.visible_windows(pattern):
                geometry = self.geometry(window)
                if geometry and geometry[2] >= 100 and geometry[3] >= 100:
                    return window
            return None
        return poll("a window named like %r" % pattern, found, timeout)

    def geometry(self, window):
        output = self.tool("getwindowgeometry", "--shell", window, check=False)
        values = dict(line.split("=", 1) for line in output.splitlines() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def check_running(self):
        if self.orbel is not None and self.orbel.poll() is not None:
            raise WalkFailed("the program ended early with code %s" % self.orbel.returncode)

    def focus(self, window):
        # There is no window manager: the window is given the keyboard.
        self.tool("windowfocus", "--sync", window)

    def key(self, *keys):
        self.tool("key", "--clearmodifiers", "--delay", "30", *keys)

    def type_text(self, text):
        self.tool("type", "--delay", "20", text)

    def move(self, x, y):
        self.tool("mousemove", "--sync", str(x), str(y))

    def click(self, x, y, repeat=1, shift=False):
        self.move(x, y)
        if shift:
            self.tool("keydown", "shift")
        self.tool("click", "--repeat", str(repeat), "--delay", "80", "1")
        if shift:
            self.tool("keyup", "shift")

    def drag(self, start, end, steps=10):
        self.move(*start)
        self.tool("mousedown", "1")
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        self.tool("mouseup", "1")

    def screenshot(self, name):
        self.step_number += 1
        if not os.path.exists(os.path.join(self.framebuffer, "Xvfb_screen0")):
            return
        target = os.path.join(self.artefacts, "walk-%02d-%s.png" % (self.step_number, name))
        picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
        if picture:
            write_png(picture, target)
        print("step %d: %s (%s)" % (self.step_number, name, target), flush=True)

    def canvas_area(self, window):
        """The canvas of the window, below the ribbon and above the status
        bar and the scroll bars, once it shows."""
        x, y, width, height = self.geometry(window)

        def found():
            picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
            return canvas_top(picture, x + 20, y + 40, y + height - 40) if picture else None

        top = poll("the canvas below the ribbon", found, 120)
        return (x + 8, top + 4, x + width - 24, y + height - 40)

    def locate_any(self, area):
        picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
        return idea_shapes(picture, area) if picture else []

    def title_editor_open(self, area):
        """Whether an open title editor shows in area: its pale box (the page
        around it is white, idea fills are clear colours)."""
        picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
        if not picture:
            return False
        width, height, rgb = picture
        # The scroll bars along the view's right and lower edges are as pale.
        left, top, right, bottom = area[0], area[1], area[2] - 16, area[3] - 24
        pale = 0
        for y in range(top, bottom, 3):
            row = 3 * y * width
            for x in range(left, right, 3):
                i = row + 3 * x
                if rgb[i] == rgb[i + 1] == rgb[i + 2] == 250:
                    pale += 1
        return pale >= 200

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

    def locate(self, area):
        """The three ideas on the screen, named by their places from left to
        right as they were added: Alpha, Centre, Beta."""
        def found():
            picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
            shapes = idea_shapes(picture, area) if picture else []
            return shapes if len(shapes) == 3 else None
        shapes = poll("three ideas on the screen", found, 30)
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
        self.locate(self.canvas_area(reopened))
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
        tree = ElementTree.parse(self.saved)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the orbel executable")
    parser.add_argument("--artefacts", default=".", help="where the screenshots go")
    parser.add_argument("--display", help="an X display to use instead of starting Xvfb (to watch the walk)")
    arguments = parser.parse_args()
    needed = ["xdotool"] + ([] if arguments.display else ["Xvfb"])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIP
    walk = Walk(arguments)
    try:
        walk.run()
    except (WalkFailed, subprocess.TimeoutExpired, OSError, ElementTree.ParseError) as error:
        walk.screenshot("failed")
        print("FAILED: %s" % error, file=sys.stderr)
        return 1
    finally:
        walk.cleanup()
    print("walk passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
