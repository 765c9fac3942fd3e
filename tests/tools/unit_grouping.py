#!/usr/bin/env python3
"""The grouping of sources into units (tools/check-test-names.py --library)
keeps what each source means: a unit built from the grouped sources gives the
same answers as the sources compiled one by one.

Each case writes a few sources that call an overloaded function, with and
without using-directives that bring a better overload into sight, groups
them, builds the units and the sources alone into two programs with one
driver, and compares what the programs print. Exits 0 when every case holds.

    unit_grouping.py --tool tools/check-test-names.py --compiler c++
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# pick('a') takes the global overload (a conversion) unless a directive
# brings Far's (a promotion) or Near's (an exact match) into sight.
HEADER = """#pragma once
inline int pick(double) { return 0; }
namespace Near { inline int pick(char) { return 1; } }
namespace Far { inline int pick(int) { return 2; } }
"""

# Each case: the sources (file name: directives, function), the units the
# sources must fall into (sets of file names).
CASES = [
    ("a source with a directive sorts before one without",
     {"a_near.cpp": (["Near"], "withNear"), "b_plain.cpp": ([], "plain")},
     [{"a_near.cpp", "b_plain.cpp"}]),
    ("nested directives",
     {"a_both.cpp": (["Near", "Far"], "withBoth"), "b_far.cpp": (["Far"], "withFar"),
      "c_plain.cpp": ([], "plain")},
     [{"a_both.cpp", "b_far.cpp", "c_plain.cpp"}]),
    ("directives that do not nest",
     {"a_far.cpp": (["Far"], "withFar"), "b_near.cpp": (["Near"], "withNear")},
     [{"a_far.cpp"}, {"b_near.cpp"}]),
]


def source_text(directives, function):
    lines = ['#include "overloads.h"']
    lines += ["using namespace %s;" % name for name in directives]
    lines.append("int %s() { return pick('a'); }" % function)
    return "\n".join(lines) + "\n"


def driver_text(functions):
    lines = ["#include <cstdio>"]
    lines += ["int %s();" % name for name in functions]
    lines.append("int main() {")
    lines += ['    std::printf("%s %%d\\n", %s());' % (name, name) for name in functions]
    lines.append("    return 0;\n}")
    return "\n".join(lines) + "\n"


def run_case(tool, compiler, name, sources, expected_units, folder):
    root = os.path.join(folder, "src")
    units = os.path.join(folder, "units")
    os.makedirs(root)
    with open(os.path.join(root, "overloads.h"), "w", encoding="utf-8") as f:
        f.write(HEADER)
    paths = []
    for file_name, (directives, function) in sources.items():
        path = os.path.join(root, file_name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(source_text(directives, function))
        paths.append(path)
    driver = os.path.join(folder, "driver.cpp")
    with open(driver, "w", encoding="utf-8") as f:
        f.write(driver_text([function for _, function in sources.values()]))
    subprocess.run([sys.executable, tool, "--library", root, "--units", units] + paths, check=True)

    # The units as the tool wrote them: the sources each one includes.
    found = []
    unit_files = []
    for file_name in sorted(os.listdir(units)):
        with open(os.path.join(units, file_name), encoding="utf-8") as f:
            included = re.findall(r'^#include "([^"]+)"$', f.read(), re.M)
        if included:
            found.append({os.path.basename(path) for path in included})
            unit_files.append(os.path.join(units, file_name))
    failures = []
    if sorted(map(sorted, found)) != sorted(map(sorted, expected_units)):
        failures.append("units %r, expected %r" % (found, expected_units))

    def program(inputs, output):
        subprocess.run([compiler, "-std=c++20", "-I", root, "-o", output, driver] + inputs, check=True)
        return subprocess.run([output], check=True, capture_output=True, text=True).stdout

    alone = program(paths, os.path.join(folder, "alone"))
    grouped = program(unit_files, os.path.join(folder, "grouped"))
    if alone != grouped:
        failures.append("the units answer\n%s\nthe sources alone\n%s" % (grouped, alone))
    for failure in failures:
        print("FAIL %s: %s" % (name, failure))
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--compiler", required=True)
    arguments = parser.parse_args()
    passed = True
    with tempfile.TemporaryDirectory() as folder:
        for index, (name, sources, expected) in enumerate(CASES):
            case_folder = os.path.join(folder, str(index))
            os.makedirs(case_folder)
            if run_case(arguments.tool, arguments.compiler, name, sources, expected, case_folder):
                print("PASS %s" % name)
            else:
                passed = False
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
