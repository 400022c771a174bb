#!/bin/sh
# Every corpus drawing renders offscreen to a PNG; a file without sections is refused (the library's
# corpus test holds that to the manifest). usage: render_corpus_check.sh QUADREL_CLI CORPUS_DXF WORK
cli=$1 corpus=$2 work=$3
[ -d "$corpus" ] || exit 77
mkdir -p "$work"
status=0
for f in $(find "$corpus" -name '*.dxf' | sort); do
    out="$work/$(echo "$f" | sed 's|.*/dxf/||; s|/|_|g').png"
    "$cli" render "$f" "$out" --size 800x450 2>"$work/render-errors"
    rc=$?
    [ $rc -eq 2 ] && grep -q 'holds no DXF section' "$work/render-errors" && continue
    [ $rc -eq 0 ] || { echo "render failed: $f"; status=1; }
    [ -s "$out" ] || { echo "no picture: $f"; status=1; }
done
exit $status
