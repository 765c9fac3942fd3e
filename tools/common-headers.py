#!/usr/bin/env python3
"""Prints the project headers that nearly every one of the given sources
includes, directly or through other project headers: the candidates for a
precompiled header of the target that compiles them.

    tools/common-headers.py --root DIR [--share S [--joint]] [--exclude DIR]... [--system DIR]... SOURCE...

Follows the project's own quoted includes (relative to the including file's
folder, then to --root), and with --system the <...> includes found in those
folders (Qt's), without the preprocessor, so conditional includes count as
taken. That only decides what is worth precompiling:
tools/check-pch.py still proves for each source, with the real preprocessor,
that it includes everything its precompiled header holds. Prints one header
per line, relative to --root, or as <name> when found in a --system folder,
headers included by another printed one left out.

--share is the least part of the sources whose includes must reach a header
(default 0.9), with --joint the least part that must reach all the headers
printed; headers under an --exclude folder are never printed.
"""

import os
import re
import sys

ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
CONDITIONAL = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)$", re.M)
# Macros that no build of ours defines: Qt's extra includes for old code
# (qwidget.h includes qevent.h under QT_INCLUDE_COMPAT), which taken as
# included made the parts hold headers their files never see.
NEVER_DEFINED = {"QT_INCLUDE_COMPAT"}
TESTED_MACRO = re.compile(r"^\s*(?:defined\s*\(?\s*)?(\w+)\s*\)?\s*$")


def included_text(text):
    """The text without the lines that a conditional on a macro of
    NEVER_DEFINED leaves out; any other conditional counts as taken."""
    kept = []
    stack = []  # per open conditional: [its branch is left out, its #else is]
    position = 0
    for match in CONDITIONAL.finditer(text):
        if not any(out for out, _ in stack):
            kept.append(text[position:match.start()])
        position = match.end()
        word, tested = match.group(1), TESTED_MACRO.match(match.group(2))
        never = bool(tested) and tested.group(1) in NEVER_DEFINED
        if word in ("if", "ifdef"):
            stack.append([never, False])
        elif word == "ifndef":
            stack.append([False, never])
        elif stack and word == "else":
            stack[-1] = [stack[-1][1], False]
        elif stack and word == "elif":
            stack[-1] = [False, False]
        elif stack and word == "endif":
            stack.pop()
    if not any(out for out, _ in stack):
        kept.append(text[position:])
    return "".join(kept)


class Scanner:
    """Follows quoted includes relative to the including file and to root;
    with system folders, also <...> includes found in them (Qt's headers:
    a quoted include inside one is found beside it), in order."""

    def __init__(self, root, system=()):
        self.root = root
        self.system = list(system)
        self.direct = {}

    def includes(self, path):
        """The files that path includes directly, in order."""
        if path not in self.direct:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = included_text(COMMENTS.sub("", f.read()))
            except OSError:
                text = ""
            found = []
            for quoted, angled in ANY_INCLUDE.findall(text):
                if quoted:
                    bases = [os.path.dirname(path), self.root] + self.system
                elif self.system:
                    bases = [self.root] + self.system
                else:
                    continue
                for base in bases:
                    candidate = os.path.normpath(os.path.join(base, quoted or angled))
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
    joint = False
    excluded = []
    system = []
    sources = []
    args = iter(argv)
    for arg in args:
        if arg == "--root":
            root = os.path.abspath(next(args))
        elif arg == "--share":
            share = float(next(args))
        elif arg == "--joint":
            joint = True
        elif arg == "--exclude":
            excluded.append(os.path.abspath(next(args)) + os.sep)
        elif arg == "--system":
            system.append(os.path.abspath(next(args)))
        else:
            sources.append(os.path.abspath(arg))
    if not root or not sources:
        print(__doc__, file=sys.stderr)
        return 2
    scanner = Scanner(root, system)

    def system_name(header):
        """<name> of a header found in a --system folder, or None."""
        names = [os.path.relpath(header, folder) for folder in system
                 if header.startswith(folder + os.sep)]
        return f"<{min(names, key=len)}>" if names else None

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
              if counts[header] >= needed and (header.endswith(".h") or system_name(header))
              and not any(header.startswith(folder) for folder in excluded)]
    if joint:
        # Most reached first, each only while that many sources still
        # reach all of those taken.
        sets = [set(closure) for closure in closures]
        together = list(range(len(sources)))
        taken = []
        for header in sorted(common, key=lambda h: -counts[h]):
            still = [i for i in together if header in sets[i]]
            if len(still) >= needed:
                taken.append(header)
                together = still
        common = [header for header in common if header in taken]
    reached = set()
    for header in common:
        reached.update(scanner.closure(header))
    for header in common:
        if header not in reached:
            print(system_name(header) or os.path.relpath(header, root))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
