#!/usr/bin/env python3
"""Measures what each header costs to parse, for tools/pch-parts.py: the
time the compiler spends in the header's own text (its includes not
counted), read from clang's -ftime-trace of a sample of the build's sources
compiled without any precompiled header.

    tools/header-costs.py [--sample N] [--match REGEX] [--out FILE] [build folder]

The build folder (default build/test) must have been built: its
compile_commands.json gives the commands. N sources (default 60), spread
over the build's libraries and test folders, or those whose path matches
REGEX, are compiled once more into a temporary folder, ORBEL_JOBS at a time.
FILE (default tools/header-costs.tsv, beside this script) receives one line
per header, "MILLISECONDS<TAB>NAME", the median over the samples that parse
it; NAME is the path inside the source tree, or for a header outside it the
path below its last "include" folder ("c++/12/vector",
"x86_64-linux-gnu/qt6/QtCore/qstring.h"). It also prints, per sample, how
the compile divides into headers, the source's own text and the back end.
"""

import concurrent.futures
import importlib.util
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


def load_check_pch():
    """tools/check-pch.py, for how it reads the build's commands."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-pch.py")
    spec = importlib.util.spec_from_file_location("check_pch", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def header_key(path, root):
    """The name a header is listed under (see the module's text)."""
    path = os.path.normpath(path)
    if path.startswith(root + os.sep):
        return os.path.relpath(path, root)
    marker = os.sep + "include" + os.sep
    at = path.rfind(marker)
    return path[at + len(marker):] if at >= 0 else path


class HeaderCosts:
    """The table this script writes, read: what a header costs to parse, in
    milliseconds. A header of the source tree that it does not list (a new
    one) costs its size times the rate its last line gives (the table's own
    headers' time per byte); one outside the tree that it does not list
    costs nothing: the samples cover what the build parses, and a reader
    of include lines that takes every conditional include reaches many
    headers that no compile does (the C++ library's parallel and debug
    modes, every processor's intrinsics)."""

    def __init__(self, path, root):
        self.root = root
        self.table = {}
        self.per_byte = 0.0
        if path and os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("# per byte "):
                        self.per_byte = float(line.split()[3])
                    elif not line.startswith("#") and "\t" in line:
                        ms, key = line.rstrip("\n").split("\t", 1)
                        self.table[key] = float(ms)

    def cost(self, path):
        key = header_key(path, self.root)
        if key in self.table:
            return self.table[key]
        if not os.path.normpath(path).startswith(self.root + os.sep):
            return 0.0
        try:
            return os.path.getsize(path) * self.per_byte
        except OSError:
            return 0.0


def samples(entries, count, match, check_pch):
    """Entries that compile a real source, spread over the build."""
    usable = []
    for entry in entries:
        if check_pch.EMIT_PCH.search(entry["command"]) or "_headers/" in entry["file"]:
            continue
        try:
            with open(entry["file"], encoding="utf-8") as f:
                text = f.read()
        except OSError:
            continue
        if check_pch.PLACEHOLDER.fullmatch(text) or not text.strip() or "'s unit." in text.splitlines()[0]:
            continue
        usable.append(entry)
    usable.sort(key=lambda e: e["file"])
    if match:
        pattern = re.compile(match)
        return [e for e in usable if pattern.search(e["file"])]
    if len(usable) <= count:
        return usable
    step = len(usable) / count
    return [usable[int(i * step)] for i in range(count)]


def trace(entry, tmp, index, check_pch):
    """Compiles the entry without a precompiled header; returns its
    -ftime-trace events."""
    command = check_pch.PCH_FLAGS.sub("", check_pch.DEPFILE_FLAGS.sub("", entry["command"]))
    output = os.path.join(tmp, f"sample{index}.o")
    command = check_pch.OUTPUT_FLAG.sub(f" -o {shlex.quote(output)}", command)
    words = check_pch.compiler_command(command) + ["-ftime-trace", "-ftime-trace-granularity=0"]
    result = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
    if result.returncode != 0:
        return entry, None, result.stderr
    with open(os.path.splitext(output)[0] + ".json", encoding="utf-8") as f:
        events = json.load(f)["traceEvents"]
    os.remove(output)
    return entry, events, None


def own_times(events):
    """Milliseconds spent in each file's own text, and the compile's totals."""
    sources = sorted((e for e in events if e.get("name") == "Source" and e.get("ph") == "X"),
                     key=lambda e: (e["ts"], -e["dur"]))
    own = {}
    stack = []  # [end, path, dur, children's dur]

    def close(item):
        own[item[1]] = own.get(item[1], 0.0) + (item[2] - item[3]) / 1000.0

    for event in sources:
        start, dur = event["ts"], event["dur"]
        while stack and stack[-1][0] <= start:
            close(stack.pop())
        if stack:
            stack[-1][3] += dur
        stack.append([start + dur, event["args"]["detail"], dur, 0])
    while stack:
        close(stack.pop())
    totals = {e["name"]: e["dur"] / 1000.0 for e in events
              if e.get("ph") == "X" and e.get("name") in ("Frontend", "Backend", "ExecuteCompiler")}
    return own, totals


def main(argv):
    count = 60
    match = None
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "header-costs.tsv")
    build_dir = "build/test"
    args = iter(argv)
    for arg in args:
        if arg == "--sample":
            count = int(next(args))
        elif arg == "--match":
            match = next(args)
        elif arg == "--out":
            out = next(args)
        elif arg.startswith("-"):
            print(__doc__, file=sys.stderr)
            return 2
        else:
            build_dir = arg
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build_abs = os.path.abspath(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    check_pch = load_check_pch()
    chosen = samples(entries, count, match, check_pch)
    if not chosen:
        print("header-costs: no source to sample", file=sys.stderr)
        return 2
    jobs = int(os.environ.get("ORBEL_JOBS", str(os.cpu_count() or 2)))
    per_header = {}
    paths = {}
    # The front end's time outside the headers is the source's own, with the
    # templates instantiated at its end.
    print(f"{'headers':>8} {'own':>7} {'backend':>8} {'total':>8}  ms, source")
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, events, error in pool.map(lambda item: trace(item[1], tmp, item[0], check_pch),
                                            enumerate(chosen)):
            if events is None:
                print(f"header-costs: {entry['file']} does not compile:\n{error}", file=sys.stderr)
                return 1
            own, totals = own_times(events)
            source = os.path.realpath(entry["file"])
            headers = 0.0
            for path, ms in own.items():
                real = os.path.realpath(path)
                if real == source:
                    continue
                headers += ms
                if real.startswith(build_abs + os.sep) or real.endswith(".cpp"):
                    continue  # generated, or a test source of a unit
                key = header_key(real, root)
                per_header.setdefault(key, []).append(ms)
                paths[key] = real
            rest = totals.get("ExecuteCompiler", 0.0) - totals.get("Backend", 0.0) - headers
            print(f"{headers:8.0f} {rest:7.0f} "
                  f"{totals.get('Backend', 0.0):8.0f} {totals.get('ExecuteCompiler', 0.0):8.0f}  "
                  f"{os.path.relpath(entry['file'], root)}")
    lines = []
    measured_ms = measured_bytes = 0.0
    for key in sorted(per_header):
        times = sorted(per_header[key])
        ms = times[len(times) // 2]
        lines.append(f"{ms:.2f}\t{key}\n")
        if paths[key].startswith(root + os.sep):
            measured_ms += ms
            measured_bytes += os.path.getsize(paths[key])
    with open(out, "w", encoding="utf-8") as f:
        f.write(f"# Parse cost of each header's own text, milliseconds (tools/header-costs.py, "
                f"{len(chosen)} sources of the sanitized test build).\n")
        f.writelines(lines)
        # What a header of the source tree that the table does not list
        # costs per byte (as its listed headers do).
        f.write(f"# per byte {measured_ms / max(measured_bytes, 1.0):.3g}\n")
    print(f"header-costs: {len(lines)} headers from {len(chosen)} sources into {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
