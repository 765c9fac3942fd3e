#!/usr/bin/env python3
"""Prints the project headers that nearly every one of the given sources
includes, directly or through other project headers: the candidates for a
precompiled header of the target that compiles them.

    tools/common-headers.py --root DIR [--share S] [--exclude DIR]... SOURCE...

Follows only the project's own quoted includes (relative to the including
file's folder, then to --root), without the preprocessor, so conditional
includes count as taken. That only decides what is worth precompiling:
tools/check-pch.py still proves for each source, with the real preprocessor,
that it includes everything its precompiled header holds. Prints one header
per line, relative to --root, headers included by another printed one left
out.

--share is the least part of the sources whose includes must reach a header
(default 0.9); headers under an --exclude folder are never printed.
"""

import os
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


class Scanner:
    def __init__(self, root):
        self.root = root
        self.direct = {}

    def includes(self, path):
        """The project files that path includes directly, in order."""
        if path not in self.direct:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = COMMENTS.sub("", f.read())
            except OSError:
                text = ""
            found = []
            for name in QUOTED.findall(text):
                for base in (os.path.dirname(path), self.root):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(candidate):
                        found.append(candidate)
                        break
            self.direct[path] = found
        return self.direct[path]

    def closure(self, path):
        """Every project file path reaches, in order of first inclusion."""
        seen = {}
        stack = [path]
        order = []
        while stack:
            current = stack.pop()
            for included in self.includes(current):
                if included not in seen:
                    seen[included] = True
                    order.append(included)
                    stack.append(included)
        return order


def main(argv):
    root = None
    share = 0.9
    excluded = []
    sources = []
    args = iter(argv)
    for arg in args:
        if arg == "--root":
            root = os.path.abspath(next(args))
        elif arg == "--share":
            share = float(next(args))
        elif arg == "--exclude":
            excluded.append(os.path.abspath(next(args)) + os.sep)
        else:
            sources.append(os.path.abspath(arg))
    if not root or not sources:
        print(__doc__, file=sys.stderr)
        return 2
    scanner = Scanner(root)
    closures = [scanner.closure(source) for source in sources]
    counts = {}
    for closure in closures:
        for header in closure:
            counts[header] = counts.get(header, 0) + 1
    needed = share * len(sources)
    ordered = {}
    for closure in closures:
        ordered.update((header, True) for header in closure)
    common = [header for header in ordered
              if counts[header] >= needed and header.endswith(".h")
              and not any(header.startswith(folder) for folder in excluded)]
    reached = set()
    for header in common:
        reached.update(scanner.closure(header))
    for header in common:
        if header not in reached:
            print(os.path.relpath(header, root))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
