#!/usr/bin/env python3
"""Chooses, for each source of a target with a precompiled header, the part
of that header it may be compiled with: the lines of the header that the
source includes itself, directly or through other headers.

A source that includes every header the precompiled header names compiles
with it as it would without it. One that does not would hide a missing
include; it is compiled instead with a precompiled header of only the lines
it includes (a "part"), built once for every source that includes the same
lines, or with the largest built part whose lines it includes, or without
one. The files that no such part fits share parts of the lines that those
including the most common line among them all include. tools/check-pch.py still proves with the real preprocessor what this
decides from include lines alone (conditional includes count as taken, so
a source may be taken to include more than it does: check-pch then compiles
it again).

    tools/pch-parts.py --root DIR [--system DIR]... [--users N] --line LINE... -- FILE...

--line gives each include line of the precompiled header (#include <QString>
or #include "model/node/node.h"), --system the folders where <...> includes
are found (Qt's), --users the least number of files for which a part is
built (default 5: building a part costs about as much as compiling two
sources without any). FILE is a source, or a header checked on its own.

Prints one line per part, "part N LINE|LINE...", then one per file,
"file N PATH", where N is the part's number, "all" for the whole header and
"none" for no precompiled header.
"""

import importlib.util
import os
import re
import sys

INCLUDE_NAME = re.compile(r'#\s*include\s*[<"]([^>"]+)[>"]')


def load_scanner():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "common-headers.py")
    spec = importlib.util.spec_from_file_location("common_headers", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.Scanner


def names_of(line, scanner):
    """The file names that count as including the line's header, as
    tools/check-pch.py counts them: the name, and for a Qt header that only
    includes another one (<QList> includes "qlist.h"), that one too. A name
    with folders is matched on its whole path's tail."""
    name = INCLUDE_NAME.search(line).group(1)
    if "/" in name:
        return {name}
    names = {name}
    for directory in scanner.system:
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read(4096)
            inner = INCLUDE_NAME.findall(text)
            if len(inner) == 1 and len(text) < 200:
                names.add(os.path.basename(inner[0]))
            break
    return names


def includes_line(closure_names, closure_paths, names):
    for name in names:
        if "/" in name:
            if any(path.endswith("/" + name) for path in closure_paths):
                return True
        elif name in closure_names:
            return True
    return False


def main(argv):
    root = None
    system = []
    users = 5
    lines = []
    files = []
    args = iter(argv)
    for arg in args:
        if arg == "--root":
            root = os.path.abspath(next(args))
        elif arg == "--system":
            system.append(os.path.abspath(next(args)))
        elif arg == "--users":
            users = int(next(args))
        elif arg == "--line":
            lines.append(next(args))
        elif arg == "--":
            files.extend(args)
        else:
            files.append(arg)
    if not root or not lines:
        print(__doc__, file=sys.stderr)
        return 2
    Scanner = load_scanner()
    scanner = Scanner(root, system)
    line_names = [names_of(line, scanner) for line in lines]

    present_of = {}
    for path in files:
        closure = scanner.closure(os.path.abspath(path))
        closure_names = {os.path.basename(p) for p in closure}
        present_of[path] = tuple(line for line, names in zip(lines, line_names)
                                 if includes_line(closure_names, closure, names))

    # The parts: each set of lines that enough files include exactly; then,
    # for the files no part fits, the <...> lines among theirs, when enough
    # of them share those (as tools/check-pch.py chooses its parts).
    groups = {}
    for path, present in present_of.items():
        if len(present) < len(lines) and present:
            groups.setdefault(present, []).append(path)
    built = [present for present, group in groups.items() if len(group) >= users]

    def fits(part, present):
        return set(part) <= set(present)

    cores = {}
    for present, group in groups.items():
        if present in built or any(fits(part, present) for part in built):
            continue
        core = tuple(line for line in present if "<" in line)
        if core:
            cores[core] = cores.get(core, 0) + len(group)
    built += [core for core, count in cores.items() if count >= users and core not in built]
    # The files that still fit no part: those that include the line most of
    # them include share a part of the lines they all include, again until
    # too few are left (a header that includes only <QPointF> still reaches
    # <QtGlobal>, which every precompiled header names first).
    while True:
        unfit = [present for present, group in groups.items()
                 for _ in group if not any(fits(part, present) for part in built)]
        counts = {}
        for present in unfit:
            for line in present:
                counts[line] = counts.get(line, 0) + 1
        if not counts:
            break
        line = max(lines, key=lambda candidate: counts.get(candidate, 0))
        if counts.get(line, 0) < users:
            break
        sharing = [present for present in unfit if line in present]
        common = tuple(other for other in lines if all(other in present for present in sharing))
        if common in built:
            break
        built.append(common)
    built.sort(key=lambda part: (-len(part), part))

    for index, part in enumerate(built):
        print(f"part {index} " + "|".join(part))
    for path in files:
        present = present_of[path]
        if len(present) == len(lines):
            choice = "all"
        else:
            fitting = [index for index, part in enumerate(built) if fits(part, present)]
            # built is sorted largest first: the first that fits covers most.
            choice = str(fitting[0]) if fitting else "none"
        print(f"file {choice} {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
