#!/bin/bash
# Compiler launcher of the grouped sources (see orbel_add_library and
# orbel_add_tests): a generated unit that holds no source, because its source
# compiles in another source's unit, holds no code either. Its object is
# assembled from nothing (GNU as, a few milliseconds) with the dependency file
# the build expects; starting the compiler for it cost about fifteen times as
# much, and most units are empty. Without as, or when the compile targets
# another machine, the empty unit is compiled, without its precompiled
# header, whose loading would be all its cost. Any other compile runs as it
# is.
#
#   tools/unit-launcher.sh COMPILER ARGUMENTS...
args=("$@")
source=""
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [ "${args[i]}" = "-c" ] && source="${args[i + 1]}"
done
if [[ "$source" == *_units/*.cpp ]] && read -r first <"$source" && [[ "$first" == *"'s unit." ]]; then
    output="" depfile="" target="" foreign=""
    for ((i = 0; i < ${#args[@]}; i++)); do
        case "${args[i]}" in
            -o) output="${args[i + 1]:-}" ;;
            -MF) depfile="${args[i + 1]:-}" ;;
            -MT) target="${args[i + 1]:-}" ;;
            -target | --target=* | -m32 | -mx32 | --sysroot*) foreign=1 ;;
        esac
    done
    if [ -n "$output" ] && [ -z "$foreign" ] && command -v as >/dev/null 2>&1 \
        && as --noexecstack -o "$output" /dev/null; then
        if [ -n "$depfile" ]; then
            printf '%s: %s\n' "${target:-$output}" "$source" >"$depfile"
        fi
        exit 0
    fi
    kept=()
    for ((i = 0; i < ${#args[@]}; i++)); do
        word="${args[i]}"
        next="${args[i + 1]:-}"
        if [ "$word" = "-Winvalid-pch" ]; then
            continue
        fi
        if [ "$word" = "-Xclang" ] && { [ "$next" = "-include-pch" ] || [ "$next" = "-include" ]; }; then
            # -Xclang -include-pch -Xclang FILE
            i=$((i + 3))
            continue
        fi
        kept+=("$word")
    done
    exec "${kept[@]}"
fi
exec "$@"
