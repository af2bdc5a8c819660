#!/usr/bin/env bash
# The include check names a file that includes across a forbidden direction,
# and passes the same tree once the include is gone.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform/base" "$tree/dsp" "$tree/plugin"
printf '#include "dsp/Unit.h"\n' >"$tree/platform/base/Helper.h"
printf '#include "platform/base/Helper.h"\n' >"$tree/dsp/Unit.h"
printf '#include "pluginterfaces/vst/vsttypes.h"\n' >"$tree/plugin/Core.h"

out=$("$check" "$tree") && { echo "violations passed: $out"; exit 1; }
grep -q 'platform/base/Helper.h: includes dsp/Unit.h' <<<"$out" || { echo "upward include not named: $out"; exit 1; }
grep -q 'plugin/Core.h: includes pluginterfaces/vst/vsttypes.h' <<<"$out" || { echo "SDK include not named: $out"; exit 1; }

printf '#include <cmath>\n' >"$tree/platform/base/Helper.h"
printf '#include "plugin/Other.h"\n' >"$tree/plugin/Core.h"
"$check" "$tree" >/dev/null || { echo "a clean tree failed"; exit 1; }
