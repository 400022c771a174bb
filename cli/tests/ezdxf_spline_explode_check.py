#!/usr/bin/env python3
"""Explodes splines with `quadrel-cli explode --all` and measures the lines and arcs it makes against
ezdxf's evaluation of the same splines (ezdxf.math.BSpline, weights included), an independent
implementation of rational B-splines.

The splines: those of every corpus drawing ezdxf reads, and COUNT random rational splines from a fixed
seed (degrees 1 to 5, 4 to 16 control points, weights 0.2 to 5, clamped knot vectors whose spans are
long enough for explode's walk over the spans). Each group is written by ezdxf into a drawing of its
own, every spline on a layer of its own, so the pieces (which take their source's layer) tell which
spline they came from. Explode runs with a radius limit no arc reaches, so that no arc is replaced by
its chord (which may leave the curve by far more, by design). For every spline the ends of every line
and arc must lie on the curve (within a hundredth of the spline tolerance), the samples between them
within the spline tolerance, and every point of the curve within it of some piece. The conversion
accepts a piece by six samples of it, between which it may leave the curve by a little more: the
samples and the curve are allowed SAMPLE_MARGIN times the tolerance, and the largest distances found
are printed.

usage: ezdxf_spline_explode_check.py QUADREL_CLI CORPUS_DIR WORK_DIR [COUNT]
Exit status 0 when every spline passes, 1 when one fails, 77 (skipped) without ezdxf or corpus.
"""
import math
import os
import random
import subprocess
import sys

SKIPPED = 77
# quadrel-cli explode's spline tolerance (its --tolerance default).
TOLERANCE = 0.05
SAMPLE_MARGIN = 2.0
RADIUS_LIMIT = "1e12"
# Splines whose conversion is known to leave part of the curve out, with the reason.
KNOWN = {
    # The curve turns back just after the end of a span. The arc of the span is judged by the distance
    # of its samples from its whole circle, and the samples past the arc's end lie near the circle's
    # continuation, so the tip of the turn is left out (0.2 from the pieces).
    ("random-rational", 155),
}
SEED = 18


class CurveIndex:
    """A dense polyline of the curve in a grid of cells, for the distance of a point to the curve."""

    def __init__(self, points, cell):
        self.points, self.cell, self.cells = points, cell, {}
        for index in range(len(points) - 1):
            (x0, y0), (x1, y1) = points[index], points[index + 1]
            for cx in range(self.key(min(x0, x1)), self.key(max(x0, x1)) + 1):
                for cy in range(self.key(min(y0, y1)), self.key(max(y0, y1)) + 1):
                    self.cells.setdefault((cx, cy), []).append(index)

    def key(self, value):
        return math.floor(value / self.cell)

    def distance(self, x, y):
        """Distance to the curve when below one cell, else one cell (enough to fail the check)."""
        best = self.cell
        cx, cy = self.key(x), self.key(y)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for index in self.cells.get((cx + dx, cy + dy), ()):
                    best = min(best, segment_distance(x, y, self.points[index], self.points[index + 1]))
        return best


def segment_distance(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / length2))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def piece_points(entity):
    """The ends and samples (the first and last are the ends) of an exploded LINE or ARC."""
    if entity.dxftype() == "LINE":
        s, e = entity.dxf.start, entity.dxf.end
        return [(s.x + f / 16 * (e.x - s.x), s.y + f / 16 * (e.y - s.y)) for f in range(17)]
    centre, radius = entity.dxf.center, entity.dxf.radius
    start, end = entity.dxf.start_angle, entity.dxf.end_angle
    if end < start:
        end += 360.0
    angles = [math.radians(start + f / 16 * (end - start)) for f in range(17)]
    return [(centre.x + radius * math.cos(a), centre.y + radius * math.sin(a)) for a in angles]


def copy_splines(ezdxf, splines, path):
    """A drawing holding the splines, the i-th on layer S<i>."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for index, (degree, controls, knots, weights) in enumerate(splines):
        layer = "S%d" % index
        doc.layers.add(layer)
        spline = msp.add_spline(degree=degree, dxfattribs={"layer": layer})
        spline.control_points = [(x, y, 0) for x, y in controls]
        spline.knots = knots
        if weights:
            spline.weights = weights
            spline.dxf.flags = spline.dxf.flags | 4
    doc.saveas(path)


def random_splines(count):
    generator = random.Random(SEED)
    splines = []
    for _ in range(count):
        degree = generator.randint(1, 5)
        controls = [(generator.uniform(-100, 100), generator.uniform(-100, 100))
                    for _ in range(generator.randint(degree + 1, 16))]
        interior = len(controls) - degree - 1
        # Spans of 0.6 to 1.4 units: explode walks the spans in steps of 5 % of the knot range over
        # the knot count, which passes over spans shorter than that.
        knots, knot = [0.0] * (degree + 1), 0.0
        for _ in range(interior):
            knot += generator.uniform(0.6, 1.4)
            knots.append(knot)
        knots += [knot + generator.uniform(0.6, 1.4)] * (degree + 1)
        weights = [generator.uniform(0.2, 5.0) for _ in controls]
        splines.append((degree, controls, knots, weights))
    return splines


def corpus_splines(ezdxf, path):
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        return []
    splines = []
    for entity in doc.modelspace().query("SPLINE"):
        degree, controls = entity.dxf.degree, entity.control_points
        knots, weights = list(entity.knots), list(entity.weights)
        if len(controls) <= degree or len(knots) != len(controls) + degree + 1:
            continue  # no curve ezdxf can evaluate
        if weights and len(weights) != len(controls):
            continue
        splines.append((degree, [(p[0], p[1]) for p in controls], knots, weights))
    return splines


def check_group(ezdxf, cli, name, splines, work):
    """Failures of one group of splines."""
    if not splines:
        return []
    source = os.path.join(work, name + ".dxf")
    exploded = os.path.join(work, name + "-exploded.dxf")
    copy_splines(ezdxf, splines, source)
    run = subprocess.run([cli, "explode", source, exploded, "--all", "--radius", RADIUS_LIMIT],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s: explode failed: %s" % (name, run.stderr.strip())]
    pieces = {}
    for entity in ezdxf.readfile(exploded).modelspace():
        if entity.dxftype() in ("LINE", "ARC"):
            pieces.setdefault(entity.dxf.layer, []).append(entity)
    failures = []
    worst = [0.0, 0.0, 0.0]
    for index, (degree, controls, knots, weights) in enumerate(splines):
        curve = ezdxf.math.BSpline([(x, y, 0) for x, y in controls], order=degree + 1, knots=knots,
                                   weights=weights or None)
        dense = [(p.x, p.y) for p in curve.flattening(TOLERANCE / 100)]
        sampled = [piece_points(piece) for piece in pieces.get("S%d" % index, [])]
        if not sampled:
            failures.append("%s spline %d: explode made nothing" % (name, index))
            continue
        index_of_curve = CurveIndex(dense, 4 * TOLERANCE)
        ends = max(index_of_curve.distance(*point) for points in sampled for point in (points[0], points[-1]))
        between = max(index_of_curve.distance(*point) for points in sampled for point in points)
        index_of_pieces = CurveIndex([point for points in sampled for point in points], 4 * TOLERANCE)
        uncovered = max(index_of_pieces.distance(x, y) for x, y in dense[::3])
        distances = (ends, between, uncovered)
        failed = ends > TOLERANCE / 100 or max(between, uncovered) > TOLERANCE * SAMPLE_MARGIN
        known = (name, index) in KNOWN
        if not known:
            worst = [max(pair) for pair in zip(worst, distances)]
        if failed and known:
            print("known: %s spline %d, curve %.4f from the pieces" % (name, index, uncovered))
        elif failed:
            failures.append("%s spline %d (degree %d, %d control points%s): ends %.4f, samples %.4f off the "
                            "curve, curve %.4f from the pieces (tolerance %g)" %
                            ((name, index, degree, len(controls), ", rational" if weights else "") + distances +
                             (TOLERANCE,)))
        elif known:
            failures.append("%s spline %d is listed in KNOWN but passes" % (name, index))
    print("%s: %d splines; largest (but the known) distance of ends %.5f, of samples %.4f, of the curve %.4f" %
          ((name, len(splines)) + tuple(worst)))
    return failures


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    cli, corpus, work = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) == 5 else 200
    try:
        import ezdxf
        import ezdxf.math  # noqa: F401
    except ImportError:
        print("ezdxf is not installed")
        return SKIPPED
    if not os.path.isdir(corpus):
        print("no corpus at %s" % corpus)
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    failures = check_group(ezdxf, cli, "random-rational", random_splines(count), work)
    for folder, _, files in sorted(os.walk(corpus)):
        for file in sorted(files):
            if not file.lower().endswith(".dxf"):
                continue
            path = os.path.join(folder, file)
            name = os.path.relpath(path, corpus).replace(os.sep, "_")[:-4]
            failures += check_group(ezdxf, cli, name, corpus_splines(ezdxf, path), work)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
