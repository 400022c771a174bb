#!/usr/bin/env bash
# Regenerates the user guide's pictures in docs/pictures/ from the examples: the editor, and its
# test build with the GUI tests' scripted sessions, under a virtual X server, each run ending with
# a screenshot of the main window (the dialogs' pictures come from the dialog session).
# Usage: docs/make-pictures.sh [BUILD_DIR]      (default build/release; needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(cd "${1:-build/release}/bin" && pwd)
pictures=docs/pictures
# The examples are opened from a folder of their own, so that no picture shows where this copy of
# the project lives.
scratch=/tmp/quadrel-guide
rm -rf "$scratch"
mkdir -p "$scratch/examples" "$scratch/work"
cp examples/*.dxf examples/*.nc examples/*.ngc "$scratch/examples/"
examples=$scratch/examples
work=$scratch/work

# shot NAME PROGRAM FILE [OPTION...]: one run of the editor, its screenshot in work/NAME.png.
shot() {
    local name=$1
    shift
    if ! timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$@" --screenshot "$work/$name.png" \
        --exit-after-screenshot >"$work/$name.log" 2>&1; then
        cat "$work/$name.log"
        echo "make-pictures: the run for $name failed" >&2
        exit 1
    fi
}

shot window "$bin/quadrel" "$examples/flange.dxf"
shot offset "$bin/quadrel-exercise" "$examples/bracket.dxf" --exercise-commands offset
shot nc-program "$bin/quadrel" "$examples/flange.ngc"
"$bin/quadrel-cli" dxf2nc "$examples/bracket.dxf" "$examples/bracket-cut.nc" --tool-radius 0.75 >/dev/null
shot nc-export "$bin/quadrel" "$examples/bracket-cut.nc"
shot dialogs "$bin/quadrel-exercise" "$examples/flange.dxf" --exercise-dialogs "$work"

mkdir -p "$pictures"
for name in window offset nc-program nc-export sidebar-property-arc option-units option-nc \
    customize-display file-dialog; do
    cp "$work/$name.png" "$pictures/$name.png"
done
rm -rf "$scratch"
echo "make-pictures: $(ls "$pictures" | wc -l) pictures in $pictures"
