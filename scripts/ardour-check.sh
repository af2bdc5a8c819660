#!/bin/sh
# Tries the built modules in a real Linux host: Debian's Ardour 7, headless on
# its dummy back end. Scans both modules with Ardour's own scanners, then runs
# scripts/ardour-session.lua: insert, automate, save, reload and export, with
# the VST 2 module's output compared against the VST 3 module's.
#
#   scripts/ardour-check.sh [build folder] [format A] [format B]
#
# The build folder (default: build) holds SkarnFx.vst3 and vst2/SkarnFx.so.
# Formats are LXVST (VST 2) or VST3; the default compares LXVST with VST3.
# Ardour runs with a home folder of its own, so the user's settings and plug-in
# cache are never touched; SKARN_ARDOUR_LOG=<file> keeps Ardour's whole output.
# Not part of `make test`: it takes a minute.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
format_a=${2:-LXVST}
format_b=${3:-VST3}
vst3_bundle="$build/SkarnFx.vst3"
vst2_dir="$build/vst2"

if ! command -v ardour7-lua >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends ardour
fi

for needed in "$vst3_bundle/Contents/x86_64-linux/SkarnFx.so" "$vst2_dir/SkarnFx.so"; do
    if [ ! -f "$needed" ]; then
        echo "missing $needed: build the modules first (cmake --build $build)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/skarn-ardour-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/config/ardour7/export" "$work/home/cache" "$work/plugins/vst3" "$work/plugins/vst2"
# Ardour keeps a scanned module only when its scan is newer than the file by a
# clear margin, so a module built seconds ago would be left out of the session:
# it scans copies dated a minute back (the build folder stays untouched).
cp -r "$vst3_bundle" "$work/plugins/vst3/"
cp "$vst2_dir/SkarnFx.so" "$work/plugins/vst2/"
find "$work/plugins" -exec touch -h -d '1 minute ago' {} +
vst3_bundle="$work/plugins/vst3/SkarnFx.vst3"
vst2_dir="$work/plugins/vst2"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"

cat > "$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-vst3" value="$work/plugins/vst3"/>
    <Option name="plugin-path-lxvst" value="$vst2_dir"/>
  </Config>
</Ardour>
EOF
# 32-bit float WAV at the session rate, so the comparison sees every bit.
cat > "$XDG_CONFIG_HOME/ardour7/export/skarn-float.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="6c0a3a4e-5b1f-4a57-9d0e-3f5e2b7d9a11" name="Float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
  </ExportFilename>
</ExportPreset>
EOF

echo "== Scanning"
scanners=/usr/lib/ardour7
LD_LIBRARY_PATH=$scanners "$scanners/ardour-vst3-scanner" -f "$vst3_bundle" | grep -E 'Found Plugin|ERROR' || true
LD_LIBRARY_PATH=$scanners "$scanners/ardour-vst-scanner" -f "$vst2_dir/SkarnFx.so" | grep -E 'Found Plugin|ERROR' || true

echo "== Session ($format_a against $format_b)"
cd "$work"
: > "$work/session.log"
for step in create reload alone; do
    # A step that crashed inside Ardour's export runs again, at most twice.
    for attempt in 1 2 3; do
        ardour7-lua "$here/ardour-session.lua" "$work" "$format_a" "$format_b" "$step" > "$work/$step.log" 2>&1 || true
        cat "$work/$step.log" >> "$work/session.log"
        grep -q -E '^STEP (DONE|FAILED)' "$work/$step.log" && break
        echo "      (step $step: Ardour ended without finishing, attempt $attempt)"
    done
    grep -E "^(ok|FAIL|      )" "$work/$step.log" || true
    if ! grep -q '^STEP DONE' "$work/$step.log"; then
        echo "FAIL  step $step did not finish"
        [ -z "${SKARN_ARDOUR_LOG:-}" ] || cp "$work/session.log" "$SKARN_ARDOUR_LOG"
        exit 1
    fi
done
[ -z "${SKARN_ARDOUR_LOG:-}" ] || cp "$work/session.log" "$SKARN_ARDOUR_LOG"

# The difference of the two formats against the first one's level alone.
awk -v a="$format_a" -v b="$format_b" '
    function db(v) { return v > 0 ? 20 * log(v) / log(10) : -999 }
    $1 == "LEVEL" { peak[$2] = $3; rms[$2] = $4 }
    END {
        printf "      %s alone: peak %.1f dBFS, RMS %.1f dBFS\n", a, db(peak["alone"]), db(rms["alone"])
        bad = rms["alone"] < 1e-3
        if (bad) print "FAIL  the plug-in passes signal"; else print "ok    the plug-in passes signal"
        for (stage in peak) {
            if (stage == "alone") continue
            printf "      %s - %s (%s): peak %.1f dBFS, RMS %.1f dBFS\n", a, b, stage, db(peak[stage]), db(rms[stage])
            if (peak[stage] > peak["alone"] * 1e-4) { print "FAIL  " stage ": the formats differ by more than -80 dB of the peak"; bad = 1 }
            else print "ok    " stage ": the formats agree within -80 dB of the peak"
        }
        if (bad) { print "CHECKS FAILED"; exit 1 }
        print "ALL CHECKS PASSED"
    }' "$work/session.log"
