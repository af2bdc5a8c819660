#!/usr/bin/env bash
# Fails when a library of the format-neutral plug-in core references a symbol
# of a plug-in format's SDK, naming the library and the symbol.
# Usage: scripts/check-core-symbols.sh <static library>...
set -u
[[ $# -gt 0 ]] || { echo "usage: $0 <library>..." >&2; exit 2; }
status=0
for lib in "$@"; do
    symbols=$(nm -C "$lib" 2>/dev/null) || { echo "$lib: nm cannot read it" >&2; exit 2; }
    found=$(grep -E 'Steinberg::|IPlugVST|AEffect|audioMaster|VSTPluginMain' <<<"$symbols" | sed -E 's/^[0-9a-f ]*[A-Za-z] //' | sort -u)
    if [[ -n $found ]]; then
        while IFS= read -r symbol; do echo "$lib: references $symbol"; done <<<"$found"
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "no format SDK symbol in: $*"
exit $status
