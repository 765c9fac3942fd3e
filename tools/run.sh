#!/bin/sh
# Installs what the build needs, builds Orbel and starts it.
set -eu
cd "$(dirname "$0")/.."

tools/build.sh -DORBEL_BUILD_TESTS=OFF

BUILD_DIR="${ORBEL_BUILD_DIR:-build}"
if [ -x "$BUILD_DIR/app/orbel" ]; then
    exec "$BUILD_DIR/app/orbel" "$@"
fi

echo "Orbel's libraries are built, but the program itself (its window and start-up) is not written yet: there is nothing to start."
