#!/bin/sh
# Runs one build step and appends its processor time to a log, for
# tools/measure-build.sh --steps (set as CMake's rule launcher there):
#
#   tools/step-time.sh LOG KIND OUTPUT -- COMMAND...
#
# Each line: KIND USER-SECONDS SYSTEM-SECONDS WALL-SECONDS OUTPUT.
log="$1" kind="$2" output="$3"
shift 3
[ "${1:-}" = "--" ] && shift
exec /usr/bin/time -a -o "$log" -f "$kind %U %S %e $output" "$@"
