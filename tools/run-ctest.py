#!/usr/bin/env python3
"""Runs every test once with CTest, in the current build folder, and gives a
second run only to a test whose failure was LeakSanitizer's tracer crashing
at the test's exit.

    tools/run-ctest.py [ctest options...]

The tracer thread that LeakSanitizer starts at exit to stop the process's
threads now and then crashes ("Tracer caught signal 11", then "LeakSanitizer
has encountered a fatal error") after every test function has passed. That
failure says nothing about the test, so such a test runs once more; any other
failure, an intermittent one included, fails the run. Exits with CTest's
status: 0 when every test passed, at the first or (after the tracer crash) the
second run.
"""

import os
import re
import subprocess
import sys

TRACER_CRASH = "Tracer caught signal"
LSAN_FATAL = "LeakSanitizer has encountered a fatal error"
# QTest's last line: every test function passed.
QTEST_ALL_PASSED = re.compile(r"^Totals: \d+ passed, 0 failed,", re.M)
QTEST_FAILURE = re.compile(r"^FAIL!  :", re.M)
TEST_START = re.compile(r"^\d+/\d+ Testing: (.+)$", re.M)
# Enough of a failing test's output that both its QTest lines and the
# sanitizer's report at its end are kept.
CTEST_OUTPUT = ["--output-on-failure", "--test-output-size-failed", "1048576",
                "--test-output-truncation", "middle"]


def failed_tests():
    path = os.path.join("Testing", "Temporary", "LastTestsFailed.log")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.strip().split(":", 1)[1] for line in f if ":" in line]


def outputs():
    """Each test's output in the last run, by name."""
    path = os.path.join("Testing", "Temporary", "LastTest.log")
    if not os.path.isfile(path):
        return {}
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = {}
    starts = list(TEST_START.finditer(text))
    for i, start in enumerate(starts):
        end = starts[i + 1].start() if i + 1 < len(starts) else len(text)
        found[start.group(1).strip()] = text[start.end():end]
    return found


def tracer_crash_only(output):
    """Whether the test's every function passed and only LeakSanitizer's
    tracer then crashed."""
    return (TRACER_CRASH in output and LSAN_FATAL in output
            and QTEST_ALL_PASSED.search(output) is not None
            and QTEST_FAILURE.search(output) is None)


def main(args):
    first = subprocess.run(["ctest"] + CTEST_OUTPUT + args)
    if first.returncode == 0:
        return 0
    failed = failed_tests()
    if not failed:
        return first.returncode
    logs = outputs()
    again = [name for name in failed if tracer_crash_only(logs.get(name, ""))]
    others = [name for name in failed if name not in again]
    if others:
        print("run-ctest: failed (no second run):", file=sys.stderr)
        for name in others:
            print(f"    {name}", file=sys.stderr)
        return first.returncode
    print("run-ctest: LeakSanitizer's tracer crashed at the exit of these tests after they passed; "
          "they run once more:", file=sys.stderr)
    for name in again:
        print(f"    {name}", file=sys.stderr)
    pattern = "^(" + "|".join(re.escape(name) for name in again) + ")$"
    second = subprocess.run(["ctest"] + CTEST_OUTPUT + args + ["--tests-regex", pattern])
    return second.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
