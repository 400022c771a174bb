#!/usr/bin/env python3
"""Explodes every drawing of a corpus whole with `quadrel-cli explode --all` and checks the result with
ezdxf, an independent DXF implementation: ezdxf must read the file (strictly, not in recover mode)
whenever it reads the source, and its model space may hold none of the kinds that explode replaces,
but the splines of the drawings in KEPT_SPLINES: there our reading of a SPLINE gives no values it can
be converted from, so explode keeps it as it is. That list must stay exact, so that a mended reading
shows here.

usage: ezdxf_reads_exploded.py QUADREL_CLI CORPUS_DIR WORK_DIR
Exit status 0 when every drawing passes, 1 when one fails, 77 (skipped) without ezdxf or corpus.
"""
import json
import os
import subprocess
import sys

SKIPPED = 77
EXPLODED_KINDS = {"SPLINE", "LWPOLYLINE", "POLYLINE", "INSERT"}
# A periodic spline with fewer knots than its degree and control points need is read without values
# explode can take apart.
KEPT_SPLINES = {
    "cadquery/rational_spline.dxf",
}


def readable(ezdxf, path):
    try:
        ezdxf.readfile(path)
        return True
    except Exception:
        return False


def main():
    cli, corpus, work = sys.argv[1:4]
    try:
        import ezdxf
    except ImportError:
        print("ezdxf is not importable", file=sys.stderr)
        return SKIPPED
    if not os.path.isdir(corpus):
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    failures = 0
    checked = 0
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            source = os.path.join(root, name)
            target = os.path.join(work, "exploded.dxf")
            run = subprocess.run([cli, "explode", source, target, "--all"], capture_output=True, text=True)
            if run.returncode == 2:
                continue  # a drawing our reader refuses is not this check's concern
            if run.returncode != 0:
                print(f"FAIL {source}: explode exited {run.returncode}: {run.stderr.strip()}")
                failures += 1
                continue
            report = json.loads(run.stdout)
            try:
                drawing = ezdxf.readfile(target)
            except Exception as error:  # ezdxf raises several kinds for unreadable files
                if not readable(ezdxf, source):
                    # Saving keeps what was read, so what ezdxf refuses in the source it refuses here.
                    print(f"skip {source}: ezdxf refuses the source as well: {error}")
                    continue
                print(f"FAIL {source}: ezdxf cannot read the exploded drawing: {error}")
                failures += 1
                continue
            left = sorted({entity.dxftype() for entity in drawing.modelspace()} & EXPLODED_KINDS)
            listed = os.path.relpath(source, corpus) in KEPT_SPLINES
            if listed and left == ["SPLINE"]:
                left = []
            elif listed:
                print(f"FAIL {source}: listed in KEPT_SPLINES but keeps {left or 'no spline'}")
                failures += 1
            if left:
                print(f"FAIL {source}: still holds {', '.join(left)}")
                failures += 1
            checked += 1
            print(f"ok {source}: removed {len(report['removed'])}, created {len(report['created'])}")
    print(f"{checked} drawings checked, {failures} failures")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
