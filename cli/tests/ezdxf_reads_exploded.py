#!/usr/bin/env python3
"""Explodes every drawing of a corpus whole with `quadrel-cli explode --all` and checks the result with
ezdxf, an independent DXF implementation: ezdxf must read the file (strictly, not in recover mode)
whenever it reads the source, and its model space may hold none of the kinds that explode replaces,
but the splines of the drawings in KEPT_SPLINES (there our reading of a SPLINE gives no values it can
be converted from, so explode keeps it as it is) and the block references of scale 0 in KEPT_INSERTS.
Those lists must stay exact, so that a change shows here.

Explode removes its originals as erase removes entities: no group of the exploded file may name a
record that the plain save (`quadrel-cli save`) holds and the exploded file does not, and ezdxf's
auditor may find no kind of problem more often in the exploded file than in the plain save.

usage: ezdxf_reads_exploded.py QUADREL_CLI CORPUS_DIR WORK_DIR
Exit status 0 when every drawing passes, 1 when one fails, 77 (skipped) without ezdxf or corpus.
"""
import collections
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the module is imported from the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from ezdxf_records import Inventory  # noqa: E402

SKIPPED = 77
EXPLODED_KINDS = {"SPLINE", "LWPOLYLINE", "POLYLINE", "INSERT"}
# A periodic spline with fewer knots than its degree and control points need is read without values
# explode can take apart.
KEPT_SPLINES = {
    "cadquery/rational_spline.dxf",
}
# A block reference of scale 0 flattens its block to a point: explode keeps it, as it has no curve to
# leave in its place.
KEPT_INSERTS = {"netdxf/sample_%s.dxf" % year for year in (2000, 2004, 2007, 2010, 2013, 2018)}


def readable(ezdxf, path):
    try:
        ezdxf.readfile(path)
        return True
    except Exception:
        return False


def audit_codes(doc):
    """Codes of what ezdxf's auditor found (errors it left and those it fixed), by count; None when the
    auditor itself fails on the drawing."""
    try:
        auditor = doc.audit()
    except Exception:
        return None
    return collections.Counter(error.code for error in auditor.errors + auditor.fixes)


def reference_faults(ezdxf, saved, exploded, exploded_doc):
    """What explode left behind that erase would not: pointers to removed records, audit findings."""
    faults = []
    before, after = Inventory(saved), Inventory(exploded)
    removed = set(before.records) - set(after.records)
    for handle in sorted(removed & set(after.pointers)):
        for record, code in sorted(after.pointers[handle]):
            faults.append(f"{record} {code} names the removed {before.records[handle]} {handle}")
    try:
        saved_doc = ezdxf.readfile(saved)
    except Exception:  # what ezdxf refuses in a plain save is the save check's concern
        return faults
    saved_audit, exploded_audit = audit_codes(saved_doc), audit_codes(exploded_doc)
    if saved_audit is None:
        return faults
    if exploded_audit is None:
        return faults + ["the auditor fails on the exploded file"]
    for code, count in sorted(exploded_audit.items()):
        if count > saved_audit[code]:
            faults.append(f"audit {code}: {count} in the exploded file, {saved_audit[code]} in the save")
    return faults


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
            saved = os.path.join(work, "saved.dxf")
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
            for kept, kind in ((KEPT_SPLINES, "SPLINE"), (KEPT_INSERTS, "INSERT")):
                if os.path.relpath(source, corpus) not in kept:
                    continue
                if kind in left:
                    left.remove(kind)
                else:
                    print(f"FAIL {source}: listed as keeping {kind} but keeps none")
                    failures += 1
            if left:
                print(f"FAIL {source}: still holds {', '.join(left)}")
                failures += 1
            if subprocess.run([cli, "save", source, saved], capture_output=True).returncode != 0:
                print(f"FAIL {source}: the plain save fails")
                failures += 1
                continue
            faults = reference_faults(ezdxf, saved, target, drawing)
            for fault in faults[:5]:
                print(f"FAIL {source}: {fault}")
            failures += 1 if faults else 0
            checked += 1
            print(f"ok {source}: removed {len(report['removed'])}, created {len(report['created'])}")
    print(f"{checked} drawings checked, {failures} failures")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
