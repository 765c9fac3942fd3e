#!/bin/sh
# Installs what the build needs, builds Orbel with its tests and runs every
# test. This is what CI runs, so the build is strict: warnings are errors, the
# address and undefined-behaviour sanitizers watch every test, every header
# must compile on its own and no library may include one above it.
#
# It builds in build/test, apart from tools/run.sh's build/, so that the two
# never rebuild each other.
set -eu
cd "$(dirname "$0")/.."
SOURCE_DIR="$(pwd)"

tools/check-layering.sh
tools/install-deps.sh

BUILD_DIR="${ORBEL_TEST_BUILD_DIR:-build/test}"
# clang with precompiled headers builds in less than half the CPU time of gcc
# (tools/measure-build.sh); the compiler is chosen when the folder is first
# configured.
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
JOBS="${ORBEL_JOBS:-$(nproc)}"
# One test more than there are jobs: many tests spend part of their time
# waiting (on an X server, a child program, a timer), and on a small machine
# those waits would otherwise leave a core idle. The tests' speed limits
# count processor time, so sharing the cores does not fail them.
TEST_JOBS="${ORBEL_TEST_JOBS:-$((JOBS + 1))}"

# Line tables only: the sanitizers' reports still give file:line, with half
# the object size and less compile time than full debug information. Shared
# libraries: linked statically, each sanitized test executable carried its own
# copy of every library below it (11 GB for the test build, 1.8 GB shared).
# tools/measure-build.sh --ci measures this build: keep the two in step.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORBEL_BUILD_TESTS=ON -DORBEL_WERROR=ON -DORBEL_SANITIZE=ON -DORBEL_DEBUG_INFO=lines -DORBEL_SHARED_LIBS=ON
# One build for the program, its tests and the header check, so that they
# share the cores.
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target all orbel_check_headers
# The precompiled headers hide no missing include.
ORBEL_JOBS="$JOBS" python3 tools/check-pch.py "$BUILD_DIR"

cd "$BUILD_DIR"
# Every test runs once; only a test that passed and then lost its exit to a
# crash of LeakSanitizer's tracer thread runs a second time (see the script).
python3 "$SOURCE_DIR/tools/run-ctest.py" --parallel "$TEST_JOBS"
