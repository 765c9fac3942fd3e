#!/bin/sh
# Time from exec to the first viewable window, under one Xvfb, for orbel, a
# bare Qt program showing one widget (the floor) and, when installed, the
# peers VYM and Freeplane. Median of 5 runs each (after one run that warms
# the caches and makes each program's first-run files).
#
#   bench/program/startup_window.sh [build folder]   (default build-bench)
#
# The build folder is a Release build with -DORBEL_BUILD_BENCH=ON. Needs
# Xvfb and xdotool (tools/install-deps.sh).
set -eu
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-build-bench}"
RUNS=5

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# One X server for every run; it names its display on the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
read -r number < "$work/display"
export DISPLAY=":$number"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
unset QT_QPA_PLATFORM

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# one_run <window class> <program> [arguments...]: prints the milliseconds
# from exec until a window whose class matches is viewable (or "failed" when
# none is within 2 minutes or the program ends first); ends the program with
# SIGTERM (Freeplane does not end by itself).
one_run() {
    class="$1"
    shift
    start=$(now_ms)
    # A session of its own, so that the program and whatever it starts
    # (a session bus, a Java launcher's child) end together.
    setsid "$@" >/dev/null 2>&1 &
    pid=$!
    result=failed
    # xdotool's own --sync looks only every half second: poll more often.
    while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - start)) -lt 120000 ]; do
        if xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; then
            result=$(($(now_ms) - start))
            break
        fi
        sleep 0.01
    done
    kill -TERM "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The next run must not find this run's window: wait until every process
    # of the session has ended.
    waited=0
    while kill -0 "-$pid" 2>/dev/null && [ "$waited" -lt 3000 ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
    kill -KILL "-$pid" 2>/dev/null || true
    echo "$result"
}

# measure <name> <window class> <program> [arguments...]
measure() {
    name="$1"
    shift
    one_run "$@" >/dev/null
    times=""
    i=0
    while [ "$i" -lt "$RUNS" ]; do
        times="$times $(one_run "$@")"
        i=$((i + 1))
    done
    median=$(echo $times | tr ' ' '\n' | sort -n | sed -n "$(((RUNS + 1) / 2))p")
    case "$median" in *[!0-9]*|'') median=-1 ;; esac
    printf '%-28s median %5d ms   runs:%s\n' "$name" "$median" "$times"
}

measure "bare Qt window (floor)" BareWindow "$BUILD_DIR/bench/program/program_bare_window"
measure "orbel" ConfloraJx8 "$BUILD_DIR/program/orbel"
# The peers want a session bus; without one VYM ends at once.
session=""
command -v dbus-run-session >/dev/null && session="dbus-run-session --"
if command -v vym >/dev/null; then
    # shellcheck disable=SC2086
    measure "VYM" vym $session vym
else
    echo "VYM                          skipped: not installed (Debian vym)"
fi
if command -v freeplane >/dev/null; then
    # Its windows carry the class of the framework it runs in.
    # shellcheck disable=SC2086
    measure "Freeplane" "freeplane|knopflerfish" $session freeplane
else
    echo "Freeplane                    skipped: not installed (Debian freeplane)"
fi
