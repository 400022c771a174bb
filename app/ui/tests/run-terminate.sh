#!/usr/bin/env bash
# Starts the editor under a virtual X server, waits for its first frame, sends it SIGTERM and
# checks that it ended as File > Exit does: status 0 and the shut-down lines at the end of the log.
# Usage: run-terminate.sh QUADREL FILE
# Exit 77 (skipped) when no virtual X server is available or the file is missing.
set -u
# In a sanitizer build the toolkit's libraries keep allocations until exit; the program's own
# logic is checked for leaks by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
quadrel=$1
file=$2
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
[ -f "$file" ] || { echo "$file missing: skipped"; exit 77; }
log="$(dirname "$quadrel")/Data/Log/Log.txt"
output=$(mktemp)
. "$(dirname "$0")/own-settings.sh"
own_settings "$quadrel"
own_settings_also 'rm -f "$output"'

timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2" --report-timing 2>"$3" &
    pid=$!
    for _ in $(seq 1 300); do
        grep -q "first frame" "$3" && break
        sleep 0.1
    done
    kill -TERM $pid
    wait $pid
' terminate "$quadrel" "$file" "$output"
status=$?
cat "$output"
if [ $status -ne 0 ]; then
    echo "quadrel ended with status $status after SIGTERM"
    exit 1
fi
tail -n 3 "$log" | tr -d '\r' | sed 's/^\[[^]]*\] : //' >"$output"
expected=$'Save::DataService\nUnInitialize::DataService\nClose Log'
if [ "$(cat "$output")" != "$expected" ]; then
    echo "the log does not end with the shut-down lines:"
    cat "$output"
    exit 1
fi
echo "ended by SIGTERM through the shut-down sequence"
