#!/usr/bin/env bash
# The include check names a file that includes across a forbidden direction
# (up a layer, up a sub-folder of its layer, or from the platform into the
# plug-in), whether the include is spelled from the root or from the including
# file's folder, and passes the same tree once the includes point down.
set -u
check="$1"
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
# The project sits one folder down, so an include can lead out of it.
tree="$base/project"
mkdir -p "$tree/platform/base" "$tree/platform/vst3" "$tree/dsp" "$tree/plugin/program" "$tree/editor/curve" \
    "$tree/vst3" "$base/plugin"
printf '#include "dsp/Unit.h"\n' >"$tree/platform/base/Helper.h"
printf '#include "platform/base/Helper.h"\n' >"$tree/dsp/Unit.h"
printf '#include "pluginterfaces/vst/vsttypes.h"\n' >"$tree/plugin/Core.h"
printf '#include "plugin/Core.h"\n' >"$tree/plugin/program/Program.h"
printf '#include "editor/curve/Trace.h"\n' >"$tree/editor/Bitmaps.h"
printf '#include "plugin/Core.h"\n' >"$tree/platform/vst3/Entry.cpp"
printf '#include "../plugin/SkarnFx.h"\n' >"$tree/dsp/Pair.h"
printf '\n' >"$tree/plugin/SkarnFx.h"
printf '#include "../../plugin/Core.h"\n' >"$tree/editor/curve/Trace.h"
printf '#include "curve/Trace.h"\n' >"$tree/editor/Knob.h"

out=$("$check" "$tree") && { echo "violations passed: $out"; exit 1; }
expect() {  # expect <text> <what it shows>
    grep -qF "$1" <<<"$out" || { echo "$2 not named: $out"; exit 1; }
}
expect 'platform/base/Helper.h: includes dsp/Unit.h' "upward include"
expect 'plugin/Core.h: includes pluginterfaces/vst/vsttypes.h' "SDK include"
expect 'plugin/program/Program.h: includes plugin/Core.h' "include up a sub-folder"
expect 'editor/Bitmaps.h: includes editor/curve/Trace.h' "include up a sub-folder"
expect 'platform/vst3/Entry.cpp: includes plugin/Core.h' "module entry in the platform"
expect 'dsp/Pair.h: includes ../plugin/SkarnFx.h, which is plugin/SkarnFx.h (dsp may not include plugin)' \
    "upward include spelled from the folder"
expect 'editor/curve/Trace.h: includes ../../plugin/Core.h, which is plugin/Core.h (editor may not include plugin)' \
    "upward include from a sub-folder"
expect 'editor/Knob.h: includes curve/Trace.h, which is editor/curve/Trace.h' \
    "include up a sub-folder spelled from the folder"

printf '#include <cmath>\n' >"$tree/platform/base/Helper.h"
printf '#include "plugin/program/Program.h"\n' >"$tree/plugin/Core.h"
printf '#include "dsp/Unit.h"\n' >"$tree/plugin/program/Program.h"
printf '#include "dsp/Unit.h"\n' >"$tree/editor/Bitmaps.h"
printf '#include "editor/Bitmaps.h"\n#include "../Bitmaps.h"\n' >"$tree/editor/curve/Trace.h"
printf '#include "Bitmaps.h"\n' >"$tree/editor/Knob.h"
rm "$tree/platform/vst3/Entry.cpp" "$tree/plugin/SkarnFx.h"
# Same folder, and a name that leads out of the project, where a folder merely shares a layer's name.
printf '#include "Unit.h"\n#include "../../plugin/Shared.h"\n' >"$tree/dsp/Pair.h"
printf '\n' >"$base/plugin/Shared.h"
printf '#include "plugin/Core.h"\n#include "pluginterfaces/vst/vsttypes.h"\n' >"$tree/vst3/Entry.cpp"
out=$("$check" "$tree") || { echo "a clean tree failed: $out"; exit 1; }
