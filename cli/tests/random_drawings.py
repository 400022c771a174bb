#!/usr/bin/env python3
"""Random drawings written by ezdxf, an independent DXF implementation: each seed gives one drawing of
version R12, R2000, R2013 or R2018, the same for the same seed, with a random mix of the entity kinds
ezdxf writes for that version (lines, arcs, circles, points, ellipses, rays and construction lines,
light-weight polylines with bulges and widths, old-style 2D and 3D polylines and polyface meshes,
splines through fit points and by control points, rational ones too, texts and multi-line texts,
block references with attributes, hatches, dimensions, leaders, multi-leaders, solids, traces, 3D
faces, multi-lines, wipeouts), random layers (some off, frozen or with a true colour), colours, true
colours, transparencies, linetypes, lineweights and linetype scales; blocks (some nested, some empty,
some with attribute definitions), groups, extension dictionaries with records, application data
(xdata), and texts outside ASCII.

usage: random_drawings.py FOLDER FIRST_SEED COUNT
writes FOLDER/random-<seed>-<version>.dxf for COUNT seeds from FIRST_SEED.
"""
import math
import os
import random
import sys

VERSIONS = ("R12", "R2000", "R2013", "R2018")
TEXTS = ("Welle", "Größe Ø20 ±0,1", "µm · °C", "Überstand", "Łódź", "Ωmega ≈ π", "日本語の図面", "Ярлык",
         "a\\Pb", "50%", "A&B <C>", "")
LINEWEIGHTS = (-3, -2, -1, 0, 5, 13, 25, 35, 50, 70, 100, 140, 211)
APP = "QUADREL_CHECK"


def point(rng, spread=100.0):
    return (round(rng.uniform(-spread, spread), rng.choice((0, 3, 6, 12))),
            round(rng.uniform(-spread, spread), rng.choice((0, 3, 6, 12))))


def polygon(rng, corners, radius=None):
    """A simple polygon: corners at increasing angles around a random centre."""
    cx, cy = point(rng)
    radius = radius or rng.uniform(2, 30)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(corners))
    return [(cx + radius * rng.uniform(0.5, 1) * math.cos(a), cy + radius * rng.uniform(0.5, 1) * math.sin(a))
            for a in angles]


class Maker:
    """Adds random entities to one layout of one drawing."""

    def __init__(self, rng, doc, layers, blocks):
        self.rng, self.doc, self.layers, self.blocks = rng, doc, layers, blocks
        self.modern = doc.dxfversion > "AC1009"
        self.true_colours = doc.dxfversion >= "AC1018"

    def attributes(self):
        rng = self.rng
        attributes = {"layer": rng.choice(self.layers)}
        roll = rng.random()
        if roll < 0.3:
            attributes["color"] = rng.choice((0, 256, 1, 7, rng.randint(1, 255)))
        if rng.random() < 0.3:
            attributes["linetype"] = rng.choice(("BYLAYER", "BYBLOCK", "CONTINUOUS", "DASHED", "CENTER",
                                                 "DASHDOT", "PHANTOM2"))
        if rng.random() < 0.15:
            attributes["ltscale"] = rng.choice((0.5, 2.0, 10.0))
        if self.modern and rng.random() < 0.3:
            attributes["lineweight"] = rng.choice(LINEWEIGHTS)
        if self.true_colours and rng.random() < 0.15:
            attributes["true_color"] = rng.randint(0, 0xFFFFFF)
        if self.true_colours and rng.random() < 0.05:
            attributes["transparency"] = 0x02000000 | rng.randint(0, 255)
        if rng.random() < 0.03:
            attributes["invisible"] = 1
        return attributes

    def thick(self, attributes):
        if self.rng.random() < 0.1:
            attributes["thickness"] = self.rng.uniform(-2, 5)
        return attributes

    def text(self):
        if self.rng.random() < 0.03:
            return " ".join(self.rng.choice(TEXTS) for _ in range(40))  # longer than one group holds
        return self.rng.choice(TEXTS)

    # One method per kind; each adds one entity (or a few that belong together) to layout.
    def line(self, layout):
        return layout.add_line(point(self.rng), point(self.rng), dxfattribs=self.thick(self.attributes()))

    def circle(self, layout):
        return layout.add_circle(point(self.rng), self.rng.uniform(0.1, 40), dxfattribs=self.thick(self.attributes()))

    def arc(self, layout):
        rng = self.rng
        return layout.add_arc(point(rng), rng.uniform(0.1, 40), rng.uniform(-360, 360), rng.uniform(-360, 360),
                              dxfattribs=self.attributes())

    def point(self, layout):
        return layout.add_point(point(self.rng), dxfattribs=self.attributes())

    def solid(self, layout):
        corners = polygon(self.rng, self.rng.choice((3, 4)))
        kind = self.rng.choice((layout.add_solid, layout.add_trace, layout.add_3dface))
        return kind(corners, dxfattribs=self.attributes())

    def polyline2d(self, layout):
        rng = self.rng
        corners = polygon(rng, rng.randint(2, 9))
        polyline = layout.add_polyline2d(corners, close=rng.random() < 0.5, dxfattribs=self.attributes())
        for vertex in polyline.vertices:
            if rng.random() < 0.4:
                vertex.dxf.bulge = rng.uniform(-1.5, 1.5)
        if rng.random() < 0.2:
            polyline.dxf.default_start_width = polyline.dxf.default_end_width = rng.uniform(0, 2)
        return polyline

    def polyline3d(self, layout):
        rng = self.rng
        return layout.add_polyline3d([(x, y, rng.uniform(-5, 5)) for x, y in polygon(rng, rng.randint(2, 6))],
                                     dxfattribs=self.attributes())

    def polyface(self, layout):
        rng = self.rng
        mesh = layout.add_polyface(dxfattribs=self.attributes())
        x, y = point(rng)
        mesh.append_face([(x, y, 0), (x + 5, y, 0), (x + 5, y + 5, 0), (x, y + 5, 0)])
        mesh.append_face([(x, y, 0), (x + 5, y, 0), (x, y, 5)])
        return mesh

    def text_entity(self, layout):
        rng = self.rng
        attributes = self.attributes()
        attributes.update(height=rng.uniform(0.5, 5), rotation=rng.choice((0, 0, 30, 90, 271.5)))
        text = layout.add_text(self.text(), dxfattribs=attributes)
        if rng.random() < 0.5:
            from ezdxf.enums import TextEntityAlignment
            text.set_placement(point(rng), point(rng), align=rng.choice(list(TextEntityAlignment)))
        else:
            text.set_placement(point(rng))
        return text

    def insert(self, layout):
        rng = self.rng
        if not self.blocks:
            return self.line(layout)
        name = rng.choice(self.blocks)
        attributes = self.attributes()
        if rng.random() < 0.5:
            attributes.update(xscale=rng.choice((1, 2, -1, 0.5)), yscale=rng.choice((1, 2, -1)),
                              rotation=rng.uniform(0, 360))
        insert = layout.add_blockref(name, point(rng), dxfattribs=attributes)
        block = self.doc.blocks.get(name)
        if any(entity.dxftype() == "ATTDEF" for entity in block) and rng.random() < 0.7:
            insert.add_auto_attribs({entity.dxf.tag: self.text() for entity in block if entity.dxftype() == "ATTDEF"})
        elif rng.random() < 0.3:
            insert.add_attrib("LOOSE", self.text(), point(rng))
        return insert

    def dimension(self, layout):
        rng = self.rng
        (x1, y1), (x2, y2) = point(rng), point(rng)
        kind = rng.randrange(6)
        if kind == 0:
            dimension = layout.add_linear_dim(base=(x1, y1 + 10), p1=(x1, y1), p2=(x2, y2),
                                              angle=rng.choice((0, 90, 30)), dxfattribs=self.attributes())
        elif kind == 1:
            dimension = layout.add_aligned_dim(p1=(x1, y1), p2=(x2, y2), distance=rng.uniform(1, 10),
                                               dxfattribs=self.attributes())
        elif kind == 2:
            dimension = layout.add_radius_dim(center=(x1, y1), radius=rng.uniform(1, 20), angle=rng.uniform(0, 360),
                                              dxfattribs=self.attributes())
        elif kind == 3:
            dimension = layout.add_diameter_dim(center=(x1, y1), radius=rng.uniform(1, 20),
                                                angle=rng.uniform(0, 360), dxfattribs=self.attributes())
        elif kind == 4:
            dimension = layout.add_angular_dim_3p(base=(x1 + 5, y1 + 5), center=(x1, y1), p1=(x1 + 10, y1),
                                                  p2=(x1, y1 + 10), dxfattribs=self.attributes())
        else:
            dimension = layout.add_ordinate_x_dim(feature_location=(x1, y1), offset=(3, 5),
                                                  dxfattribs=self.attributes())
        dimension.render()
        return dimension.dimension

    # The kinds from R2000 on.
    def ellipse(self, layout):
        rng = self.rng
        start, end = (0, 2 * math.pi) if rng.random() < 0.5 else (rng.uniform(0, 6), rng.uniform(0, 6))
        return layout.add_ellipse(point(rng), major_axis=(rng.uniform(-30, 30), rng.uniform(1, 30)),
                                  ratio=rng.uniform(0.05, 1), start_param=start, end_param=end,
                                  dxfattribs=self.attributes())

    def construction_line(self, layout):
        kind = self.rng.choice((layout.add_xline, layout.add_ray))
        return kind(point(self.rng), (self.rng.uniform(-1, 1), self.rng.uniform(0.1, 1)), dxfattribs=self.attributes())

    def lwpolyline(self, layout):
        rng = self.rng
        corners = polygon(rng, rng.randint(2, 12))
        widths = rng.random() < 0.2
        rows = [(x, y, rng.uniform(0, 1) if widths else 0, rng.uniform(0, 1) if widths else 0,
                 rng.uniform(-2, 2) if rng.random() < 0.4 else 0) for x, y in corners]
        attributes = self.attributes()
        if rng.random() < 0.2:
            attributes["const_width"] = rng.uniform(0, 1)
        if rng.random() < 0.1:
            attributes["elevation"] = rng.uniform(-3, 3)
        return layout.add_lwpolyline(rows, format="xyseb", close=rng.random() < 0.6, dxfattribs=attributes)

    def spline(self, layout):
        rng = self.rng
        corners = [(x, y, 0) for x, y in polygon(rng, rng.randint(4, 9))]
        kind = rng.randrange(4)
        if kind == 0:
            return layout.add_spline(corners, degree=3, dxfattribs=self.attributes())
        if kind == 1:
            return layout.add_open_spline(corners, degree=rng.choice((2, 3)), dxfattribs=self.attributes())
        if kind == 2:
            weights = [rng.uniform(0.2, 3) for _ in corners]
            return layout.add_rational_spline(corners, weights, degree=rng.choice((2, 3)), dxfattribs=self.attributes())
        return layout.add_spline_control_frame(corners, degree=3, dxfattribs=self.attributes())

    def mtext(self, layout):
        rng = self.rng
        text = "\\P".join(self.text() for _ in range(rng.randint(1, 3)))
        if rng.random() < 0.3:
            text = "{\\C1;" + text + "}\\Pzwei\\~Zeilen"
        mtext = layout.add_mtext(text, dxfattribs=self.attributes())
        mtext.set_location(point(rng), rotation=rng.choice((0, 45)), attachment_point=rng.randint(1, 9))
        mtext.dxf.char_height = rng.uniform(0.5, 5)
        if rng.random() < 0.3:
            mtext.dxf.width = rng.uniform(5, 50)
        return mtext

    def hatch(self, layout):
        rng = self.rng
        attributes = self.attributes()
        attributes["color"] = rng.randint(1, 255)
        hatch = layout.add_hatch(dxfattribs=attributes)
        if rng.random() < 0.5:
            hatch.set_pattern_fill(rng.choice(("ANSI31", "ANSI37", "NET", "DOTS")), scale=rng.uniform(0.1, 2))
        elif rng.random() < 0.3 and self.doc.dxfversion >= "AC1018":
            hatch.set_gradient((255, 0, 0), (0, 0, 255))
        corners = polygon(rng, rng.randint(3, 7))
        if rng.random() < 0.5:
            hatch.paths.add_polyline_path([(x, y, rng.choice((0, 0, 0.5))) for x, y in corners], is_closed=True)
        else:
            edges = hatch.paths.add_edge_path()
            for start, end in zip(corners, corners[1:] + corners[:1]):
                edges.add_line(start, end)
        if rng.random() < 0.3:
            hatch.paths.add_polyline_path(polygon(rng, 3, 1.0), is_closed=True, flags=16)
        return hatch

    def leader(self, layout):
        return layout.add_leader([point(self.rng) for _ in range(self.rng.randint(2, 4))], dxfattribs=self.attributes())

    def multileader(self, layout):
        rng = self.rng
        builder = layout.add_multileader_mtext("Standard", dxfattribs=self.attributes())
        builder.set_content(self.text() or "x", char_height=rng.uniform(0.5, 3))
        from ezdxf.render import mleader
        builder.add_leader_line(mleader.ConnectionSide.left, [point(rng)])
        from ezdxf.math import Vec2
        builder.build(insert=Vec2(point(rng)))
        return builder.multileader

    def mline(self, layout):
        return layout.add_mline(polygon(self.rng, self.rng.randint(3, 5)), close=self.rng.random() < 0.5,
                                dxfattribs=self.attributes())

    def wipeout(self, layout):
        wipeout = layout.add_wipeout(polygon(self.rng, 4), dxfattribs=self.attributes())
        return wipeout

    def mesh(self, layout):
        rng = self.rng
        mesh = layout.add_mesh(dxfattribs=self.attributes())
        x, y = point(rng)
        with mesh.edit_data() as data:
            data.vertices = [(x, y, 0), (x + 4, y, 0), (x + 4, y + 4, 0), (x, y + 4, 3)]
            data.faces = [(0, 1, 2, 3)]
        return mesh

    def helix(self, layout):
        rng = self.rng
        return layout.add_helix(radius=rng.uniform(1, 10), pitch=rng.uniform(0.5, 3), turns=rng.uniform(1, 4),
                                dxfattribs=self.attributes())

    def polymesh(self, layout):
        rng = self.rng
        mesh = layout.add_polymesh((3, 3), dxfattribs=self.attributes())
        x, y = point(rng)
        for m in range(3):
            for n in range(3):
                mesh.set_mesh_vertex((m, n), (x + m, y + n, rng.uniform(0, 2)))
        return mesh

    def solid3d(self, layout):
        # ACIS data as text lines: kept and written back, never drawn.
        kind = self.rng.choice((layout.add_3dsolid, layout.add_region, layout.add_body))
        entity = kind(dxfattribs=self.attributes())
        entity.sat = ["400 0 1 0", "16 ASM-BODY 1.0 t ;", "body $-1 -1 $-1 $1 $-1 $-1 #", "End-of-ACIS-data"]
        return entity

    def image(self, layout):
        rng = self.rng
        definition = self.doc.add_image_def("bilder/teil_%d.png" % rng.randint(0, 3), size_in_pixel=(640, 480))
        return layout.add_image(definition, point(rng), (rng.uniform(1, 20), rng.uniform(1, 20)),
                                rotation=rng.choice((0, 30)), dxfattribs=self.attributes())

    def columns(self, layout):
        rng = self.rng
        return layout.add_mtext_static_columns([self.text() or "x", self.text() or "y"], width=rng.uniform(5, 20),
                                               gutter_width=1, height=rng.uniform(5, 20),
                                               dxfattribs=self.attributes())

    def associated_hatch(self, layout):
        """A hatch whose boundary is a polyline of its own: erasing the polyline changes the hatch."""
        rng = self.rng
        corners = polygon(rng, rng.randint(3, 6))
        boundary = layout.add_lwpolyline(corners, close=True, dxfattribs=self.attributes())
        hatch = layout.add_hatch(color=rng.randint(1, 255), dxfattribs={"layer": rng.choice(self.layers)})
        path = hatch.paths.add_polyline_path(corners, is_closed=True)
        hatch.associate(path, [boundary])
        return hatch

    def kinds(self):
        kinds = [self.line, self.line, self.circle, self.arc, self.point, self.solid, self.polyline2d, self.polyline3d,
                 self.polyface, self.text_entity, self.insert, self.insert, self.dimension]
        if self.modern:
            kinds += [self.ellipse, self.construction_line, self.lwpolyline, self.lwpolyline, self.spline, self.mtext,
                      self.hatch, self.leader, self.multileader, self.mline, self.wipeout, self.mesh, self.helix,
                      self.polymesh, self.image, self.associated_hatch]
            if self.doc.dxfversion == "AC1015":
                kinds.append(self.solid3d)  # ACIS text lines are written before 2007 only
            if self.doc.dxfversion >= "AC1032":
                kinds.append(self.columns)
        return kinds

    def fill(self, layout, count):
        made = []
        kinds = self.kinds()
        for _ in range(count):
            entity = self.rng.choice(kinds)(layout)
            made.append(entity)
            if entity.doc is not None:
                self.decorate(entity)
        return made

    def decorate(self, entity):
        rng = self.rng
        if rng.random() < 0.1:
            entity.set_xdata(APP, [(1000, self.text() or "x"), (1002, "{"), (1010, (rng.uniform(-9, 9), 1, 0)),
                                   (1040, rng.uniform(-1, 1)), (1002, "}"), (1070, rng.randint(0, 99)),
                                   (1071, rng.randint(-99999, 99999))])
        if entity.dxftype() == "DIMENSION" and rng.random() < 0.3:
            override = entity.override()
            override.set_arrows(blk=rng.choice(("OPEN", "DOT", "ARCHTICK")))
            override["dimtxt"] = rng.uniform(0.5, 3)
            override.commit()
        if self.modern and rng.random() < 0.08:
            dictionary = entity.new_extension_dict()
            record = dictionary.add_xrecord("QUADREL_DATA")
            record.reset([(1, self.text() or "x"), (40, rng.uniform(0, 9)), (90, rng.randint(0, 9999))])


def make_layers(rng, doc):
    names = ["0"]
    for index in range(rng.randint(1, 6)):
        name = rng.choice(("Kontur", "Bohrungen", "Maße", "Text", "Hilfslinien", "Ebene")) + "-%d" % index
        layer = doc.layers.add(name, color=rng.randint(1, 255), linetype=rng.choice(("CONTINUOUS", "DASHED", "CENTER")))
        if doc.dxfversion > "AC1009":
            layer.dxf.lineweight = rng.choice(LINEWEIGHTS[2:])
        if doc.dxfversion >= "AC1018" and rng.random() < 0.3:
            layer.rgb = (rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
        if rng.random() < 0.15:
            layer.off()
        if rng.random() < 0.1:
            layer.freeze()
        names.append(name)
    return names


def make_blocks(rng, doc, layers):
    """Some blocks: empty ones, ones with attribute definitions, ones that place earlier blocks."""
    names = []
    for index in range(rng.randint(0, 5)):
        name = rng.choice(("Schraube", "BOLT", "Mutter", "Teil", "Öse")) + "_%d" % index
        block = doc.blocks.new(name, base_point=point(rng, 5) if rng.random() < 0.5 else (0, 0))
        maker = Maker(rng, doc, layers, names[:])
        roll = rng.random()
        if roll < 0.15:
            pass  # an empty block
        else:
            maker.fill(block, rng.randint(1, 6))
            if rng.random() < 0.4:
                for tag in ("NR", "NAME")[:rng.randint(1, 2)]:
                    block.add_attdef(tag, point(rng, 5), dxfattribs={"height": 1.0, "prompt": "Wert?"})
        names.append(name)
    return names


def add_placed_entities(rng, doc, blocks):
    """Entities given in their object coordinates (extrusion -Z) and block references of unequal scales,
    extrusion -Z and array cells, from a stream of their own: the rest of the drawing stays as the seed
    made it."""
    layout = doc.modelspace()
    mirrored = {"extrusion": (0, 0, -1)}
    if rng.random() < 0.5:
        layout.add_circle(point(rng), rng.uniform(1, 20), dxfattribs=mirrored)
    if rng.random() < 0.5:
        layout.add_arc(point(rng), rng.uniform(1, 20), rng.uniform(0, 360), rng.uniform(0, 360), dxfattribs=mirrored)
    if rng.random() < 0.5:
        vertices = [(x, y, 0, 0, rng.choice((0, 0, 0.5, -1))) for x, y in polygon(rng, rng.randint(3, 6))]
        if doc.dxfversion > "AC1009":
            layout.add_lwpolyline(vertices, format="xyseb", close=rng.random() < 0.5, dxfattribs=mirrored)
        else:
            polyline = layout.add_polyline2d([(x, y) for x, y, *_ in vertices], dxfattribs=mirrored)
            for vertex, (*_, bulge) in zip(polyline.vertices, vertices):
                vertex.dxf.bulge = bulge
    for _ in range(rng.randint(0, 2) if blocks else 0):
        attributes = {"xscale": rng.choice((1, 2, -1, 0.5)), "yscale": rng.choice((1, 0.5, 3)),
                      "rotation": rng.uniform(0, 360)}
        if rng.random() < 0.5:
            attributes["extrusion"] = (0, 0, -1)
        insert = layout.add_blockref(rng.choice(blocks), point(rng), dxfattribs=attributes)
        if rng.random() < 0.5:
            insert.dxf.column_count = rng.randint(1, 3)
            insert.dxf.row_count = rng.randint(1, 3)
            insert.dxf.column_spacing = rng.choice((0, 15, -20))
            insert.dxf.row_spacing = rng.choice((0, 10))


def make_drawing(seed, folder):
    import ezdxf

    rng = random.Random(seed)
    version = VERSIONS[seed % len(VERSIONS)]
    doc = ezdxf.new(version, setup=True)
    doc.appids.new(APP)
    layers = make_layers(rng, doc)
    blocks = make_blocks(rng, doc, layers)
    maker = Maker(rng, doc, layers, blocks)
    made = maker.fill(doc.modelspace(), rng.randint(5, 60) if rng.random() < 0.95 else 0)
    if rng.random() < 0.2:
        maker.fill(doc.layout("Layout1"), rng.randint(1, 4))
    add_placed_entities(random.Random(seed * 7919 + 17), doc, blocks)
    doc.header["$INSUNITS"] = rng.choice((0, 1, 4, 6))
    doc.header["$LTSCALE"] = rng.choice((1.0, 0.5, 10.0))
    if doc.dxfversion > "AC1009":
        if rng.random() < 0.3:
            doc.header.custom_vars.append("Zeichner", rng.choice(TEXTS) or "x")
        if rng.random() < 0.2:
            maker.fill(doc.layouts.new("Blatt %d" % rng.randint(2, 9)), rng.randint(1, 3))
        if rng.random() < 0.2:
            paper = doc.layout("Layout1")
            paper.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(0, 0),
                               view_height=rng.uniform(50, 300))
    if doc.dxfversion > "AC1009":
        for number in range(rng.randint(0, 3)):
            members = [entity for entity in made if rng.random() < 0.2]
            group = doc.groups.new("GRUPPE%d" % number if rng.random() < 0.7 else None,
                                   description=rng.choice(TEXTS))
            group.extend(members)
    path = os.path.join(folder, "random-%d-%s.dxf" % (seed, version))
    doc.saveas(path)
    return path


def main():
    folder, first, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    for seed in range(first, first + count):
        make_drawing(seed, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
