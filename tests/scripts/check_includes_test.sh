#!/usr/bin/env bash
# The include check names a file that includes across a forbidden direction
# (up a layer, up a sub-folder of its layer, or from the platform into the
# plug-in), and passes the same tree once the includes point down.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform/base" "$tree/platform/vst3" "$tree/dsp" "$tree/plugin/program" "$tree/editor/curve" \
    "$tree/vst3"
printf '#include "dsp/Unit.h"\n' >"$tree/platform/base/Helper.h"
printf '#include "platform/base/Helper.h"\n' >"$tree/dsp/Unit.h"
printf '#include "pluginterfaces/vst/vsttypes.h"\n' >"$tree/plugin/Core.h"
printf '#include "plugin/Core.h"\n' >"$tree/plugin/program/Program.h"
printf '#include "editor/curve/Trace.h"\n' >"$tree/editor/Bitmaps.h"
printf '#include "plugin/Core.h"\n' >"$tree/platform/vst3/Entry.cpp"

out=$("$check" "$tree") && { echo "violations passed: $out"; exit 1; }
expect() {  # expect <text> <what it shows>
    grep -qF "$1" <<<"$out" || { echo "$2 not named: $out"; exit 1; }
}
expect 'platform/base/Helper.h: includes dsp/Unit.h' "upward include"
expect 'plugin/Core.h: includes pluginterfaces/vst/vsttypes.h' "SDK include"
expect 'plugin/program/Program.h: includes plugin/Core.h' "include up a sub-folder"
expect 'editor/Bitmaps.h: includes editor/curve/Trace.h' "include up a sub-folder"
expect 'platform/vst3/Entry.cpp: includes plugin/Core.h' "module entry in the platform"

printf '#include <cmath>\n' >"$tree/platform/base/Helper.h"
printf '#include "plugin/program/Program.h"\n' >"$tree/plugin/Core.h"
printf '#include "dsp/Unit.h"\n' >"$tree/plugin/program/Program.h"
printf '#include "dsp/Unit.h"\n' >"$tree/editor/Bitmaps.h"
printf '#include "editor/Bitmaps.h"\n' >"$tree/editor/curve/Trace.h"
rm "$tree/platform/vst3/Entry.cpp"
printf '#include "plugin/Core.h"\n#include "pluginterfaces/vst/vsttypes.h"\n' >"$tree/vst3/Entry.cpp"
out=$("$check" "$tree") || { echo "a clean tree failed: $out"; exit 1; }
