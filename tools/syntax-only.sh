#!/bin/sh
# Compiler launcher of the header check (see orbel_add_header_check): runs the
# compile command with -fsyntax-only, then creates its object file empty so
# that the build sees the step done. A unit that only includes a header makes
# no code, so parsing and checking it is the whole proof; writing the
# sanitized object was about a tenth of its cost.
#
#   tools/syntax-only.sh COMPILER ARGUMENTS...
set -eu
"$@" -fsyntax-only
output=""
previous=""
for word in "$@"; do
    if [ "$previous" = "-o" ]; then
        output="$word"
    fi
    previous="$word"
done
if [ -n "$output" ]; then
    : >"$output"
fi
