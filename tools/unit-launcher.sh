#!/bin/bash
# Compiler launcher of the test folders (see orbel_add_tests): a generated
# test unit that holds no source, because its test compiles in another
# source's unit, is compiled without its precompiled header, whose loading
# was all its cost. Any other compile runs as it is.
#
#   tools/unit-launcher.sh COMPILER ARGUMENTS...
args=("$@")
source=""
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [ "${args[i]}" = "-c" ] && source="${args[i + 1]}"
done
if [[ "$source" == *_units/*.cpp ]] && read -r first <"$source" && [[ "$first" == *"'s unit." ]]; then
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
