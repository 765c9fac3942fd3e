#!/bin/bash
# Measures a clean build of Orbel: configure and build with the tests, with
# ccache disabled, in a fresh temporary folder. Prints the wall time, the CPU
# time (user + system of every compiler and linker) and the lines of C++, and
# the CPU minutes per 10,000 lines.
#
#   tools/measure-build.sh [--run-tests] [--steps] [--keep] [--target T]... [cmake options...]
#
#   --run-tests   also run every test afterwards and time that separately
#   --steps       also log each step's processor time (tools/step-time.sh) and
#                 print the build's cost by kind of step
#   --keep        keep the build folder (its path is printed)
#   --target T    build T instead of the default target (repeatable)
#   --ci          the test command's build (tools/test.sh): warnings as errors,
#                 sanitizers, line tables only, and the header check
#
# Extra arguments go to CMake, so a variant is measured with e.g.
#   tools/measure-build.sh -DCMAKE_BUILD_TYPE=Release
# ORBEL_JOBS sets the parallel jobs (default: all cores). The machine should be
# otherwise idle; the load average is printed before and after so that a busy
# run can be told apart.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR="$(pwd)"

run_tests=0
steps=0
check_pch=0
keep=0
cmake_args=()
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --run-tests) run_tests=1 ;;
        --steps) steps=1 ;;
        --ci)
            # Keep in step with tools/test.sh.
            cmake_args+=(-DORBEL_WERROR=ON -DORBEL_SANITIZE=ON -DORBEL_DEBUG_INFO=lines -DORBEL_SHARED_LIBS=ON)
            targets+=(all orbel_check_headers)
            check_pch=1 ;;
        --keep) keep=1 ;;
        --target) shift; targets+=("$1") ;;
        --target=*) targets+=("${1#--target=}") ;;
        *) cmake_args+=("$1") ;;
    esac
    shift
done
[ ${#targets[@]} -gt 0 ] || targets=(all)

JOBS="${ORBEL_JOBS:-$(nproc)}"
BUILD_DIR="$(mktemp -d "${TMPDIR:-/tmp}/orbel-measure.XXXXXX")"
if [ "$keep" -eq 0 ]; then
    trap 'rm -rf "$BUILD_DIR"' EXIT
fi
export CCACHE_DISABLE=1
if [ "$steps" -eq 1 ]; then
    cmake_args+=("-DORBEL_STEP_LOG=$BUILD_DIR/steps.log")
fi
# The compiler the build and test commands use unless CC and CXX say otherwise.
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"

# Lines of C++ in the project's own files (tracked and new, not ignored ones).
count_lines() {
    if git -C "$SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$SOURCE_DIR" ls-files -z --cached --others --exclude-standard -- "$@" \
            | xargs -0 -r cat -- 2>/dev/null | wc -l
    else
        find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null \
            | xargs -0 -r cat -- | wc -l
    fi
}
code_dirs=()
for d in */; do
    d="${d%/}"
    case "$d" in
        tests|bench|fuzz|build|build-*|tools|cmake) ;;
        *) code_dirs+=("$d") ;;
    esac
done
code_specs=()
for d in "${code_dirs[@]}"; do code_specs+=("$d/*.cpp" "$d/*.h"); done
code_lines=$(count_lines "${code_specs[@]}")
test_lines=$(count_lines 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
total_lines=$((code_lines + test_lines))

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# Wall and CPU time of a command, children included (bash's times builtin
# reports the user and system time of every waited-for descendant).
children_cpu() {
    # times must run in this shell, not in a pipeline's subshell.
    times >"$BUILD_DIR/.times"
    awk 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.2f %.2f\n", u[1] * 60 + u[2], s[1] * 60 + s[2] }' "$BUILD_DIR/.times"
}
measure() {
    local start end u0 s0 u1 s1
    children_cpu >"$BUILD_DIR/.t0"
    read -r u0 s0 <"$BUILD_DIR/.t0"
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    children_cpu >"$BUILD_DIR/.t1"
    read -r u1 s1 <"$BUILD_DIR/.t1"
    MEASURED_WALL=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
    MEASURED_USER=$(awk -v a="$u0" -v b="$u1" 'BEGIN { printf "%.1f", b - a }')
    MEASURED_SYS=$(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.1f", b - a }')
}

check_pch_step() {
    [ "$check_pch" -eq 0 ] && return 0
    if [ "$steps" -eq 1 ]; then
        ORBEL_JOBS="$JOBS" "$SOURCE_DIR/tools/step-time.sh" "$BUILD_DIR/steps.log" check-pch check-pch.py -- \
            python3 "$SOURCE_DIR/tools/check-pch.py" "$BUILD_DIR"
    else
        ORBEL_JOBS="$JOBS" python3 "$SOURCE_DIR/tools/check-pch.py" "$BUILD_DIR"
    fi
}
build() {
    if ! { cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja \
            -DCMAKE_BUILD_TYPE=Debug -DORBEL_BUILD_TESTS=ON "${cmake_args[@]}" \
            && cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]}" \
            && check_pch_step; \
        } >"$BUILD_DIR/build.log" 2>&1; then
        tail -40 "$BUILD_DIR/build.log"
        echo "The build failed; nothing was measured." >&2
        exit 1
    fi
}

echo "Building into $BUILD_DIR with $JOBS jobs (load average: $load_before)..."
measure build
b_wall=$MEASURED_WALL b_user=$MEASURED_USER b_sys=$MEASURED_SYS

if [ "$run_tests" -eq 1 ]; then
    echo "Running the tests..."
    run_ctest() {
        (cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen \
            python3 "$SOURCE_DIR/tools/run-ctest.py" --parallel "$JOBS" >"$BUILD_DIR/ctest.log" 2>&1) \
            || { tail -40 "$BUILD_DIR/ctest.log"; echo "Tests failed."; }
    }
    measure run_ctest
    t_wall=$MEASURED_WALL t_user=$MEASURED_USER t_sys=$MEASURED_SYS
fi

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

minsec() { awk -v t="$1" 'BEGIN { printf "%d:%02d", t / 60, t % 60 }'; }
cpu_min() { awk -v u="$1" -v s="$2" 'BEGIN { printf "%.1f", (u + s) / 60 }'; }

build_cpu=$(cpu_min "$b_user" "$b_sys")
echo
echo "Options:        ${cmake_args[*]:-(none)}"
echo "Targets:        ${targets[*]}"
echo "Compiler:       $CXX"
echo "Cores, jobs:    $(nproc), $JOBS"
echo "Load average:   before $load_before, after $load_after"
echo "Lines of C++:   $total_lines ($code_lines code, $test_lines tests)"
echo "Build:          $(minsec "$b_wall") wall, $b_user s user + $b_sys s sys = $build_cpu CPU-min"
echo "Per 10k lines:  $(awk -v c="$build_cpu" -v l="$total_lines" 'BEGIN { printf "%.2f", c * 10000 / l }') CPU-min"
if [ "$steps" -eq 1 ]; then
    # Kinds by the step's output: objects of precompiled headers, of moc code
    # and of the header check; test and library objects; links; moc's own
    # steps; anything else.
    echo "By kind of step (CPU-min, steps):"
    awk -v total="$build_cpu" '
        NF < 5 || $2 !~ /^[0-9.]+$/ { next }
        {
            kind = $1; out = $5; cpu = $2 + $3
            if (kind == "compile") {
                if (out ~ /cmake_pch\.hxx\.(pch|gch)$/) k = "precompiled headers"
                else if (out ~ /mocs_compilation\.cpp\.o$/) k = "moc compiles"
                else if (out ~ /_headers\//) k = "header check"
                else if (out ~ /^tests\//) k = "test compiles"
                else k = "library compiles"
            } else if (kind == "link") {
                k = (out ~ /^tests\//) ? "test links" : "library and program links"
            } else if (kind == "custom") {
                k = (out ~ /_autogen/) ? "autogen (moc)" : "other custom steps"
            } else k = kind
            sum[k] += cpu; count[k]++; all += cpu
        }
        END {
            n = split("autogen (moc)|moc compiles|precompiled headers|library compiles|test compiles|" \
                      "header check|library and program links|test links|other custom steps|check-pch", order, "|")
            for (i = 1; i <= n; i++)
                if (order[i] in sum)
                    printf "  %-26s %6.1f  %5d  %4.1f%%\n", order[i], sum[order[i]] / 60, count[order[i]],
                        100 * sum[order[i]] / all
            printf "  %-26s %6.1f  (of %.1f CPU-min measured for the whole build)\n", "all steps", all / 60, total
        }' "$BUILD_DIR/steps.log"
fi
if [ "$run_tests" -eq 1 ]; then
    echo "Tests:          $(minsec "$t_wall") wall, $t_user s user + $t_sys s sys = $(cpu_min "$t_user" "$t_sys") CPU-min"
    grep -E 'tests passed|tests failed' "$BUILD_DIR/ctest.log" || true
fi
echo "Build folder:   $(du -sh "$BUILD_DIR" | cut -f1)"
if [ "$keep" -eq 1 ]; then
    echo "Kept:           $BUILD_DIR"
fi
