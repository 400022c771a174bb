"""The world geometry of entities as ezdxf (an independent DXF implementation) places it, as point chains
in the XY plane, and a comparison of two such sets by distance: how block references are expanded
(ezdxf's Insert.virtual_entities and multi_insert: base point, scales, rotation, extrusion, array cells,
nested references) and where an entity of an extrusion other than +Z lies, decided by ezdxf.

A chain is (kind, points): kind "exact" for lines, arcs, circles and ellipses (flattened within the
sagitta given), "point" for a POINT, "spline" for a spline's flattening ("fit spline" for one given by
fit points only); kinds explode does not keep
(texts, hatches, solids, meshes, rays) are counted in `skipped`, not returned.
"""
import collections
import math

DEEPEST_INSERT = 16


class Chains:
    def __init__(self, sagitta):
        self.sagitta = sagitta
        self.chains = []
        self.skipped = collections.Counter()

    def add_entity(self, entity, depth=0):
        kind = entity.dxftype()
        try:
            if kind == "INSERT":
                from ezdxf.math import Matrix44
                self.add_insert(entity, Matrix44(), depth)
            elif kind == "LINE":
                self.add("exact", [entity.dxf.start, entity.dxf.end])
            elif kind == "POINT":
                self.add("point", [entity.dxf.location])
            elif kind in ("ARC", "CIRCLE", "ELLIPSE"):
                self.add("exact", list(entity.flattening(self.sagitta)))
            elif kind == "SPLINE":
                # A spline given by fit points only is kept apart: explode has no curve for it.
                shape = "spline" if entity.control_point_count() > 0 else "fit spline"
                self.add(shape, list(entity.flattening(self.sagitta)))
            elif kind == "LWPOLYLINE" or (kind == "POLYLINE" and (entity.is_2d_polyline or entity.is_3d_polyline)):
                for piece in entity.virtual_entities():
                    self.add_entity(piece, depth)
            else:
                self.skipped[kind] += 1
        except Exception as error:  # what ezdxf cannot place is no comparison
            self.skipped["%s (%s)" % (kind, type(error).__name__)] += 1

    def add_insert(self, insert, outer, depth):
        """The members of a block reference as ezdxf's virtual_entities places them (the members
        transformed by the reference's matrix, arcs and circles that it does not keep round as ellipses,
        polylines with arcs under it as their lines and arcs), with nested references composed here:
        ezdxf's own expansion drops a nested reference it cannot copy (one with some kinds of xdata)."""
        block = insert.block()
        if block is None or depth >= DEEPEST_INSERT:
            return
        for cell in insert.multi_insert() if insert.mcount > 1 else [insert]:
            matrix = cell.matrix44() * outer
            for member in block:
                kind = member.dxftype()
                if kind == "ATTDEF":
                    continue
                if kind == "INSERT":
                    self.add_insert(copied(member), matrix, depth + 1)
                else:
                    self.add_placed(member, matrix, depth)

    def add_placed(self, member, matrix, depth):
        from ezdxf.entities import Ellipse
        from ezdxf.lldxf.const import DXFTypeError
        from ezdxf.math import NonUniformScalingError

        kind = member.dxftype()
        try:
            copy = copied(member)
        except DXFTypeError:
            self.skipped[kind + " (not copied)"] += 1
            return
        # ezdxf cannot transform a line whose thickness is given as 0 (it normalises a null vector).
        if copy.dxf.is_supported("thickness") and copy.dxf.get("thickness", None) == 0:
            copy.dxf.discard("thickness")
        try:
            copy.transform(matrix)
        except NonUniformScalingError:
            if kind in ("ARC", "CIRCLE"):
                self.add_entity(Ellipse.from_arc(copy).transform(matrix), depth)
            elif kind in ("LWPOLYLINE", "POLYLINE"):
                for piece in copy.virtual_entities():
                    self.add_placed(piece, matrix, depth)
            else:
                self.skipped[kind + " (not scaled)"] += 1
            return
        except NotImplementedError:
            self.skipped[kind + " (not transformed)"] += 1
            return
        self.add_entity(copy, depth)

    def add(self, kind, points):
        points = [(float(p[0]), float(p[1])) for p in points]
        if points:
            self.chains.append((kind, points))

    def of_kinds(self, kinds):
        """The chains of those kinds only."""
        part = Chains(self.sagitta)
        part.chains = [chain for chain in self.chains if chain[0] in kinds]
        return part

    def extents(self):
        xs = [p[0] for _, points in self.chains for p in points]
        ys = [p[1] for _, points in self.chains for p in points]
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def copied(entity):
    """ezdxf's copy of an entity without its extension dictionary, which does not enter the geometry
    and which ezdxf cannot copy when it holds an object of a kind it does not know."""
    dictionary = entity.extension_dict
    entity.extension_dict = None
    try:
        return entity.copy()
    finally:
        entity.extension_dict = dictionary


class Segments:
    """The segments of chains in a grid, for the distance from a point to the nearest of them."""

    def __init__(self, chains, cell):
        self.cell = cell
        self.grid = collections.defaultdict(list)
        for _, points in chains:
            if len(points) == 1:
                self.insert(points[0], points[0])
            for a, b in zip(points, points[1:]):
                # Long segments are cut to about a cell, so that each sits in a few cells only.
                pieces = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / cell))
                for k in range(pieces):
                    p = (a[0] + (b[0] - a[0]) * k / pieces, a[1] + (b[1] - a[1]) * k / pieces)
                    q = (a[0] + (b[0] - a[0]) * (k + 1) / pieces, a[1] + (b[1] - a[1]) * (k + 1) / pieces)
                    self.insert(p, q)

    def key(self, x, y):
        return (math.floor(x / self.cell), math.floor(y / self.cell))

    def insert(self, a, b):
        (i0, j0), (i1, j1) = self.key(min(a[0], b[0]), min(a[1], b[1])), self.key(max(a[0], b[0]), max(a[1], b[1]))
        for i in range(i0, i1 + 1):
            for j in range(j0, j1 + 1):
                self.grid[(i, j)].append((a, b))

    def distance(self, point, limit):
        """The distance to the nearest segment when it is below limit, else limit or more."""
        best = float("inf")
        reach = max(1, math.ceil(limit / self.cell))
        i0, j0 = self.key(point[0], point[1])
        for i in range(i0 - reach, i0 + reach + 1):
            for j in range(j0 - reach, j0 + reach + 1):
                for a, b in self.grid.get((i, j), ()):
                    best = min(best, to_segment(point, a, b))
        return best


def to_segment(point, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / length))
    return math.hypot(point[0] - a[0] - t * dx, point[1] - a[1] - t * dy)


def farthest(points_of, segments_of, tolerance_of, cell):
    """The point of one set farthest beyond its tolerance from the other set's segments: (excess,
    distance, point, kind), or None when every point lies within its tolerance."""
    segments = Segments(segments_of.chains, cell)
    worst = None
    for kind, points in points_of.chains:
        tolerance = tolerance_of(kind)
        for point in points:
            d = segments.distance(point, tolerance * 2)
            if d > tolerance and (worst is None or d - tolerance > worst[0]):
                worst = (d - tolerance, d, point, kind)
    return worst


def compare(theirs, ours, exact, spline):
    """Differences between ezdxf's chains and ours, both ways, as texts (empty when they agree):
    lines, arcs, ellipses and points within `exact` (plus both sagittas), splines within `spline`."""
    extents = theirs.extents() or ours.extents()
    if extents is None:
        return []
    size = max(extents[2] - extents[0], extents[3] - extents[1], 1e-9)
    cell = max(size / 256.0, 4 * (exact + theirs.sagitta + ours.sagitta))
    slack = theirs.sagitta + ours.sagitta
    has_spline = any(kind == "spline" for kind, _ in theirs.chains)
    differences = []
    lost = farthest(theirs, ours, lambda kind: (spline if kind == "spline" else exact) + slack, cell)
    if lost:
        differences.append("a %s point of ezdxf's at (%.6g, %.6g) lies %.3g from what explode made"
                           % (lost[3], lost[2][0], lost[2][1], lost[1]))
    stray = farthest(ours, theirs, lambda kind: (spline if has_spline else exact) + slack, cell)
    if stray:
        differences.append("explode made a point at (%.6g, %.6g) %.3g from ezdxf's geometry"
                           % (stray[2][0], stray[2][1], stray[1]))
    return differences
