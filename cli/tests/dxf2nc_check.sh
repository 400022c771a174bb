#!/bin/sh
# quadrel-cli dxf2nc on a plate with a hole, a slot, a hole too small for the tool and a marking line
# on its own layer: the summary for each set of options, the program's dialect, and the exit codes of
# the command-line contract. usage: dxf2nc_check.sh QUADREL_CLI PLATE WORK
set -u
cli=$1 plate=$2 work=$3
mkdir -p "$work"
failed=0

# options | fields the JSON summary must hold | what the program must hold (a grep pattern)
while IFS='|' read -r options summary program; do
    [ -n "$options" ] || continue
    out="$work/plate.nc"
    rm -f "$out"
    # shellcheck disable=SC2086
    json=$("$cli" dxf2nc "$plate" "$out" $options 2>"$work/stderr") || { echo "FAIL: $options: exit $?"; failed=1; continue; }
    for field in $summary; do
        echo "$json" | grep -q "$field" || { echo "FAIL: $options: summary $json lacks $field"; failed=1; }
    done
    grep -q "$program" "$out" || { echo "FAIL: $options: program lacks $program"; failed=1; }
done <<'CASES'
--tool-radius 0.75|"contours":5 "cut":4 "skipped":1|^G03X[0-9.]*Y[0-9.]*I
--tool-radius 0.75 --layers CUT|"contours":4 "cut":3 "skipped":1|^G90$
--tool-radius 0.75 --closed-only|"cut":3 "skipped":2|^G00X
--dialect standard --feed 900|"cut":5 "skipped":0|^G[123] X.* F900$
--dialect standard --decimals 2 --lead 2|"cut":5|^G0 X-*[0-9]*\.[0-9][0-9] Y
--dialect standard|"skipped":0 "rapid_length" "cut_length"|^G21$
CASES

"$cli" dxf2nc "$plate" "$work/listed.nc" --tool-radius 0.75 2>"$work/listed" >/dev/null
grep -q "^skipped contour .*narrower than the tool" "$work/listed" || { echo "FAIL: the hole left out is not listed"; failed=1; }

# usage errors and unreadable input exit 2 and write nothing
for options in "--side left" "--dialect fanuc" "--tool-radius -1" "--decimals 2.5" "--unknown 1"; do
    # shellcheck disable=SC2086
    "$cli" dxf2nc "$plate" "$work/bad.nc" $options >/dev/null 2>&1
    code=$?
    [ $code -eq 2 ] || { echo "FAIL: $options: exit $code, expected 2"; failed=1; }
done
"$cli" dxf2nc "$work/missing.dxf" "$work/bad.nc" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: a missing drawing does not exit 2"; failed=1; }
[ ! -e "$work/bad.nc" ] || { echo "FAIL: a failed export wrote a program"; failed=1; }
# a file that is not a drawing is refused with the reason, not with the usage text
printf 'EXTENTS,1\r\n0.0,8.0\r\n' >"$work/notdxf.dxf"
"$cli" dxf2nc "$work/notdxf.dxf" "$work/bad.nc" >/dev/null 2>"$work/notdxf"
code=$?
[ $code -eq 2 ] || { echo "FAIL: a file that is not a drawing exits $code, expected 2"; failed=1; }
grep -q "not a DXF drawing" "$work/notdxf" || { echo "FAIL: no reason for a file that is not a drawing"; failed=1; }
! grep -q "^usage:" "$work/notdxf" || { echo "FAIL: an unreadable drawing is reported as a usage error"; failed=1; }
# a program that cannot be written is the library's failure (exit 1)
"$cli" dxf2nc "$plate" "$work/no-such-folder/out.nc" >/dev/null 2>"$work/unwritable"
code=$?
[ $code -eq 1 ] || { echo "FAIL: an unwritable program exits $code, expected 1"; failed=1; }
grep -q "^quadrel-cli dxf2nc: " "$work/unwritable" || { echo "FAIL: no message for an unwritable program"; failed=1; }
[ $failed -eq 0 ] && echo "dxf2nc: all cases pass"
exit $failed
