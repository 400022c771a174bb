#!/usr/bin/env python3
"""Runs `quadrel-cli info` and `quadrel-cli entities --blocks` on every drawing of a corpus and checks
what they print against ezdxf, an independent DXF implementation:
  - both commands succeed (their JSON parses) on every drawing ezdxf reads in any mode, and refuse
    (exit 2, one line on stderr) only files that ezdxf cannot read either;
  - for the entities of the kinds quadrel keeps, in the ENTITIES section and in each block, the
    multiset of (kind, layer, block name of an INSERT, display colour, and of a SPLINE its knots,
    control-point weights and control points) is ezdxf's. Texts are ezdxf's
    decoding of the drawing's code page (and of "\\U+XXXX"); the display colour is the one ezdxf's
    drawing add-on resolves (true colour, ByLayer from the layer table, ByBlock, a layer that is off),
    with colour numbers turned into red, green and blue by quadrel's own colour table (its "rgb" answer
    for each number), as the two tables differ by design.
Also binary DXF: every drawing ezdxf reads strictly and writes in binary gives the same entities from
the binary file as from ezdxf's ASCII file of the same drawing.
Also splines quadrel writes: every drawing ezdxf reads strictly whose model space holds SPLINEs is offset
whole (`quadrel-cli offset --all`), and ezdxf must read the SPLINEs of the offset file with the knots,
control-point weights and control points quadrel reports for them; an offset spline keeps the knots and
weights of its source, so each written one must have those of a source spline.

usage: ezdxf_entities_check.py QUADREL_CLI CORPUS_DIR WORK_DIR [--verbose]
Exit status 0 when every drawing passes, 1 when one fails, 77 (skipped) without ezdxf or corpus.
"""
import collections
import json
import os
import subprocess
import sys

SKIPPED = 77
# Drawings whose entity facts differ from ezdxf's where ezdxf is shown wrong, with the reason; they are
# reported, not failed, and reported again once they agree.
KNOWN = {
    # No $ACADVER: ezdxf reads it as R12 and drops the layer given after the subclass marker ("100
    # AcDbEntity", "8 PLOTLINES"); the file names PLOTLINES, which quadrel reports.
    "dxf-parser/splines.dxf": "ezdxf reads the layer as 0",
}
KEPT_KINDS = {"LINE", "ARC", "CIRCLE", "POINT", "ELLIPSE", "RAY", "POLYLINE", "LWPOLYLINE", "INSERT", "TEXT",
              "MTEXT", "SOLID", "3DFACE", "SPLINE", "MLINE"}


def quadrel(cli, *arguments):
    return subprocess.run([cli, *arguments], capture_output=True, timeout=600)


def json_lines(output):
    return [json.loads(line) for line in output.decode("utf-8").splitlines() if line.strip()]


def palette(cli, work):
    """Quadrel's red, green and blue of every colour number, from its own answers."""
    import ezdxf
    doc = ezdxf.new("R2000")
    for number in range(1, 256):
        doc.modelspace().add_line((0, 0), (number, 0), dxfattribs={"color": number})
    path = os.path.join(work, "palette.dxf")
    doc.saveas(path)
    return {line["color"]: "#%02x%02x%02x" % tuple(line["rgb"]) for line in json_lines(quadrel(cli, "entities", path).stdout)}


def read_any(path):
    import ezdxf
    from ezdxf import recover
    try:
        return ezdxf.readfile(path), True
    except Exception:
        pass
    try:
        return recover.readfile(path)[0], False
    except Exception:
        return None, False


def render_context(doc, colours):
    from ezdxf.addons.drawing.properties import RenderContext

    class QuadrelPalette(RenderContext):
        def _aci_to_true_color(self, aci):
            return colours[aci]

    context = QuadrelPalette(doc)
    # The editor draws on a dark background, as ezdxf's model space does.
    context.set_current_layout(doc.modelspace())
    return context


def theirs(doc, context, raw):
    """ezdxf's entities by place: "" for the ENTITIES section, a block name for each block of the
    file (ezdxf adds blocks of its own, arrow heads say, that the file does not hold)."""
    from ezdxf import decode_dxf_unicode

    def text(value):
        return decode_dxf_unicode(value) if "\\U+" in value else value

    def facts(entity):
        kind = entity.dxftype()
        name = text(entity.dxf.name) if kind == "INSERT" else None
        colour = context.resolve_color(entity)[:7]
        shape = None
        if kind == "SPLINE":
            controls = [(point[0], point[1]) for point in entity.control_points]
            weights = list(entity.weights) or [1.0] * len(controls)
            shape = spline_shape(list(entity.knots), weights, controls)
        return (kind, text(entity.dxf.layer), name, colour, shape)

    places = collections.defaultdict(collections.Counter)
    layouts = [doc.modelspace()]
    try:
        layouts.append(doc.layouts.active_layout())
    except Exception:
        pass
    for layout in layouts:
        for entity in layout:
            if entity.dxftype() in KEPT_KINDS:
                places[""][facts(entity)] += 1
    seen = set()
    for block in doc.blocks:
        if block.name in seen or block.name.lower() in ("*model_space", "*paper_space"):
            continue
        if block.name.isascii() and block.name.encode() not in raw:
            continue
        seen.add(block.name)
        for entity in block:
            if entity.dxftype() in KEPT_KINDS:
                places[text(block.name)][facts(entity)] += 1
    return places


def spline_shape(knots, weights, controls):
    """A SPLINE's knots, control-point weights and control points, rounded for comparing."""
    def rounded(values):
        return tuple(round(value, 9) + 0.0 for value in values)
    return (rounded(knots), rounded(weights[:len(controls)]), tuple(rounded(point) for point in controls))


def ours(lines):
    places = collections.defaultdict(collections.Counter)
    for line in lines:
        if line["name"] not in KEPT_KINDS:
            continue
        name = line.get("text") if line["name"] == "INSERT" else None
        colour = "#%02x%02x%02x" % tuple(line["display_rgb"])
        shape = None
        if line["name"] == "SPLINE":
            a = line["a"]
            knots, controls = (int(a[2][0]) if a[2] else 0), (int(a[5][0]) if a[5] else 0)
            weights = (a[4][:min(knots, controls)] + [1.0] * controls)[:controls]
            shape = spline_shape(a[3][:knots], weights, list(zip(a[6][:controls], a[7][:controls])))
        places[line.get("block", "")][(line["name"], line["layer"] or "0", name, colour, shape)] += 1
    return places


def differences(want, got):
    problems = []
    for place in sorted(set(want) | set(got)):
        if place.lower() in ("*model_space", "*paper_space"):
            continue
        missing = want[place] - got[place]
        extra = got[place] - want[place]
        if missing or extra:
            where = "block %r" % place if place else "entities"
            problems.append("%s: ezdxf has %s, quadrel %s" % (where, sorted(missing.items())[:3],
                                                               sorted(extra.items())[:3]))
    return problems


def check_binary(cli, doc, work):
    ascii_path = os.path.join(work, "ascii.dxf")
    binary_path = os.path.join(work, "binary.dxf")
    try:
        doc.saveas(ascii_path)
        doc.saveas(binary_path, fmt="bin")
    except Exception:
        return []  # ezdxf cannot write this drawing (in binary form, say): nothing to compare
    from_ascii = quadrel(cli, "entities", "--blocks", ascii_path)
    from_binary = quadrel(cli, "entities", "--blocks", binary_path)
    if from_ascii.returncode != 0 or from_binary.returncode != 0:
        return ["binary: quadrel-cli entities failed: %s" % from_binary.stderr.decode(errors="replace").strip()]
    if json_lines(from_ascii.stdout) != json_lines(from_binary.stdout):
        return ["binary: the entities of ezdxf's binary file differ from those of its ASCII file"]
    info = json.loads(quadrel(cli, "info", binary_path).stdout)
    return [] if info.get("binary") is True else ["binary: info does not report the binary file"]


def check_written_splines(cli, doc, path, work):
    import ezdxf
    if not any(entity.dxftype() == "SPLINE" for entity in doc.modelspace()):
        return []
    written = os.path.join(work, "offset.dxf")
    offset = quadrel(cli, "offset", path, written, "--all", "--distance", "0.5", "--pick", "1e6,1e6")
    if offset.returncode != 0:
        return ["offset: quadrel-cli offset failed: %s" % offset.stderr.decode(errors="replace").strip()]
    try:
        written_doc = ezdxf.readfile(written)
    except Exception as error:
        return ["offset: ezdxf cannot read the offset drawing: %s" % error]

    def shape(entity):
        controls = [(point[0], point[1]) for point in entity.control_points]
        return spline_shape(list(entity.knots), list(entity.weights) or [1.0] * len(controls), controls)
    # The splines offset wrote: those of the model space whose handle the source does not hold.
    # Offset takes the entities of every layout; its copies go to the model space.
    sources = [shape(entity) for layout in doc.layouts for entity in layout if entity.dxftype() == "SPLINE"]
    source_handles = {entity.dxf.handle for entity in doc.modelspace()}
    want = collections.Counter(shape(entity) for entity in written_doc.modelspace()
                               if entity.dxftype() == "SPLINE" and entity.dxf.handle not in source_handles)
    source_knots_weights = {(knots, weights) for knots, weights, _ in sources}
    for knots, weights, _ in want:
        if (knots, weights) not in source_knots_weights:
            return ["offset: a written spline has knots %s and weights %s, no source spline has them"
                    % (knots[:8], weights[:8])]
    created = set(json.loads(offset.stdout)["created"])
    lines = [line for line in json_lines(quadrel(cli, "entities", written).stdout) if line["id"] in created]
    got = collections.Counter()
    for (kind, _, _, _, spline), count in ours(lines)[""].items():
        if kind == "SPLINE":
            got[spline] += count
    missing, extra = want - got, got - want
    if missing or extra:
        return ["offset: ezdxf has splines %s, quadrel %s" % (list(missing)[:2], list(extra)[:2])]
    return []


def check_drawing(cli, path, colours, work):
    doc, strict = read_any(path)
    info = quadrel(cli, "info", path)
    entities = quadrel(cli, "entities", "--blocks", path)
    for name, run in (("info", info), ("entities", entities)):
        refused = run.returncode == 2 and len(run.stderr.decode(errors="replace").strip().splitlines()) == 1
        if refused and doc is None:
            return []  # no drawing for either
        if run.returncode != 0:
            return ["quadrel-cli %s failed: %s" % (name, run.stderr.decode(errors="replace").strip())]
    try:
        json.loads(info.stdout.decode("utf-8"))
        lines = json_lines(entities.stdout)
    except (UnicodeDecodeError, ValueError) as error:
        return ["quadrel-cli output is not UTF-8 JSON: %s" % error]
    if doc is None:
        return []  # beyond ezdxf: nothing to compare with
    with open(path, "rb") as source:
        raw = source.read()
    problems = differences(theirs(doc, render_context(doc, colours), raw), ours(lines))
    if strict:
        problems += check_binary(cli, doc, work)
        problems += check_written_splines(cli, doc, path, work)
    return problems


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != "--verbose"]
    verbose = "--verbose" in sys.argv
    cli, corpus, work = arguments[:3]
    try:
        import ezdxf  # noqa: F401
        from ezdxf.addons.drawing.properties import RenderContext  # noqa: F401
    except ImportError:
        print("ezdxf is not importable", file=sys.stderr)
        return SKIPPED
    if not os.path.isdir(corpus):
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    colours = palette(cli, work)
    failures = checked = 0
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith(".dxf"):
                continue
            path = os.path.join(root, name)
            problems = check_drawing(cli, path, colours, work)
            checked += 1
            relative = os.path.relpath(path, corpus)
            if relative in KNOWN:
                print("%s: %s (known: %s)" % (relative, "differs" if problems else "now agrees", KNOWN[relative]))
                if verbose:
                    for problem in problems:
                        print("    " + problem)
                continue
            if problems:
                failures += 1
                print("%s:" % os.path.relpath(path, corpus))
                for problem in problems:
                    print("    " + problem)
            elif verbose:
                print("%s: ok" % os.path.relpath(path, corpus))
    print("%d drawings checked, %d with differences" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
