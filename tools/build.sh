#!/bin/sh
# Installs what the build needs, then configures and builds Orbel in ./build:
# optimised, with debug information (ORBEL_BUILD_TYPE=Debug builds it
# unoptimised for stepping through in a debugger).
set -eu
cd "$(dirname "$0")/.."

tools/install-deps.sh

BUILD_DIR="${ORBEL_BUILD_DIR:-build}"
BUILD_TYPE="${ORBEL_BUILD_TYPE:-RelWithDebInfo}"
JOBS="${ORBEL_JOBS:-$(nproc)}"
# The compiler of tools/test.sh (chosen when the folder is first configured).
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
cmake --build "$BUILD_DIR" --parallel "$JOBS"
