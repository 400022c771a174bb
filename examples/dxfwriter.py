"""A small ASCII DXF (AC1015) writer for the example drawings: the tables, block records and objects
a reader expects of a drawing of that version, model-space entities, and blocks. Numbers are written
with six decimals so that a run gives the same bytes on every machine."""
import math


def number(value):
    text = f"{value:.6f}"
    return "0.000000" if text == "-0.000000" else text


def arc_box(cx, cy, r, start, end):
    """Box of a counter-clockwise arc from start to end (degrees): its ends and the quadrant points
    it passes."""
    end = end if end > start else end + 360.0
    angles = [start, end] + [a for a in range(0, 721, 90) if start < a < end]
    xs = [cx + r * math.cos(math.radians(a)) for a in angles]
    ys = [cy + r * math.sin(math.radians(a)) for a in angles]
    return min(xs), min(ys), max(xs), max(ys)


def bulge_arc(p0, p1, bulge):
    """Centre, radius and counter-clockwise start and end angles (degrees) of a bulged segment."""
    (x0, y0), (x1, y1) = p0, p1
    chord = math.hypot(x1 - x0, y1 - y0)
    sweep = 4.0 * math.atan(bulge)
    r = chord / (2.0 * math.sin(abs(sweep) / 2.0))
    # The centre lies on the chord's perpendicular bisector: to the left of the chord for a
    # counter-clockwise bulge of less than half a turn, to the right for a clockwise one.
    mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    h = math.copysign(r * math.cos(abs(sweep) / 2.0), bulge)
    nx, ny = -(y1 - y0) / chord, (x1 - x0) / chord
    cx, cy = mx + nx * h, my + ny * h
    a0 = math.degrees(math.atan2(y0 - cy, x0 - cx))
    a1 = math.degrees(math.atan2(y1 - cy, x1 - cx))
    return (cx, cy), r, (a0, a1) if bulge > 0 else (a1, a0)


def union(boxes):
    boxes = list(boxes)
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
            max(b[3] for b in boxes))


class Drawing:
    """Entities are added as (kind, groups, box) with the groups after the common entity groups."""

    def __init__(self):
        self.layers = [("0", 7, "Continuous")]
        self.linetypes = []
        self.blocks = {}  # name -> list of entities
        self.entities = []
        self.inserts = []  # (name, x, y) for the extents

    def layer(self, name, colour, linetype="Continuous"):
        self.layers.append((name, colour, linetype))

    def linetype(self, name, description, pattern):
        self.linetypes.append((name, description, pattern))

    @staticmethod
    def coloured(record, colour):
        """The entity with a colour of its own instead of its layer's."""
        return record[:4] + (colour,)

    def block(self, name):
        self.blocks[name] = []
        return self.blocks[name]

    # Entities: each returns the record to append to the model space or a block.
    @staticmethod
    def line(layer, p0, p1):
        groups = [(100, "AcDbLine"), (10, p0[0]), (20, p0[1]), (30, 0.0), (11, p1[0]), (21, p1[1]), (31, 0.0)]
        box = (min(p0[0], p1[0]), min(p0[1], p1[1]), max(p0[0], p1[0]), max(p0[1], p1[1]))
        return ("LINE", layer, groups, box)

    @staticmethod
    def circle(layer, centre, r):
        groups = [(100, "AcDbCircle"), (10, centre[0]), (20, centre[1]), (30, 0.0), (40, r)]
        return ("CIRCLE", layer, groups, (centre[0] - r, centre[1] - r, centre[0] + r, centre[1] + r))

    @staticmethod
    def arc(layer, centre, r, start, end):
        groups = [(100, "AcDbCircle"), (10, centre[0]), (20, centre[1]), (30, 0.0), (40, r),
                  (100, "AcDbArc"), (50, start), (51, end)]
        return ("ARC", layer, groups, arc_box(centre[0], centre[1], r, start, end))

    @staticmethod
    def lwpolyline(layer, vertices, closed):
        """vertices: (x, y, bulge), the bulge of the segment that starts at the vertex."""
        groups = [(100, "AcDbPolyline"), (90, len(vertices)), (70, 1 if closed else 0), (43, 0.0)]
        boxes = []
        count = len(vertices)
        for i, (x, y, bulge) in enumerate(vertices):
            groups += [(10, x), (20, y)]
            if bulge:
                groups.append((42, bulge))
            boxes.append((x, y, x, y))
            if bulge and (closed or i + 1 < count):
                nx, ny, _ = vertices[(i + 1) % count]
                centre, r, (a0, a1) = bulge_arc((x, y), (nx, ny), bulge)
                boxes.append(arc_box(centre[0], centre[1], r, a0, a1))
        return ("LWPOLYLINE", layer, groups, union(boxes))

    @staticmethod
    def spline(layer, degree, knots, points, box):
        groups = [(100, "AcDbSpline"), (210, 0.0), (220, 0.0), (230, 1.0), (70, 8), (71, degree),
                  (72, len(knots)), (73, len(points)), (74, 0), (42, 1e-10), (43, 1e-10)]
        groups += [(40, k) for k in knots]
        for x, y in points:
            groups += [(10, x), (20, y), (30, 0.0)]
        return ("SPLINE", layer, groups, box)

    def insert(self, layer, name, x, y):
        self.inserts.append((name, x, y))
        groups = [(100, "AcDbBlockReference"), (2, name), (10, x), (20, y), (30, 0.0)]
        return ("INSERT", layer, groups, None)

    def extents(self):
        boxes = [e[3] for e in self.entities if e[3]]
        for name, x, y in self.inserts:
            inner = union(e[3] for e in self.blocks[name])
            boxes.append((inner[0] + x, inner[1] + y, inner[2] + x, inner[3] + y))
        return union(boxes)

    def text(self):
        out = Writer()
        out.write(self)
        return out.text()


class Writer:
    def __init__(self):
        self.lines = []
        self.next_handle = 0x20

    def handle(self):
        value = f"{self.next_handle:X}"
        self.next_handle += 1
        return value

    def group(self, code, value):
        if isinstance(value, float):
            value = number(value)
        self.lines += [f"{code:>3}", str(value)]

    def groups(self, pairs):
        for code, value in pairs:
            self.group(code, value)

    def text(self):
        return "\n".join(self.lines) + "\n"

    def write(self, drawing):
        # Handles of the tables and block records come first, so that entities can name their owner.
        names = ["*Model_Space", "*Paper_Space"] + list(drawing.blocks)
        self.records = {name: self.handle() for name in names}
        body = Writer()
        body.next_handle = self.next_handle
        body.records = self.records
        body.tables(drawing)
        body.blocks_section(drawing)
        body.entities_section(drawing)
        body.objects_section()
        self.next_handle = body.next_handle
        self.header(drawing)
        self.groups([(0, "SECTION"), (2, "CLASSES"), (0, "ENDSEC")])
        self.lines += body.lines
        self.group(0, "EOF")

    def header(self, drawing):
        x0, y0, x1, y1 = drawing.extents()
        self.groups([(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$INSBASE"),
                     (10, 0.0), (20, 0.0), (30, 0.0), (9, "$EXTMIN"), (10, x0), (20, y0), (30, 0.0),
                     (9, "$EXTMAX"), (10, x1), (20, y1), (30, 0.0), (9, "$INSUNITS"), (70, 4),
                     (9, "$MEASUREMENT"), (70, 1), (9, "$ANGDIR"), (70, 0),
                     (9, "$HANDSEED"), (5, f"{self.next_handle:X}"), (0, "ENDSEC")])

    def table(self, name, entries, subclass, record_groups):
        table = self.handle()
        self.groups([(0, "TABLE"), (2, name), (5, table), (330, 0), (100, "AcDbSymbolTable"),
                     (70, len(entries))])
        if name == "DIMSTYLE":
            self.groups([(100, "AcDbDimStyleTable"), (71, 0)])
        for entry in entries:
            handle = self.records[entry] if name == "BLOCK_RECORD" else self.handle()
            self.groups([(0, name), (105 if name == "DIMSTYLE" else 5, handle), (330, table),
                         (100, "AcDbSymbolTableRecord"), (100, subclass)])
            self.groups(record_groups(entry))
        self.group(0, "ENDTAB")

    def tables(self, drawing):
        self.groups([(0, "SECTION"), (2, "TABLES")])
        self.table("VPORT", ["*Active"], "AcDbViewportTableRecord",
                   lambda name: [(2, name), (70, 0), (10, 0.0), (20, 0.0), (11, 1.0), (21, 1.0),
                                 (12, 0.0), (22, 0.0), (40, 100.0), (41, 1.5)])
        linetypes = [("ByBlock", "", []), ("ByLayer", "", []), ("Continuous", "Solid line", [])]
        linetypes += drawing.linetypes
        patterns = {name: (description, pattern) for name, description, pattern in linetypes}

        def linetype(name):
            description, pattern = patterns[name]
            groups = [(2, name), (70, 0), (3, description), (72, 65), (73, len(pattern)),
                      (40, sum(abs(p) for p in pattern))]
            for element in pattern:
                groups += [(49, element), (74, 0)]
            return groups

        self.table("LTYPE", [name for name, _, _ in linetypes], "AcDbLinetypeTableRecord", linetype)
        layers = {name: (colour, ltype) for name, colour, ltype in drawing.layers}
        self.table("LAYER", list(layers), "AcDbLayerTableRecord",
                   lambda name: [(2, name), (70, 0), (62, layers[name][0]), (6, layers[name][1])])
        self.table("STYLE", ["Standard"], "AcDbTextStyleTableRecord",
                   lambda name: [(2, name), (70, 0), (40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5),
                                 (3, "txt"), (4, "")])
        self.table("VIEW", [], "AcDbViewTableRecord", None)
        self.table("UCS", [], "AcDbUCSTableRecord", None)
        self.table("APPID", ["ACAD"], "AcDbRegAppTableRecord", lambda name: [(2, name), (70, 0)])
        self.table("DIMSTYLE", ["Standard"], "AcDbDimStyleTableRecord", lambda name: [(2, name), (70, 0)])
        self.table("BLOCK_RECORD", list(self.records), "AcDbBlockTableRecord", lambda name: [(2, name)])
        self.group(0, "ENDSEC")

    def entity(self, record, owner):
        kind, layer, groups, _ = record[:4]
        self.groups([(0, kind), (5, self.handle()), (330, owner), (100, "AcDbEntity"), (8, layer)])
        if len(record) > 4:
            self.group(62, record[4])
        self.groups(groups)

    def blocks_section(self, drawing):
        self.groups([(0, "SECTION"), (2, "BLOCKS")])
        blocks = [("*Model_Space", []), ("*Paper_Space", [])] + list(drawing.blocks.items())
        for name, members in blocks:
            owner = self.records[name]
            self.groups([(0, "BLOCK"), (5, self.handle()), (330, owner), (100, "AcDbEntity")])
            if name == "*Paper_Space":
                self.group(67, 1)
            self.groups([(8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, 0), (10, 0.0), (20, 0.0),
                         (30, 0.0), (3, name), (1, "")])
            for member in members:
                self.entity(member, owner)
            self.groups([(0, "ENDBLK"), (5, self.handle()), (330, owner), (100, "AcDbEntity")])
            if name == "*Paper_Space":
                self.group(67, 1)
            self.groups([(8, "0"), (100, "AcDbBlockEnd")])
        self.group(0, "ENDSEC")

    def entities_section(self, drawing):
        self.groups([(0, "SECTION"), (2, "ENTITIES")])
        for record in drawing.entities:
            self.entity(record, self.records["*Model_Space"])
        self.group(0, "ENDSEC")

    def objects_section(self):
        root, groups = self.handle(), self.handle()
        self.groups([(0, "SECTION"), (2, "OBJECTS"),
                     (0, "DICTIONARY"), (5, root), (330, 0), (100, "AcDbDictionary"), (281, 1),
                     (3, "ACAD_GROUP"), (350, groups),
                     (0, "DICTIONARY"), (5, groups), (330, root), (100, "AcDbDictionary"), (281, 1),
                     (0, "ENDSEC")])
