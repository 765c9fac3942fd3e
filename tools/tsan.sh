#!/bin/sh
# Builds the document manager's tests with ThreadSanitizer in build/tsan and
# runs the tests whose work crosses threads (the preview cache's readers on
# the pool) there, or the tests named by a CTest regular expression:
#   tools/tsan.sh ['docmanager/tst_previewcache']
# Not part of CI: Qt itself is not instrumented, so a report whose every
# frame is inside Qt needs reading with that in mind; one with a frame of
# ours is a race of ours.
set -eu
cd "$(dirname "$0")/.."

BUILD_DIR=build/tsan
TESTS="${1:-docmanager/tst_previewcache}"
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
JOBS="${ORBEL_JOBS:-3}"

tools/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORBEL_BUILD_TESTS=ON -DORBEL_SANITIZE=OFF -DORBEL_DEBUG_INFO=lines -DORBEL_SHARED_LIBS=ON \
    -DCMAKE_C_FLAGS="-fsanitize=thread -O1" -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target docmanager_tests

cd "$BUILD_DIR"
# Every report fails the test; the second stack of a lock order report helps.
# Allocations inside Qt's own code are not taken for races: Qt hands memory
# from thread to thread under locks this tool cannot see. For the same
# reason a runnable's fields written before QThreadPool::start and read in
# run() are reported; that hand-off is Qt's.
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ignore_noninstrumented_modules=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}" \
    ctest -R "$TESTS" --output-on-failure
