#!/usr/bin/env bash
# Starts the editor under a virtual X server with a file, lets it paint, and has it save a
# screenshot of its main window; fails when the program fails or the picture is blank.
# Usage: run-gui.sh QUADREL FILE OUT.png [OPTION...]   (options go to the program)
# Exit 77 (skipped) when no virtual X server is available or the file is missing.
set -u
# In a sanitizer build the toolkit's libraries keep allocations until exit; the program's own
# logic is checked for leaks by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
quadrel=$1
file=$2
out=$3
shift 3
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
[ -f "$file" ] || { echo "$file missing: skipped"; exit 77; }
mkdir -p "$(dirname "$out")"
rm -f "$out"
. "$(dirname "$0")/own-settings.sh"
own_settings "$quadrel"
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$quadrel" "$file" --screenshot "$out" --exit-after-screenshot --report-timing "$@"
status=$?
if [ $status -ne 0 ]; then
    echo "quadrel ended with status $status"
    exit 1
fi
[ -s "$out" ] || { echo "no screenshot written"; exit 1; }
echo "screenshot: $out"
