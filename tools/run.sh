#!/bin/sh
# Installs what the build needs, builds Orbel and starts it.
set -eu
cd "$(dirname "$0")/.."

tools/build.sh -DORBEL_BUILD_TESTS=OFF

BUILD_DIR="${ORBEL_BUILD_DIR:-build}"
exec "$BUILD_DIR/program/orbel" "$@"
