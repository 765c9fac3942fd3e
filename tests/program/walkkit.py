#!/usr/bin/env python3
"""What the walks through the program from outside share.

An X server of their own (Xvfb, or the display given with --display), the
program started on it with a fresh home, xdotool's mouse and keys, the
screen read from Xvfb's framebuffer and kept as PNGs; for the walks that
read the program as a screen reader does, a D-Bus session of their own; and
one main() that checks the tools, runs a walk and reports it.

Exit codes of main(): 0 passed, 1 failed, 77 skipped (a tool missing).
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

    def pointer(self):
        """Where the pointer is, or None when xdotool cannot say."""
        output = self.tool("getmouselocation", "--shell", check=False)
        values = dict(line.split("=", 1) for line in output.splitlines() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"])
        except (KeyError, ValueError):
            return None

    def move(self, x, y):
        # xdotool's --sync waits until the pointer has left where it was:
        # asked to go where it already is, it waits about 15 s for nothing.
        if self.pointer() == (x, y):
            return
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

    def screen_now(self):
        picture = read_xwd(os.path.join(self.framebuffer, "Xvfb_screen0"))
        if picture is None:
            raise WalkFailed("the screen cannot be read")
        return picture

    def start_with_map(self, name, source=None, text=None):
        """Starts the program on a map in the walk's own files: a copy of
        source, or text written there."""
        path = os.path.join(self.root, "files", name)
        if source is not None:
            shutil.copyfile(source, path)
        else:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        self.start_program(path)
        return path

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


# The screen reader's side: AT-SPI over a D-Bus session of the walk's own.

SYSTEM_PYTHON = "/usr/bin/python3"
IN_SESSION = "ORBEL_ACCESS_OUTSIDE_SESSION"


def has_pyatspi():
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return False
    return True


def restart(arguments, script):
    """Runs the script again, under the system's Python when ours lacks
    pyatspi, inside a D-Bus session of its own."""
    python = sys.executable
    if not has_pyatspi():
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True) \
            if os.path.exists(SYSTEM_PYTHON) else None
        if probe is None or probe.returncode != 0:
            print("skipped: pyatspi is not installed (python3-pyatspi)")
            return SKIP
        python = SYSTEM_PYTHON
    environment = dict(os.environ)
    environment[IN_SESSION] = "1"
    # The accessibility bus keeps its socket in the runtime folder.
    runtime = tempfile.mkdtemp(prefix="orbel-access-runtime-")
    os.chmod(runtime, 0o700)
    environment["XDG_RUNTIME_DIR"] = runtime
    try:
        return subprocess.run(["dbus-run-session", "--", python, os.path.abspath(script), *arguments],
                              env=environment).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main(walk_class, description, script, map_help=None, accessible=False, passed="walk passed", tools=()):
    """Runs a walk as its script's main: the arguments (--map only when
    map_help names it), the tools it needs (xdotool, Xvfb and the walk's
    own tools; else skipped), a D-Bus session for an accessible walk, a
    screenshot when it fails, cleanup always."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--program", required=True, help="the orbel executable")
    if map_help:
        parser.add_argument("--map", required=True, help=map_help)
    parser.add_argument("--artefacts", default=".", help="where the screenshots go")
    parser.add_argument("--display", help="an X display to use instead of starting Xvfb (to watch the walk)")
    arguments = parser.parse_args()
    if not map_help:
        arguments.map = None
    needed = ["xdotool", *tools] + (["dbus-run-session"] if accessible else []) \
        + ([] if arguments.display else ["Xvfb"])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIP
    if accessible and os.environ.get(IN_SESSION) != "1":
        return restart(sys.argv[1:], script)
    walk = walk_class(arguments)
    try:
        walk.run()
    except (WalkFailed, subprocess.TimeoutExpired, OSError) as error:
        walk.screenshot("failed")
        print("FAILED: %s" % error, file=sys.stderr)
        return 1
    finally:
        walk.cleanup()
    print(passed)
    return 0
