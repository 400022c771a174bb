#!/usr/bin/env python3
"""Explodes every drawing of a corpus whole (`quadrel-cli explode`, all but meshes) and compares where its geometry
lies with where ezdxf, an independent DXF implementation, places the geometry of the drawing as read:
block references expanded by ezdxf's Insert.virtual_entities and multi_insert (base point, scales,
rotation, extrusion, array cells, nested references), entities of an extrusion other than +Z where
ezdxf's object coordinate system puts them, polylines and splines as ezdxf's curves. Explode replaces
geometry by the same geometry, so every point of the one lies near the other, both ways: lines, arcs
and ellipses within EXACT (relative to the drawing's size), splines within the spline tolerance.
Texts, hatches, solids, meshes and rays are not compared (explode does not keep block members of
those kinds), and meshes are not exploded.

usage: ezdxf_explode_placed_check.py QUADREL_CLI CORPUS_DIR WORK_DIR
Exit status 0 when every drawing agrees, 1 when one does not, 77 (skipped) without ezdxf or corpus.
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import placed_geometry  # noqa: E402

SKIPPED = 77
# Drawings known to differ, with why; the list must stay exact, so that a mended fault shows here.
KNOWN = {
    "ezdxf/uncommon.dxf": "a top-level spline's lines and arcs stray 0.054 from the curve (tolerance 0.05)",
    "ezdxf/POLI-ALL210_12.DXF": "extrusions not parallel to Z: positions are projected onto XY but bulges kept "
    "round (ezdxf: the projected ellipses), some 0.4 apart",
}
SPLINE_TOLERANCE = 0.05  # quadrel-cli explode's --tolerance default
EXACT = 1e-6  # of the drawing's size, beyond the seven decimals the values are written with
WRITTEN = 1e-7


def explodable_ids(cli, source):
    """The top-level entities but polygon and polyface meshes: explode takes a mesh's vertex list for a
    polyline (its face records as vertices at the origin), which is no placement to compare."""
    listed = subprocess.run([cli, "entities", source], capture_output=True, text=True)
    ids = []
    for line in listed.stdout.splitlines():
        entity = json.loads(line)
        flags = entity["a"][4][0] if entity["type"] == 7 and entity["a"][4] else 0
        if not int(flags) & (16 | 64):
            ids.append(str(entity["id"]))
    return ids


def top_level(doc):
    """The entities of the drawing's ENTITIES section: model space and the active paper space."""
    yield from doc.modelspace()
    yield from doc.layouts.active_layout()


def extruded(entity):
    return entity.dxf.is_supported("extrusion") and tuple(entity.dxf.get("extrusion", (0, 0, 1))) != (0, 0, 1)


def chains(doc, sagitta):
    found = placed_geometry.Chains(sagitta)
    for entity in top_level(doc):
        found.add_entity(entity)
    return found


def sagitta_for(doc):
    probe = chains(doc, 1.0)
    extents = probe.extents()
    size = max(extents[2] - extents[0], extents[3] - extents[1]) if extents else 1.0
    return max(size, 1.0), max(size, 1.0) * 1e-5


def check(ezdxf, cli, source, work):
    """The differences of one drawing, or None when it is not compared."""
    try:
        before = ezdxf.readfile(source)
    except Exception:
        return None  # what ezdxf refuses is the save check's concern
    if not any(entity.dxftype() == "INSERT" or extruded(entity) for entity in top_level(before)):
        return None
    target = os.path.join(work, "exploded.dxf")
    ids = explodable_ids(cli, source)
    if not ids:
        return None
    run = subprocess.run([cli, "explode", source, target, "--ids", ",".join(ids)], capture_output=True, text=True)
    if run.returncode != 0:
        return ["explode exited %d: %s" % (run.returncode, run.stderr.strip())]
    after = ezdxf.readfile(target)
    size, sagitta = sagitta_for(before)
    exact = EXACT * size + WRITTEN
    # Drawings older than the ELLIPSE get the ellipses of arcs that a reference does not keep round as
    # lines within the spline tolerance.
    if before.dxfversion <= "AC1009":
        exact = max(exact, SPLINE_TOLERANCE)
    return placed_geometry.compare(chains(before, sagitta), chains(after, sagitta), exact, SPLINE_TOLERANCE)


def main():
    cli, corpus, work = sys.argv[1:4]
    try:
        import ezdxf
    except ImportError:
        print("ezdxf is not importable", file=sys.stderr)
        return SKIPPED
    if not os.path.isdir(corpus):
        return SKIPPED
    import logging
    logging.disable(logging.WARNING)
    os.makedirs(work, exist_ok=True)
    failures = checked = 0
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            source = os.path.join(root, name)
            differences = check(ezdxf, cli, source, work)
            if differences is None:
                continue
            checked += 1
            relative = os.path.relpath(source, corpus)
            if relative in KNOWN:
                print("%s %s: %s" % ("known" if differences else "FAIL", relative,
                                     KNOWN[relative] if differences else "listed as known but agrees"))
                failures += 0 if differences else 1
                continue
            for difference in differences:
                print("FAIL %s: %s" % (relative, difference))
            failures += 1 if differences else 0
            if not differences:
                print("ok %s" % relative)
    print("%d drawings compared, %d differ" % (checked, failures))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
