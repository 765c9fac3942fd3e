#!/bin/sh
# Installs what the build needs, builds Orbel with its tests and runs every test.
set -eu
cd "$(dirname "$0")/.."

tools/build.sh -DORBEL_BUILD_TESTS=ON

BUILD_DIR="${ORBEL_BUILD_DIR:-build}"
JOBS="${ORBEL_JOBS:-$(nproc)}"

cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$JOBS"
