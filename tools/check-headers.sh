#!/bin/sh
# Compiles every header of the project on its own, each in a generated source
# with its library's include paths and definitions, and fails when one does not
# compile: a header must include or declare what it uses.
#
#   tools/check-headers.sh [build folder]
#
# The build folder defaults to the test command's (build/test); it is
# configured first when it does not exist yet. Only headers that changed, or
# whose includes changed, are compiled again.
set -eu
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-${ORBEL_TEST_BUILD_DIR:-build/test}}"
JOBS="${ORBEL_JOBS:-$(nproc)}"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DORBEL_BUILD_TESTS=ON
fi
# -k 0: report every header that fails, not only the first.
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target orbel_check_headers -- -k 0
