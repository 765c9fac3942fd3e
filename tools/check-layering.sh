#!/bin/sh
# Fails when a library includes a header of a library above it.
#
# The layers, lowest first (a library may include its own folder and the
# layers below it, never one above):
#   platform/*  our stand-ins for missing platform kits: include nothing of ours
#               but other platform layers
#   core, resources, media, shapes, model, format, widgets, app, windows,
#   docmanager, tables, mapview, editing, textview, spelling, output, panels,
#   import, export, ooxml, cloud, homepage, bibliography, settingsui, program
#   (tables sits below the views, which embed its editor, whatever its
#   subsystem number)
#   program     main and the start-up steps; may include every layer
# Test code:
#   tests/<lib>, bench/<lib>  <lib> and below, tests/support, their own folder
#   tests/support             any library, never a test folder
#   fuzz                      any library, tests/support, the tests' helper_*
#                             files and fuzz itself
# A new top-level folder with C++ in it must be given its place here first.
set -eu
cd "$(dirname "$0")/.."

LAYERS="platform core resources media shapes model format widgets app windows
docmanager tables mapview editing textview spelling output panels import export
ooxml cloud homepage bibliography settingsui program"

files=$(find . -path ./.git -prune -o -path './build' -prune -o -path './build-*' -prune \
    -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
[ -n "$files" ] || exit 0

# One grep over every file; awk resolves each include the way the compiler
# does (quoted: beside the including file first, then the source root) and
# compares the layers.
# shellcheck disable=SC2086
grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' $files | awk -v layers="$LAYERS" '
function exists(path,   line, ok) {
    ok = (getline line < path) >= 0
    close(path)
    return ok
}
function normalize(path,   n, parts, out, k, i) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k > 0) k--; else return ""; continue }
        out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function dirname(path) { sub(/\/?[^\/]*$/, "", path); return path }
function top(path) { sub(/\/.*$/, "", path); return path }
function second(path,   parts) { split(path, parts, "/"); return parts[2] }
BEGIN {
    n = split(layers, names, /[ \n]+/)
    for (i = 1; i <= n; i++) rank[names[i]] = i
    testing["tests"]; testing["bench"]; testing["fuzz"]
    status = 0
}
{
    # file:line:#include "path"
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    quoted = text ~ /include[[:space:]]*"/
    target = text; sub(/^[^"<]*["<]/, "", target); sub(/[">].*$/, "", target)

    resolved = ""
    if (quoted) {
        here = dirname(file)
        candidate = normalize((here == "" ? "" : here "/") target)
        if (candidate != "" && exists(candidate)) resolved = candidate
    }
    if (resolved == "") {
        candidate = normalize(target)
        # Generated headers (core/buildinfo.h) live in the build folder but
        # still belong to their layer.
        t = top(candidate)
        if (candidate != "" && (exists(candidate) || ((t in rank || t in testing) && index(candidate, "/"))))
            resolved = candidate
    }
    if (resolved == "") next    # Qt, the C++ library, the system

    from = top(file); to = top(resolved)
    if (from == to && from != "tests" && from != "bench") next
    problem = ""
    if (from in rank) {
        if (to in rank) {
            if (rank[to] > rank[from] || (from == "platform" && to != "platform"))
                problem = "layer " from " must not include layer " to
        } else {
            problem = "a library must not include " to "/"
        }
    } else if (from == "tests" || from == "bench") {
        own = second(file)
        if (to == "tests") {
            if (second(resolved) != "support" && !(from == "tests" && second(resolved) == own))
                problem = from "/" own " must not include tests/" second(resolved)
        } else if (to == from) {
            if (second(resolved) != own) problem = from "/" own " must not include " from "/" second(resolved)
        } else if (own == "support" && from == "tests") {
            if (!(to in rank)) problem = "tests/support must not include " to "/"
        } else if (!(own in rank)) {
            problem = from "/" own " is not the tests of a layer; give it one"
        } else if (!(to in rank) || rank[to] > rank[own] || (own == "platform" && to != "platform")) {
            problem = from "/" own " may include layer " own " and below, not " to
        }
    } else if (from == "fuzz") {
        # A target may share the helper that builds the inputs of a test.
        if (!(to in rank) && !(to == "tests" && (second(resolved) == "support" || resolved ~ /^tests\/[^\/]+\/helper_/)))
            problem = "fuzz must not include " to "/"
    } else {
        problem = (index(file, "/") ? "folder " from "/" : "the source root") \
            " has no place in the layer order (tools/check-layering.sh)"
    }
    if (problem != "") {
        printf "%s:%s: includes %s: %s\n", file, line, resolved, problem
        status = 1
    }
}
END { exit status }
' && exit 0

echo "Layering check failed: a lower layer reaches a higher one (see DESIGN.md, Dependencies)." >&2
exit 1
