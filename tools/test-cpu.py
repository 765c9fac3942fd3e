#!/usr/bin/env python3
"""Measures every CTest test's processor time (user + system, its own and
that of every process it waited for) in a build folder.

    tools/test-cpu.py BUILD_DIR [--jobs N] [--regex RE] [--out FILE]
    tools/test-cpu.py --compare BEFORE AFTER

Each test runs as CTest would run it (its command, environment and working
folder, killed at its time-out), N at a time. On two cores the test command
is bound by processor time, not by wall time under a load, so this is the
figure that says where a two-core CI run goes. Prints the tests sorted by
processor time with the sum, and writes them as "name<TAB>seconds<TAB>status"
to FILE (default: BUILD_DIR/test-cpu.tsv). --compare prints two such files
side by side with the sums. Processes a test leaves running (daemons that
outlive it) are not counted.
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time


def tests_of(build_dir, regex):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    found = []
    for test in json.loads(listing)["tests"]:
        if regex and not re.search(regex, test["name"]):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        found.append({
            "name": test["name"],
            "command": test["command"],
            "environment": properties.get("ENVIRONMENT", []),
            "directory": properties.get("WORKING_DIRECTORY", build_dir),
            "timeout": float(properties.get("TIMEOUT", 1500)),
            "skip": properties.get("SKIP_RETURN_CODE"),
        })
    return found


def run_one(test):
    environment = dict(os.environ)
    for assignment in test["environment"]:
        key, _, value = assignment.partition("=")
        environment[key] = value
    started = time.monotonic()
    process = subprocess.Popen(test["command"], cwd=test["directory"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    timer = threading.Timer(test["timeout"], lambda: os.killpg(process.pid, signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(process.pid, 0)
    timer.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    code = process.returncode
    if code == 0:
        result = "passed"
    elif test["skip"] is not None and code == test["skip"]:
        result = "skipped"
    else:
        result = f"failed({code})"
    return usage.ru_utime + usage.ru_stime, time.monotonic() - started, result


def measure(args):
    build_dir = os.path.abspath(args.build_dir)
    tests = tests_of(build_dir, args.regex)
    results = {}
    lock = threading.Lock()
    pending = list(tests)

    def worker():
        while True:
            with lock:
                if not pending:
                    return
                test = pending.pop(0)
            cpu, wall, result = run_one(test)
            with lock:
                results[test["name"]] = (cpu, wall, result)
                print(f"{len(results)}/{len(tests)} {test['name']}: {cpu:.1f} s processor, "
                      f"{wall:.1f} s wall, {result}", flush=True)

    threads = [threading.Thread(target=worker) for _ in range(args.jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    out = args.out or os.path.join(build_dir, "test-cpu.tsv")
    ordered = sorted(results.items(), key=lambda item: -item[1][0])
    with open(out, "w", encoding="utf-8") as f:
        for name, (cpu, wall, result) in ordered:
            f.write(f"{name}\t{cpu:.2f}\t{wall:.2f}\t{result}\n")
    total = sum(cpu for cpu, _, _ in results.values())
    print(f"\n{'processor s':>12} {'wall s':>8}  test")
    for name, (cpu, wall, result) in ordered:
        print(f"{cpu:12.1f} {wall:8.1f}  {name}{'' if result == 'passed' else '  ' + result}")
    print(f"{total:12.1f}           sum over {len(results)} tests ({out})")
    return 0 if all(r in ("passed", "skipped") for _, _, r in results.values()) else 1


def read_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            table[fields[0]] = float(fields[1])
    return table


def compare(before_path, after_path):
    before = read_table(before_path)
    after = read_table(after_path)
    names = sorted(set(before) | set(after), key=lambda n: -max(before.get(n, 0), after.get(n, 0)))
    print(f"{'before s':>9} {'after s':>9} {'ratio':>6}  test")
    for name in names:
        b, a = before.get(name), after.get(name)
        ratio = f"{a / b:6.2f}" if a is not None and b else "     -"
        print(f"{b if b is not None else float('nan'):9.1f} {a if a is not None else float('nan'):9.1f} "
              f"{ratio}  {name}")
    common = set(before) & set(after)
    print(f"{sum(before[n] for n in common):9.1f} {sum(after[n] for n in common):9.1f}"
          f"         sum over the {len(common)} tests in both")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--regex")
    parser.add_argument("--out")
    parser.add_argument("--compare", nargs=2, metavar=("BEFORE", "AFTER"))
    args = parser.parse_args()
    if args.compare:
        return compare(*args.compare)
    if not args.build_dir:
        parser.error("a build folder is needed")
    return measure(args)


if __name__ == "__main__":
    sys.exit(main())
