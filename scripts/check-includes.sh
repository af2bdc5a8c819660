#!/usr/bin/env bash
# Fails when a source file includes across a forbidden layer direction, naming
# the file and the include. Usage: scripts/check-includes.sh [source root]
#
#   platform/base         nothing else of ours
#   platform/dspfilters   base
#   platform/igraphics    base (the images are handed to it)
#   platform/vst3         base (the SDK parts any VST 3 plug-in could use)
#   platform/iplug        base, igraphics; its VST 3 adapter (IPlugVST3*) also platform/vst3
#   dsp/                  base, dspfilters
#   parameters/           dsp, base (the parameter list the plug-in and editor share)
#   editor/               parameters, dsp, igraphics, base
#   resources/            the image table's shape in igraphics
#   plugin/               all of the above, not the format wrappers or their SDK headers
#   vst3/, vst2/          everything (the module entries)
#
# Within a layer, a folder includes its own files and those of the folders
# listed before it in the layer's sub-folder order below, never one after.
#
# An include is judged by the file it names, found as the compiler finds it: a
# quoted name in the including file's folder first, then (quoted or angled) in
# the include directories the build gives our sources, which is the project
# root alone (the SDK and system directories hold nothing of ours). So
# "../plugin/X.h" from dsp/ counts as plugin/X.h, and a name that leads out of
# the project is not ours. A name found nowhere is judged as spelled from the
# root, so a missing file of ours cannot slip past either.
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# The folders of ours an include may name; anything else is a system or SDK header.
ours='^(platform/(base|dspfilters|igraphics|iplug|vst3)|dsp|parameters|editor|plugin|resources|vst3|vst2|tests|tools)/'
# SDK headers of the two formats.
sdk='^(pluginterfaces|public\.sdk|base/source|base/thread|fst)/|^aeffectx?\.h$'

# Each layer with sub-folders: its folders from the bottom up.
folder_orders=(
    "platform/igraphics platform/igraphics/x11"
    "plugin/program plugin"
    "editor/interfaces editor editor/menus editor/controls editor/curve editor/scope editor/about editor/sections"
)

# rank <folder>: sets r to the folder's place in its layer's order; empty when unlisted.
# (Results go through a variable, not $(...), so the check forks nothing per include.)
rank() {
    local order folder n
    r=
    for order in "${folder_orders[@]}"; do
        n=0
        for folder in $order; do
            [[ $folder == "$1" ]] && { r=$n; return; }
            n=$((n + 1))
        done
    done
}

allowed() {  # allowed <file> <included path>
    local file="$1" inc="$2"
    case "$file" in
    platform/base/*) [[ $inc == platform/base/* ]] ;;
    platform/dspfilters/*) [[ $inc =~ ^platform/(base|dspfilters)/ ]] ;;
    platform/igraphics/*) [[ $inc =~ ^platform/(base|igraphics)/ ]] ;;
    platform/vst3/*) [[ $inc =~ ^platform/(base|vst3)/ ]] ;;
    platform/iplug/IPlugVST3*) [[ $inc =~ ^platform/(base|igraphics|iplug|vst3)/ ]] ;;
    platform/iplug/*) [[ $inc =~ ^platform/(base|igraphics|iplug)/ ]] ;;
    dsp/*) [[ $inc =~ ^(platform/(base|dspfilters)|dsp)/ ]] ;;
    parameters/*) [[ $inc =~ ^(platform/(base|dspfilters)|dsp|parameters)/ ]] ;;
    editor/*) [[ $inc =~ ^(platform/(base|igraphics)|dsp|parameters|editor)/ ]] ;;
    resources/*) [[ $inc =~ ^(resources/|platform/igraphics/ImageTable\.h$) ]] ;;
    plugin/*)
        [[ $inc =~ ^(platform/(base|dspfilters|igraphics|iplug)|dsp|parameters|editor|plugin|resources)/ ]] &&
            [[ ! $inc =~ ^platform/iplug/IPlugVST ]] ;;
    vst3/* | vst2/*) true ;;
    *) false ;;
    esac
}

# layer <path>: sets l to the layer the path belongs to: platform/<name> or the top folder.
layer() {
    if [[ $1 == platform/*/* ]]; then
        local rest="${1#platform/}"
        l="platform/${rest%%/*}"
    else
        l="${1%%/*}"
    fi
}

# The include directories the build gives our sources, relative to the root: the
# root itself (target_include_directories(... ${PROJECT_SOURCE_DIR}) in cmake/).
include_dirs=(.)
root_abs=$(pwd -P)

# normalise <path>: sets n to the path with its "." and ".." steps taken out; a
# path that leads above the root keeps its leading "..".
normalise() {
    local part parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..) if ((${#out[@]})) && [[ ${out[-1]} != .. ]]; then unset 'out[-1]'; else out+=(..); fi ;;
        *) out+=("$part") ;;
        esac
    done
    printf -v n '%s/' "${out[@]}"
    n=${n%/}
}

# resolve <file> <opening quote> <name>: sets p to the project-relative path of
# the file the include names and found=true, or, when no such file exists, p to
# the name as spelled from the root and found=false. A p that starts with ".."
# lies outside the project.
resolve() {
    local dir
    p='' found=true
    if [[ $3 == /* ]]; then
        [[ $3 == "$root_abs"/* ]] && p=${3#"$root_abs"/} || p=../${3#/}
    else
        [[ $2 == '"' && -f ${1%/*}/$3 ]] && p=${1%/*}/$3
        for dir in "${include_dirs[@]}"; do
            [[ -z $p && -f $dir/$3 ]] && p=$dir/$3
        done
        [[ -n $p ]] || p=$3 found=false
    fi
    normalise "$p"
    p=$n
}

mapfile -t files < <(find platform dsp parameters editor plugin resources vst3 vst2 -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) 2>/dev/null | sort)
((${#files[@]})) || { echo "no sources under $root"; exit 2; }

# grep's "file:line" with the opening quote and the name of an include.
include_line='^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

status=0
while IFS= read -r line; do
    [[ $line =~ $include_line ]] || continue
    file=${BASH_REMATCH[1]} spelled=${BASH_REMATCH[3]}
    resolve "$file" "${BASH_REMATCH[2]}" "$spelled"
    inc=$p
    named=$spelled
    [[ $inc == "$spelled" ]] || named="$spelled, which is $inc"
    if ! $found; then
        if [[ $spelled =~ $sdk ]]; then
            case "$file" in
            plugin/* | editor/* | parameters/* | dsp/* | resources/* | platform/base/* | platform/dspfilters/* | platform/igraphics/*)
                echo "$file: includes $spelled (a format SDK header)"
                status=1
                ;;
            esac
            continue
        fi
        [[ $inc =~ $ours ]] || continue
    fi
    # Outside the project: not ours. A file of the project outside the layers
    # (bench/, tests/, ...) is judged like any other: no layer may include it.
    [[ $inc == ../* || $inc == .. ]] && continue
    if [[ $file == plugin/* && $inc == platform/iplug/IPlugVST* ]]; then
        echo "$file: includes $named (plugin may not include a format wrapper)"
        status=1
    elif ! allowed "$file" "$inc"; then
        layer "$file" && from_layer=$l
        layer "$inc"
        echo "$file: includes $named (${from_layer} may not include ${l})"
        status=1
    else
        layer "$file" && from_layer=$l
        layer "$inc"
        from="${file%/*}" to="${inc%/*}"
        [[ $from_layer == "$l" && $from != "$to" ]] || continue
        rank "$from" && rf=$r
        rank "$to" && ri=$r
        if [[ -z $rf || -z $ri ]]; then
            echo "$file: includes $named (${from} or ${to} has no place in its layer's sub-folder order)"
            status=1
        elif ((ri >= rf)); then
            echo "$file: includes $named (${from} may not include ${to}, which sits above it)"
            status=1
        fi
    fi
done < <(grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' -- "${files[@]}")

[[ $status -eq 0 ]] && echo "include directions: all files keep to the layer table"
exit $status
