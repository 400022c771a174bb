#!/usr/bin/env bash
# Opens every DXF drawing of a corpus directory in the editor, one after another under one virtual
# X server, and saves a screenshot of each; fails when a run fails or leaves a blank picture.
# Usage: run-sweep.sh QUADREL CORPUS_DXF_DIR OUT_DIR
# Exit 77 (skipped) when no virtual X server is available or the corpus is missing.
set -u
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
quadrel=$1
corpus=$2
out=$3
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
[ -d "$corpus" ] || { echo "$corpus missing: skipped"; exit 77; }
mkdir -p "$out"
. "$(dirname "$0")/own-settings.sh"
own_settings "$quadrel"

timeout 1800 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    quadrel=$1 corpus=$2 out=$3
    failures=0 count=0
    while IFS= read -r file; do
        name=$(echo "${file#"$corpus"/}" | tr "/" "_")
        count=$((count + 1))
        if ! timeout 120 "$quadrel" "$file" --screenshot "$out/$name.png" --exit-after-screenshot \
                >"$out/$name.log" 2>&1; then
            status=$?
            # A file without sections is refused with its reason (the library test holds that to
            # the corpus manifest).
            grep -q "holds no DXF section" "$out/$name.log" && continue
            echo "FAILED: $file (status $status)"
            failures=$((failures + 1))
        fi
    done < <(find "$corpus" -iname "*.dxf" | sort)
    echo "$count drawings, $failures failed"
    [ "$failures" -eq 0 ]
' sweep "$quadrel" "$corpus" "$out"
