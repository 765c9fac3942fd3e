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

    tools/pch-parts.py --root DIR [--system DIR]... [--users N] [--clusters K --exclude DIR]
                       [--unit-size N --grouped FILE...] --line LINE... -- FILE...

--line gives each include line of the precompiled header (#include <QString>
or #include "model/node/node.h"), --system the folders where <...> includes
are found (Qt's), --users the least number of compiles for which a part
is built (default 5: building a part costs about as much as compiling two
sources without any). FILE is a source, or a header checked on its own.

Files are counted by the compiles that parse them: a source given with
--grouped compiles in a unit of up to --unit-size sources of one part
(tools/check-test-names.py), which parses the part's headers once for all
of them, so it counts as that share of a compile; any other file as one.

With --clusters, up to K more parts are chosen for groups of files that
share more than the precompiled header: each holds lines of the header and
other headers outside the --exclude folder (the target's own, which a
precompiled header, a system header, would hide warnings in) that its files
all include themselves, chosen where the headers parsed once instead of in
every file outweigh building the part. A file then compiles with the
fitting part (or the whole header) that holds the most.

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


class Clusters:
    """Parts for groups of files that include more than the precompiled
    header in common (--clusters). Each candidate line is a header outside
    the excluded folders that a file inside them includes directly; a
    line's weight is the size of the headers it reaches, a part's the size
    of all they reach together (what a file compiled with it need not
    parse)."""

    # In bytes of header text: a file compiled with a part spends about a
    # second less per megabyte the part holds; building a part costs about
    # a second and a half per megabyte and a second more (the sanitized
    # test build, measured).
    BUILD = 1.5
    START = 1_000_000
    # A line is a candidate when this part of the files reach it.
    SHARE = 0.15

    def __init__(self, scanner, excluded, lines, files, present_of, users, weight_of):
        self.scanner = scanner
        self.users = users
        self.weight_of = weight_of
        self.index = {}
        self.sizes = []
        closures = {path: scanner.closure(os.path.abspath(path)) for path in files}

        def inside(path):
            return any(path.startswith(folder) for folder in excluded)

        def system_name(path):
            """<name> of a header in a system folder, the shortest, or None."""
            names = [os.path.relpath(path, folder) for folder in scanner.system
                     if path.startswith(folder + os.sep)]
            return f"<{min(names, key=len)}>" if names else None

        # The candidates: the headers a file of the folder includes
        # directly, outside it, in the order they are first reached.
        entries = {}
        for path in files:
            for reached in [os.path.abspath(path)] + closures[path]:
                if reached != os.path.abspath(path) and not inside(reached):
                    continue
                for included in scanner.includes(reached):
                    if not inside(included) and included not in entries:
                        if included.endswith(".h") or system_name(included):
                            entries[included] = True
        counts = {}
        for path in files:
            for reached in set(closures[path]):
                if reached in entries:
                    counts[reached] = counts.get(reached, 0) + weight_of[path]
        compiles = sum(weight_of[path] for path in files)
        # The precompiled header's lines first, as it names them.
        self.lines = list(lines)
        self.pch_lines = len(lines)
        self.line_paths = [self.resolve(line) for line in lines]
        known = set(self.line_paths)
        for path in entries:
            if path in known or counts.get(path, 0) < max(self.users, self.SHARE * compiles):
                continue
            name = system_name(path) or '"' + os.path.relpath(path, scanner.root) + '"'
            self.lines.append("#include " + name)
            self.line_paths.append(path)
            known.add(path)
        self.masks = [self.mask([path] + scanner.closure(path)) if path else 0 for path in self.line_paths]
        # Which lines each file includes: the precompiled header's as
        # tools/check-pch.py counts them, the others by path.
        self.files = files
        self.present = {}
        for path in files:
            reached = set(closures[path])
            own = set(present_of[path])
            self.present[path] = frozenset(i for i, line in enumerate(self.lines)
                                           if (line in own if i < len(lines) else self.line_paths[i] in reached))

    def resolve(self, line):
        name = INCLUDE_NAME.search(line).group(1)
        bases = [self.scanner.root] if '"' in line else self.scanner.system
        for base in bases:
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    def mask(self, paths):
        bits = 0
        for path in paths:
            if path not in self.index:
                self.index[path] = len(self.sizes)
                try:
                    self.sizes.append(os.path.getsize(path))
                except OSError:
                    self.sizes.append(0)
            bits |= 1 << self.index[path]
        return bits

    def size(self, bits):
        total = 0
        while bits:
            low = bits & -bits
            total += self.sizes[low.bit_length() - 1]
            bits ^= low
        return total

    def weight(self, part):
        bits = 0
        for i in part:
            bits |= self.masks[i]
        return self.size(bits)

    def choose(self, most, built, choices):
        """Adds up to <most> parts to <built> and moves each file onto the
        fitting part, or the whole header, that holds the most."""
        position = {line: i for i, line in enumerate(self.lines)}
        options = [(frozenset(position[line] for line in part), str(index)) for index, part in enumerate(built)]
        pch = frozenset(range(self.pch_lines))
        options.append((pch, "all"))
        weights = {}

        def weight(part):
            if part not in weights:
                weights[part] = self.weight(part)
            return weights[part]

        def held(s):
            return max((weight(part) for part, _ in options if part <= s), default=0)

        # Files that include the same lines decide alike.
        groups = {}
        for path in self.files:
            groups.setdefault(self.present[path], []).append(path)
        sets = list(groups)
        counts = [sum(self.weight_of[path] for path in groups[s]) for s in sets]
        current = [held(s) for s in sets]
        for _ in range(most):
            part, gain = self.best(sets, counts, current, weight)
            if part is None or gain <= 0:
                break
            built.append(tuple(self.lines[i] for i in sorted(part)))
            options.append((part, str(len(built) - 1)))
            w = weight(part)
            current = [max(c, w) if part <= s else c for s, c in zip(sets, current)]
        for s in sets:
            # The whole header wins a tie: it is built anyway.
            best = max(((weight(part), name == "all", name) for part, name in options if part <= s), default=None)
            for path in groups[s]:
                choices[path] = best[2] if best else "none"

    def best(self, sets, counts, current, weight):
        """The part of lines that some files all include that saves the most
        over what those files hold now, and what it saves: grown a line at a
        time (each step taking every line that all files left include),
        keeping the best on the way."""
        members = list(range(len(sets)))
        part = frozenset()
        best_part, best_gain = None, 0
        while True:
            common = frozenset.intersection(*(sets[g] for g in members))
            part = part | common
            w = weight(part)
            gain = sum(counts[g] * max(0, w - current[g]) for g in members) - (self.BUILD * w + self.START)
            if sum(counts[g] for g in members) >= self.users and gain > best_gain:
                best_part, best_gain = part, gain
            # The next line: the one whose files gain the most with it.
            lines = {}
            for g in members:
                for i in sets[g] - part:
                    lines.setdefault(i, []).append(g)
            step = None
            for i, having in lines.items():
                if sum(counts[g] for g in having) < self.users:
                    continue
                bigger = part | {i} | frozenset.intersection(*(sets[g] for g in having))
                w = weight(bigger)
                gain = sum(counts[g] * max(0, w - current[g]) for g in having) - (self.BUILD * w + self.START)
                if step is None or gain > step[0]:
                    step = (gain, i, having)
            if step is None:
                return best_part, best_gain
            part = part | {step[1]}
            members = step[2]


def main(argv):
    root = None
    system = []
    users = 5
    clusters = 0
    excluded = []
    lines = []
    files = []
    grouped = set()
    unit_size = 1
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
        elif arg == "--clusters":
            clusters = int(next(args))
        elif arg == "--exclude":
            excluded.append(os.path.abspath(next(args)) + os.sep)
        elif arg == "--unit-size":
            unit_size = max(1, int(next(args)))
        elif arg == "--grouped":
            grouped.add(next(args))
        elif arg == "--":
            files.extend(args)
        else:
            files.append(arg)
    if not root or not lines:
        print(__doc__, file=sys.stderr)
        return 2
    # What each file costs to parse, in compiles.
    weight_of = {path: 1 / unit_size if path in grouped else 1 for path in files}

    def compiles(paths):
        return sum(weight_of[path] for path in paths)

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
    built = [present for present, group in groups.items() if compiles(group) >= users]

    def fits(part, present):
        return set(part) <= set(present)

    cores = {}
    for present, group in groups.items():
        if present in built or any(fits(part, present) for part in built):
            continue
        core = tuple(line for line in present if "<" in line)
        if core:
            cores[core] = cores.get(core, 0) + compiles(group)
    built += [core for core, count in cores.items() if count >= users and core not in built]
    # The files that still fit no part: those that include the line most of
    # them include share a part of the lines they all include, again until
    # too few are left (a header that includes only <QPointF> still reaches
    # <QtGlobal>, which every precompiled header names first).
    while True:
        unfit = [(present, weight_of[path]) for present, group in groups.items()
                 for path in group if not any(fits(part, present) for part in built)]
        counts = {}
        for present, weight in unfit:
            for line in present:
                counts[line] = counts.get(line, 0) + weight
        if not counts:
            break
        line = max(lines, key=lambda candidate: counts.get(candidate, 0))
        if counts.get(line, 0) < users:
            break
        sharing = [present for present, _ in unfit if line in present]
        common = tuple(other for other in lines if all(other in present for present in sharing))
        if common in built:
            break
        built.append(common)
    built.sort(key=lambda part: (-len(part), part))

    choices = {}
    for path in files:
        present = present_of[path]
        if len(present) == len(lines):
            choices[path] = "all"
        else:
            fitting = [index for index, part in enumerate(built) if fits(part, present)]
            # built is sorted largest first: the first that fits covers most.
            choices[path] = str(fitting[0]) if fitting else "none"
    if clusters:
        Clusters(scanner, excluded, lines, files, present_of, users, weight_of).choose(clusters, built, choices)
        # A part that the clusters left without files is not built.
        used = sorted({int(choice) for choice in choices.values() if choice.isdigit()})
        number = {str(old): str(new) for new, old in enumerate(used)}
        built = [built[old] for old in used]
        choices = {path: number.get(choice, choice) for path, choice in choices.items()}

    for index, part in enumerate(built):
        print(f"part {index} " + "|".join(part))
    for path in files:
        print(f"file {choices[path]} {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
