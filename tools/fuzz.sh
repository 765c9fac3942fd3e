#!/bin/sh
# Builds the libFuzzer targets in a separate, instrumented build and runs one.
#
#   tools/fuzz.sh <reader> <minutes> [libFuzzer options...]
#   tools/fuzz.sh --build             builds every target, runs none
#   tools/fuzz.sh --list              names the targets
#
# <reader> is the part after "fuzz_" (archive, rtf, svgx ...). The seeds in
# fuzz/corpus/<reader>/ are copied into a working corpus outside the
# repository, which keeps growing over runs; crashes, time-outs and
# out-of-memory inputs are saved beside it under artifacts/.
#
# Environment: ORBEL_FUZZ_BUILD_DIR (default build-fuzz), ORBEL_FUZZ_WORK
# (default /tmp/orbel-fuzz), ORBEL_JOBS (build jobs, default all cores).
set -eu
cd "$(dirname "$0")/.."

BUILD_DIR="${ORBEL_FUZZ_BUILD_DIR:-build-fuzz}"
WORK_ROOT="${ORBEL_FUZZ_WORK:-/tmp/orbel-fuzz}"
JOBS="${ORBEL_JOBS:-$(nproc)}"

usage() {
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

targets() {
    for source in fuzz/fuzz_*.cpp; do
        name=$(basename "$source" .cpp)
        echo "${name#fuzz_}"
    done
}

build() {
    # Every library is instrumented for coverage and checked by the address
    # and undefined-behaviour sanitizers; only the fuzz targets link libFuzzer.
    # Debug keeps the assertions; -O1 keeps the runs fast enough. Runs started
    # together share the build folder, so one builds at a time: two builds in
    # one folder overwrite each other's libraries.
    mkdir -p "$BUILD_DIR"
    (
        flock 9
        if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
            CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja \
                -DCMAKE_BUILD_TYPE=Debug \
                -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
                -DORBEL_BUILD_FUZZERS=ON -DORBEL_BUILD_TESTS=OFF -DORBEL_BUILD_BENCH=OFF
        fi
        cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "$@"
    ) 9>"$BUILD_DIR/.fuzz-build.lock"
}

# The longest input a target is given: enough for the seeds, small enough
# that each run stays quick.
max_len() {
    case "$1" in
        archive|embeddeditems|history|rtf|wmf) echo 65536 ;;
        pict|svgx|settings|shapes|html|dib) echo 32768 ;;
        *) echo 8192 ;;
    esac
}

[ $# -ge 1 ] || usage
case "$1" in
    --list) targets; exit 0 ;;
    --build)
        all=""
        for reader in $(targets); do all="$all fuzz_$reader"; done
        # shellcheck disable=SC2086
        build $all
        exit 0
        ;;
    -*) usage ;;
esac

[ $# -ge 2 ] || usage
reader="$1"
minutes="$2"
shift 2
[ -f "fuzz/fuzz_$reader.cpp" ] || { echo "no target fuzz/fuzz_$reader.cpp" >&2; exit 2; }
case "$minutes" in
    ''|*[!0-9]*) echo "minutes must be a whole number" >&2; exit 2 ;;
esac

build "fuzz_$reader"

work="$WORK_ROOT/$reader"
mkdir -p "$work/corpus" "$work/artifacts"
if [ -d "fuzz/corpus/$reader" ]; then
    cp -n "fuzz/corpus/$reader"/* "$work/corpus/" 2>/dev/null || true
fi

# Leaks inside system libraries (fonts, Qt's caches) are not ours to fix.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
# An allocation that cannot be had throws std::bad_alloc, as it does outside
# the sanitizer, so that the readers' own handling of it is what gets tested.
# Above 2 GB none is given: QDataStream reserves whatever count it reads, and
# the sanitizer turns such a reservation, mere address space outside it, into
# seconds of work and gigabytes of resident memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-allocator_may_return_null=1:max_allocation_size_mb=2048}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen

# Format tokens and edge values that mutations seldom make on their own.
if [ -f "fuzz/$reader.dict" ]; then
    set -- -dict="fuzz/$reader.dict" "$@"
fi

echo "fuzz_$reader for $minutes min; corpus $work/corpus, findings $work/artifacts/"
exec "$BUILD_DIR/fuzz/fuzz_$reader" \
    -max_total_time=$((minutes * 60)) \
    -max_len="$(max_len "$reader")" \
    -rss_limit_mb=2048 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" \
    "$@" \
    "$work/corpus"
