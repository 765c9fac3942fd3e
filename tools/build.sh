#!/bin/sh
# Installs what the build needs, then configures and builds Orbel in ./build.
set -eu
cd "$(dirname "$0")/.."

tools/install-deps.sh

BUILD_DIR="${ORBEL_BUILD_DIR:-build}"
BUILD_TYPE="${ORBEL_BUILD_TYPE:-Debug}"
JOBS="${ORBEL_JOBS:-$(nproc)}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
cmake --build "$BUILD_DIR" --parallel "$JOBS"
