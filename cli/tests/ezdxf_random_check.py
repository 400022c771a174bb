#!/usr/bin/env python3
"""Checks reading, saving and editing on random drawings that ezdxf (an independent DXF implementation)
writes from fixed seeds (random_drawings.py), so that inputs nobody tuned decide:
  - open -> save gives back what ezdxf sees in the drawing (tools/ezdxf-check, with its info counts,
    erase of one entity and of every third);
  - `quadrel-cli info` and `entities --blocks` report the layers, block names and display colours
    ezdxf reports (ezdxf_entities_check.py);
  - erase of a random third, explode of a random third and offset of a random third: ezdxf reads the
    result strictly, its auditor finds nothing it does not find in the plain save, no pointer names a
    record the file does not hold, and every entity the edit did not remove is as the plain save has
    it, as are the blocks, tables, header and the objects it did not remove (references to what it
    removed taken out as erase takes them); an exploded 2D polyline gives the lines and arcs of
    ezdxf's explode of it, and every point of the geometry ezdxf places for an exploded block
    reference (base point, scales, rotation, extrusion, array cells, nested references) lies on what
    explode made; every point of ezdxf's flattening of an exploded
    spline lies within the spline tolerance of the lines and arcs explode made;
  - undo and redo of each of those edits give back the saved file byte for byte (HISTORY_TEST, a test
    program that walks the folder named by KW_HISTORY_DRAWINGS).
A difference is a kind per drawing; a drawing passes when its kinds are those the EXPECTED file lists for
it (lines DRAWING<TAB>KIND<TAB># why), so a listed kind that no longer occurs fails too and the list only
shrinks (--record FILE writes the kinds found as such a list).

usage: ezdxf_random_check.py QUADREL_CLI HISTORY_TEST WORK_DIR --seeds FIRST COUNT [--jobs N]
                             [--expected FILE] [--record FILE] [--verbose]
Exit status 0 when every drawing passes, 1 when one fails, 77 (skipped) without ezdxf.
"""
import argparse
import collections
import copy
import importlib.machinery
import json
import math
import multiprocessing
import os
import random
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path[:0] = [HERE, TOOLS]
SKIPPED = 77
# quadrel-cli explode's spline tolerance (its --tolerance default).
SPLINE_TOLERANCE = 0.05
# Explode accepts a piece by six samples of it; between them the curve may stray a little further
# (as dxf/tests/SplineConversionTest.cpp allows: 2 % on the corpus, 2.4 % on random-65's rational spline).
BETWEEN_SAMPLES = 1.05
# Block references placed by ezdxf are compared as chains flattened within this sagitta; lines, arcs
# and ellipses agree within PLACED_EXACT (the values are written with seven decimals).
PLACED_SAGITTA = 1e-3
PLACED_EXACT = 1e-5
# The kinds quadrel-cli offset takes.
OFFSET_KINDS = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "LWPOLYLINE"}


# The corpus check's comparisons, differences and reference rules.
import placed_geometry  # noqa: E402

check = importlib.machinery.SourceFileLoader("ezdxf_check", os.path.join(TOOLS, "ezdxf-check")).load_module()


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=600, **options)


def entity_records(path):
    """(kind, handle) of every top-level record of the ENTITIES section, in file order: the entities
    quadrel-cli numbers 1, 2, ..."""
    with open(path, "rb") as stream:
        lines = [line.rstrip(b"\r").decode("latin-1") for line in stream.read().split(b"\n")]
    found, section, expect_name, current = [], None, False, None
    for index in range(0, len(lines) - 1, 2):
        code, value = lines[index].strip(), lines[index + 1].strip()
        if code == "0":
            expect_name = value == "SECTION"
            current = None
            if value == "ENDSEC":
                section = None
            elif section == "ENTITIES" and value not in ("ATTRIB", "VERTEX", "SEQEND"):
                current = [value, None]
                found.append(current)
        elif code == "2" and expect_name:
            section, expect_name = value, False
        elif code == "5" and current is not None and current[1] is None:
            current[1] = value.upper()
    return [(kind, handle) for kind, handle in found]


def dangling(inventory):
    """Pointers to handles the file does not define, by (record kind, code)."""
    return {(handle, where) for handle, places in inventory.pointers.items() if handle not in inventory.handles
            and handle not in ("0", "") for where in places}


class Checker:
    def __init__(self, arguments):
        self.cli, self.work = arguments.cli, arguments.work

    def check_drawing(self, path):
        """The differences of one drawing's edits: a Differences of the ezdxf check."""
        import ezdxf
        from ezdxf_records import Inventory, describe_drawing

        name = os.path.basename(path)
        stem = os.path.join(self.work, "edits", name[:-4])
        os.makedirs(stem, exist_ok=True)
        differences = check.Differences()
        saved = os.path.join(stem, "saved.dxf")
        if run([self.cli, "save", path, saved]).returncode != 0:
            differences.add("save fails", "")
            return name, {kind: where for kind, (_, where) in differences.found.items()}
        listing = [json.loads(line) for line in run([self.cli, "entities", saved]).stdout.splitlines()]
        records = entity_records(saved)
        if [entry["name"] for entry in listing] != [kind for kind, _ in records]:
            differences.add("entities are not the records of ENTITIES", "")
            return name, {kind: where for kind, (_, where) in differences.found.items()}
        rng = random.Random(name)
        saved_inventory = Inventory(saved)
        saved_description = describe_drawing(ezdxf.readfile(saved), saved_inventory)
        saved_doc = ezdxf.readfile(saved)
        saved_audit = check.audit_codes(saved_doc) or collections.Counter()
        for edit in ("erase", "explode", "offset"):
            pool = [entry for entry in listing if edit != "offset" or entry["name"] in OFFSET_KINDS]
            chosen = [entry for entry in pool if rng.random() < 1 / 3]
            if not chosen:
                continue
            command = [self.cli, edit, saved, os.path.join(stem, edit + ".dxf"),
                       "--ids", ",".join(str(entry["id"]) for entry in chosen)]
            if edit == "offset":
                box = chosen[0]["box"]
                command += ["--distance", "%.3f" % rng.uniform(0.2, 5),
                            "--pick", "%.3f,%.3f" % (box[0] - rng.uniform(0, 9), box[1] - rng.uniform(0, 9))]
            result = run(command)
            if result.returncode != 0:
                differences.add("%s fails" % edit, result.stderr.strip()[:200])
                continue
            edited = command[3]
            try:
                edited_doc = ezdxf.readfile(edited)
            except Exception as error:
                differences.add("%s unreadable" % edit, "%s: %s" % (type(error).__name__, error))
                continue
            before_inventory, after_inventory = saved_inventory, Inventory(edited)
            for handle, where in sorted(dangling(after_inventory) - dangling(before_inventory)):
                differences.add("%s leaves references %s %d" % (edit, where[0], where[1]), handle)
            audits = check.Differences()
            compare_audits(saved_audit, edited_doc, audits)
            for what, (_, where) in audits.found.items():
                differences.add("%s %s" % (edit, what), where)
            removed = set(before_inventory.records) - set(after_inventory.records)
            chosen_handles = {records[entry["id"] - 1][1] for entry in chosen}
            if edit == "offset" and removed:
                differences.add("offset removes records", " ".join(sorted(removed))[:100])
            # Fresh readings: the auditor changes what ezdxf holds.
            self.compare_kept(edit, copy.deepcopy(saved_description),
                              describe_drawing(ezdxf.readfile(edited), after_inventory), removed, differences)
            if edit == "explode":
                self.compare_exploded(saved_doc, saved, edited, chosen_handles, differences)
        return name, {kind: where for kind, (_, where) in differences.found.items()}

    def compare_kept(self, edit, before, after, removed, differences):
        """What the edit did not remove is as before, but for references to what it removed."""
        def handle(description):
            return str(description.attributes.get("handle", "")).upper()

        after_handles = set()
        for name, (_, entities) in after["blocks"].items():
            after_handles |= {handle(d) for d in entities}
        after_handles |= {handle(d) for d in after["objects"]}
        before_handles = set()
        for name, (ends, entities) in before["blocks"].items():
            kept = [d for d in entities if handle(d) not in removed]
            before["blocks"][name] = (ends, kept)
            before_handles |= {handle(d) for d in kept}
        before["objects"] = [d for d in before["objects"] if handle(d) not in removed]
        before_handles |= {handle(d) for d in before["objects"]}
        for name, (ends, entities) in after["blocks"].items():
            after["blocks"][name] = (ends, [d for d in entities if handle(d) in before_handles])
        after["objects"] = [d for d in after["objects"] if handle(d) in before_handles]
        for description in check.all_records(before):
            check.erase_references(description, removed)
            check.without_made_up_pointers(description)
        for description in check.all_records(after):
            check.without_made_up_pointers(description)
        changed = check.Differences()
        check.compare_drawings(before, after, changed)
        for what, (_, where) in changed.found.items():
            if what != "header variable $HANDSEED":
                differences.add("%s changes %s" % (edit, what), where)

    def compare_exploded(self, doc, saved, edited, chosen, differences):
        """The lines and arcs of each exploded 2D polyline are those of ezdxf's explode of it, and every
        point of what an exploded block reference places (placed_geometry: ezdxf's expansion with the
        base point, scales, rotation, extrusion and array cells of the reference and those nested in
        it) lies on what explode made."""
        import ezdxf

        theirs, splines = [], []
        placed = placed_geometry.Chains(PLACED_SAGITTA)
        for entity in doc.modelspace():
            if entity.dxf.handle.upper() not in chosen:
                continue
            if entity.dxftype() == "INSERT":
                placed.add_entity(entity)
            elif entity.dxftype() == "SPLINE" and entity.control_point_count() > 0:
                splines.append(list(entity.construction_tool().flattening(0.001)))
            elif entity.dxftype() == "LWPOLYLINE" or entity.dxftype() == "POLYLINE" and entity.is_2d_polyline:
                for piece in entity.virtual_entities():
                    theirs += pieces(piece, lambda point: point)
        if not theirs and not splines and not placed.chains:
            return
        old_handles = {handle for _, handle in entity_records(saved)}
        created_handles = {handle for _, handle in entity_records(edited)} - old_handles
        ours = []
        made = placed_geometry.Chains(PLACED_SAGITTA)
        for entity in ezdxf.readfile(edited).modelspace():
            if entity.dxf.handle.upper() in created_handles:
                ours += pieces(entity, lambda point: point)
                made.add_entity(entity)
        if placed.chains:
            # Drawings older than the ELLIPSE get the ellipses of arcs that the reference does not keep
            # round as lines within the spline tolerance.
            curves = {"spline"} if doc.dxfversion > "AC1009" else {"spline", "exact"}
            tolerance = lambda kind: (SPLINE_TOLERANCE if kind in curves else PLACED_EXACT) + 2 * PLACED_SAGITTA
            for kinds, what in (({"exact", "point", "spline"}, "explode misplaces block members"),
                                ({"fit spline"}, "explode drops fit-point splines of blocks")):
                lost = placed_geometry.farthest(placed.of_kinds(kinds), made, tolerance, 1.0)
                if lost:
                    differences.add(what, "a %s point at (%.6g, %.6g) lies %.3g from what explode made"
                                    % (lost[3], lost[2][0], lost[2][1], lost[1]))
        # Each point of an exploded spline (ezdxf's flattening) lies within the spline tolerance of
        # some line or arc explode made.
        for curve in splines:
            far = max((min((distance_to_piece(point, piece) for piece in ours), default=float("inf"))
                       for point in curve[::4]), default=0.0)
            if far > SPLINE_TOLERANCE * BETWEEN_SAMPLES:
                differences.add("explode of SPLINE strays", "%.4f from the curve (allowed %g)" % (far, SPLINE_TOLERANCE))
        missing = []
        for piece in theirs:
            match = next((index for index, candidate in enumerate(ours) if same_piece(piece, candidate)), None)
            if match is None:
                missing.append(piece)
            else:
                del ours[match]
        if missing:
            differences.add("explode misses pieces %s" % missing[0][0], "%s; quadrel made %s" % (missing[:2], ours[:2]))


def pieces(entity, place):
    """A LINE's, POINT's or ARC's kind and points (an arc's centre, start and end, counter-clockwise),
    placed."""
    kind = entity.dxftype()
    if kind == "LINE":
        return [("LINE", (place(entity.dxf.start), place(entity.dxf.end)))]
    if kind == "POINT":
        return [("POINT", (place(entity.dxf.location),))]
    if kind == "ARC" and tuple(entity.dxf.extrusion) == (0, 0, 1):
        return [("ARC", tuple(place(point) for point in (entity.dxf.center, entity.start_point, entity.end_point)))]
    return []


def distance_to_piece(point, piece):
    """How far a point lies from a LINE or ARC piece (its centre, start and end, counter-clockwise)."""
    x, y = point[0], point[1]
    if piece[0] == "LINE":
        (ax, ay), (bx, by) = (piece[1][0][0], piece[1][0][1]), (piece[1][1][0], piece[1][1][1])
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)
    if piece[0] == "ARC":
        (cx, cy), start, end = (piece[1][0][0], piece[1][0][1]), piece[1][1], piece[1][2]
        radius = math.hypot(start[0] - cx, start[1] - cy)
        angle = math.atan2(y - cy, x - cx)
        begin = math.atan2(start[1] - cy, start[0] - cx)
        sweep = (math.atan2(end[1] - cy, end[0] - cx) - begin) % (2 * math.pi)
        if (angle - begin) % (2 * math.pi) <= sweep:
            return abs(math.hypot(x - cx, y - cy) - radius)
        return min(math.hypot(x - start[0], y - start[1]), math.hypot(x - end[0], y - end[1]))
    return float("inf")


def same_piece(a, b, tolerance=1e-6):
    """The same kind with the same points (a line either way round)."""
    if a[0] != b[0]:
        return False
    close = lambda p, q: all(abs(p[i] - q[i]) <= tolerance * max(1.0, abs(p[i])) for i in (0, 1))
    if all(close(p, q) for p, q in zip(a[1], b[1])):
        return True
    return a[0] == "LINE" and all(close(p, q) for p, q in zip(a[1], b[1][::-1]))


def compare_audits(saved_audit, edited_doc, differences):
    """The corpus check's rule with the save's audit made once: nothing more in the edited file."""
    edited = check.audit_codes(edited_doc)
    if edited is None:
        differences.add("audit fails", "")
        return
    for code, count in sorted(edited.items()):
        if count > saved_audit[code]:
            differences.add("audit %s" % code, "%d in the copy" % count)


def checker_job(job):
    checker, path = job
    return checker.check_drawing(path)


def quiet():
    import logging
    logging.disable(logging.WARNING)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli")
    parser.add_argument("history_test")
    parser.add_argument("work")
    parser.add_argument("--seeds", nargs=2, type=int, required=True)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--expected")
    parser.add_argument("--record")
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    try:
        import ezdxf  # noqa: F401
    except ImportError:
        print("ezdxf is not importable: skipped", file=sys.stderr)
        return SKIPPED
    import random_drawings
    import ezdxf_entities_check

    drawings = os.path.join(arguments.work, "drawings")
    if os.path.isdir(drawings):
        for old in os.listdir(drawings):
            os.remove(os.path.join(drawings, old))
    os.makedirs(drawings, exist_ok=True)
    first, count = arguments.seeds
    paths = [random_drawings.make_drawing(seed, drawings) for seed in range(first, first + count)]
    found = collections.defaultdict(dict)  # drawing: {kind: where}

    lap("generated")
    # open -> save, info, erase: the corpus check over the generated folder.
    corpus_check = run([os.path.join(TOOLS, "ezdxf-check"), "--corpus", drawings, "--work",
                        os.path.join(arguments.work, "save"), "--jobs", str(arguments.jobs),
                        "--record", os.path.join(arguments.work, "save-differences.tsv"),
                        "--cli", arguments.cli, "--", arguments.cli, "save"])
    if corpus_check.returncode not in (0, 1):
        print(corpus_check.stdout, corpus_check.stderr)
        return 1
    for drawing, kinds in check.read_expected(os.path.join(arguments.work, "save-differences.tsv")).items():
        for kind in kinds:
            found[drawing]["save: " + kind] = ""

    lap("saved and erased")
    # Layers and colours as ezdxf reports them.
    colours = ezdxf_entities_check.palette(arguments.cli, arguments.work)
    with multiprocessing.Pool(arguments.jobs, initializer=quiet) as pool:
        for path, problems in pool.imap(entities_job, [(arguments.cli, path, colours, arguments.work)
                                                       for path in paths]):
            for problem in problems:
                found[os.path.basename(path)]["entities: " + problem.split(":")[0]] = problem

    lap("entities")
    # Edits.
    checker = Checker(arguments)
    with multiprocessing.Pool(arguments.jobs, initializer=quiet) as pool:
        for name, differences in pool.imap(checker_job, [(checker, path) for path in paths]):
            found[name].update(differences)

    lap("edited")
    # Undo and redo.
    history = run([arguments.history_test, "--gtest_filter=HistoryOnGeneratedDrawings.*"],
                  env=dict(os.environ, KW_HISTORY_DRAWINGS=drawings))
    if history.returncode != 0:
        found["(history)"]["undo/redo: " + history.stdout.strip().splitlines()[-1][:200]] = history.stdout[-2000:]

    lap("undone and redone")
    expected = check.read_expected(arguments.expected) if arguments.expected else {}
    if arguments.record:
        write_expected(arguments.record, found, expected)
    failed = 0
    # A list made for more seeds applies to the drawings made here.
    names = {os.path.basename(path) for path in paths} | {"(history)"}
    for name in sorted((set(found) | set(expected)) & names):
        new = {kind: where for kind, where in found.get(name, {}).items() if kind not in expected.get(name, {})}
        gone = [kind for kind in expected.get(name, {}) if kind not in found.get(name, {})]
        if new or gone:
            failed += 1
            print("FAIL %s" % name)
            for kind, where in new.items():
                print("    %s (first %s)" % (kind, check.short(where, 300)))
            for kind in gone:
                print("    listed but no longer found: %s" % kind)
        elif arguments.verbose and name in found:
            print("as listed %s: %s" % (name, ", ".join(found[name])))
    print("%d random drawings (seeds %d..%d), %d failed" % (len(paths), first, first + count - 1, failed))
    return 1 if failed else 0


def write_expected(path, found, expected):
    """found as a list of DRAWING<TAB>KIND<TAB># why, keeping the reasons written beside kinds that remain."""
    with open(path, "w", encoding="utf-8") as stream:
        stream.write("# Differences the random-drawing check finds, one kind a line: DRAWING<TAB>KIND<TAB># why.\n"
                     "# Written by cli/tests/ezdxf_random_check.py --record; the check fails on a kind not listed\n"
                     "# and on a listed kind that no longer occurs.\n")
        for name in sorted(found):
            for kind in sorted(found[name]):
                reason = expected.get(name, {}).get(kind, "")
                stream.write("%s\t%s%s\n" % (name, kind, "\t" + reason if reason else ""))


START = time.monotonic()


def lap(what):
    print("%6.1f s %s" % (time.monotonic() - START, what), flush=True)


def entities_job(job):
    import ezdxf_entities_check
    cli, path, colours, work = job
    folder = os.path.join(work, "entities", os.path.basename(path)[:-4])
    os.makedirs(folder, exist_ok=True)
    return path, ezdxf_entities_check.check_drawing(cli, path, colours, folder)


if __name__ == "__main__":
    sys.exit(main())
