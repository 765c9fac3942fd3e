#!/usr/bin/env python3
"""Proves that a build with precompiled headers would also compile without them.

A precompiled header is included before the first line of every source that
uses it, so a source that forgets an include can still compile. For every
such source in the build's compile_commands.json, this check lists what the
source includes when it is compiled without the header (clang-scan-deps,
which reads each file once for the whole build). When every header the
precompiled header names is among them, the build without it sees the same
declarations: the source's own code comes after its includes, and each header
compiles on its own (tools/check-headers.sh). The few sources that do not
include all of them are compiled again (-fsyntax-only) with a precompiled
header of some of the headers that they do include themselves (the same
argument holds for any such part), or without one, so that a missing include
fails here.

A part is built only when at least two sources use it: building a
precompiled header costs more than parsing its headers once. A source whose
own part would serve it alone borrows the largest part built for others that
it includes all of (its system headers alone, for one), or compiles without.

    tools/check-pch.py [build folder]

The build folder defaults to the test command's (build/test). Exits 0 when the
build uses no precompiled header.
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PCH_FLAGS = re.compile(
    r"\s-Xclang -include-pch -Xclang (?P<pch>\S+) -Xclang -include -Xclang (?P<hxx>\S+)")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
OUTPUT_FLAG = re.compile(r"\s-o\s+\S+")
DEPFILE_FLAGS = re.compile(r"\s-MD\s+-MT\s+\S+\s+-MF\s+\S+")
EMIT_PCH = re.compile(r"\s-Xclang -emit-pch -Xclang -include -Xclang (?P<hxx>\S+)")


def find_tool(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


def compiler_command(command):
    """The command without its launcher (ccache, cmake -E env ...)."""
    words = shlex.split(command)
    for i, word in enumerate(words):
        base = os.path.basename(word)
        if re.match(r"^(clang\+\+|clang|c\+\+|g\+\+)(-\d+)?$", base):
            return words[i:]
    return words


def alternatives(name, command):
    """The file names that count as including <name>: the name itself, and for
    a header that only includes another one (Qt's <QList> includes "qlist.h"),
    that one too, as a source may include it through another header. A name
    with folders ("model/node/node.h") is matched on its whole path."""
    if "/" in name:
        return {name}
    names = {os.path.basename(name)}
    for directory in re.findall(r"(?:^|\s)-(?:I|isystem)\s*(\S+)", command):
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read(4096)
            inner = INCLUDE_LINE.findall(text)
            if len(inner) == 1 and len(text) < 200:
                names.add(os.path.basename(inner[0]))
            break
    return names


class Included:
    """What one source includes, asked by file name or by a path's tail."""

    def __init__(self, files):
        self.paths = {os.path.realpath(f) for f in files}
        self.names = {os.path.basename(f) for f in files}

    def any_of(self, names):
        for name in names:
            if "/" in name:
                if any(path.endswith("/" + name) for path in self.paths):
                    return True
            elif name in self.names:
                return True
        return False


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ORBEL_TEST_BUILD_DIR", "build/test")
    database = os.path.join(build_dir, "compile_commands.json")
    if not os.path.isfile(database):
        print(f"check-pch: no {database}; build first", file=sys.stderr)
        return 2
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)

    checked = []   # (entry, its precompiled header's .hxx)
    lines_of = {}  # .hxx: its include lines, each with the names that count as including it
    pch_builds = {}  # .hxx: the entry that builds its precompiled header
    for entry in entries:
        emit = EMIT_PCH.search(entry["command"])
        if emit:
            pch_builds[emit.group("hxx")] = entry
            continue
        match = PCH_FLAGS.search(entry["command"])
        if not match:
            continue
        hxx = match.group("hxx")
        if hxx not in lines_of:
            with open(hxx, encoding="utf-8") as f:
                lines_of[hxx] = [(line, alternatives(name, entry["command"]))
                                 for line in f.read().splitlines()
                                 for name in INCLUDE_LINE.findall(line)]
        plain = PCH_FLAGS.sub("", entry["command"])
        checked.append(({"directory": entry["directory"], "file": entry["file"],
                         "command": shlex.join(compiler_command(plain)),
                         "with_pch": entry["command"]}, hxx))
    if not checked:
        print("check-pch: the build uses no precompiled header")
        return 0

    scanner = find_tool("clang-scan-deps-14", "clang-scan-deps")
    if not scanner:
        print("check-pch: clang-scan-deps not found (tools/install-deps.sh installs it)", file=sys.stderr)
        return 2
    jobs = int(os.environ.get("ORBEL_JOBS", str(os.cpu_count() or 2)))
    with tempfile.TemporaryDirectory() as tmp:
        plain_db = os.path.join(tmp, "compile_commands.json")
        with open(plain_db, "w", encoding="utf-8") as f:
            json.dump([{key: entry[key] for key in ("directory", "file", "command")} for entry, _ in checked], f)
        scan = subprocess.run([scanner, f"-compilation-database={plain_db}", "-j", str(jobs)],
                              capture_output=True, text=True)
        if scan.returncode != 0:
            print(scan.stdout + scan.stderr, file=sys.stderr)
            print("check-pch: a source does not even preprocess without its precompiled header", file=sys.stderr)
            return 1

        # Make-style rules, one per source: "object: source \\ header \\ ...".
        includes = {}
        for rule in re.split(r"\n(?=\S)", scan.stdout.replace("\\\n", " ")):
            target, _, deps = rule.partition(": ")
            words = deps.split()
            if words:
                includes[os.path.realpath(words[0])] = Included(words[1:])

        # What each source that does not include all of its precompiled
        # header is compiled with: the part of it that the source includes.
        partial = {}  # (hxx, included lines): [entries]
        for entry, hxx in checked:
            seen = includes.get(os.path.realpath(entry["file"]))
            if seen is None:
                print(f"check-pch: no include list for {entry['file']}", file=sys.stderr)
                return 1
            lines = lines_of[hxx]
            present = tuple(line for line, either in lines if seen.any_of(either))
            if len(present) < len(lines):
                partial.setdefault((hxx, present), []).append(entry)

        # Which parts are built: each set of included lines that two sources
        # share; then, for the sources that no part fits yet, the system
        # headers among their lines when two of them share those.
        def fits(part, lines):
            return set(part[1]) <= set(lines)

        built = {key for key, group in partial.items() if key[1] and key[0] in pch_builds and len(group) >= 2}
        system = {}
        for key, group in partial.items():
            hxx, present = key
            if key in built or hxx not in pch_builds or any(b[0] == hxx and fits(b, present) for b in built):
                continue
            core = (hxx, tuple(line for line in present if re.search(r"#\s*include\s*<", line)))
            if core[1]:
                system[core] = system.get(core, 0) + len(group)
        built |= {core for core, count in system.items() if count >= 2}

        def part_of(key):
            """The largest built part that the sources of key include whole."""
            fitting = [b for b in built if b[0] == key[0] and fits(b, key[1])]
            return max(fitting, key=lambda b: (len(b[1]), b[1])) if fitting else None

        def build_part(key):
            hxx, present = key
            index = sorted(built).index(key)
            part_hxx = os.path.join(tmp, f"part{index}.hxx")
            part_pch = os.path.join(tmp, f"part{index}.hxx.pch")
            with open(hxx, encoding="utf-8") as f:
                text = [line for line in f.read().splitlines()
                        if not INCLUDE_LINE.search(line) or line in present]
            with open(part_hxx, "w", encoding="utf-8") as f:
                f.write("\n".join(text) + "\n")
            builder = pch_builds[hxx]
            command = DEPFILE_FLAGS.sub("", builder["command"])
            command = command.replace(f"-Xclang -include -Xclang {hxx}", f"-Xclang -include -Xclang {part_hxx}")
            command = OUTPUT_FLAG.sub(f" -o {part_pch}", command)
            command = shlex.join(compiler_command(command))
            result = subprocess.run(command, shell=True, cwd=builder["directory"], capture_output=True, text=True)
            if result.returncode != 0:
                return key, None, result.stdout + result.stderr
            return key, (part_pch, part_hxx), None

        parts = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for key, part, error in pool.map(build_part, sorted(built)):
                if error:
                    print(f"check-pch: a part of {key[0]} does not build:\n{error}", file=sys.stderr)
                    return 1
                parts[key] = part

        def compile_alone(item):
            entry, part = item
            if part:
                pch, part_hxx = part
                command = PCH_FLAGS.sub(f" -Xclang -include-pch -Xclang {pch} -Xclang -include -Xclang {part_hxx}",
                                        entry["with_pch"])
                command = shlex.join(compiler_command(command))
            else:
                command = entry["command"]
            command = OUTPUT_FLAG.sub("", DEPFILE_FLAGS.sub("", command)) + " -fsyntax-only"
            result = subprocess.run(command, shell=True, cwd=entry["directory"], capture_output=True, text=True)
            return entry, result

        work = [(entry, parts[part_of(key)] if part_of(key) else None)
                for key, group in sorted(partial.items()) for entry in group]
        failures = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for entry, result in pool.map(compile_alone, work):
                if result.returncode != 0:
                    failures += 1
                    print(f"check-pch: {entry['file']} does not compile without the precompiled header:\n"
                          f"{result.stdout}{result.stderr}", file=sys.stderr)
    with_part = sum(1 for _, part in work if part)
    print(f"check-pch: {len(checked)} sources use a precompiled header; "
          f"{len(checked) - len(work)} include all of it themselves, "
          f"{with_part} compiled with a part of it that they include ({sum(1 for p in parts.values() if p)} parts), "
          f"{len(work) - with_part} without it, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
