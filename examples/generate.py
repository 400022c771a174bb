#!/usr/bin/env python3
"""Writes Quadrel's example drawings and NC programs. The files in this folder are its output; a
test checks that a run still gives exactly them.

usage: examples/generate.py [OUT_DIR]   (default: the folder of this script)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # no cache files beside the committed examples
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dxfwriter import Drawing, bulge_arc  # noqa: E402

RED, YELLOW, GREEN, CYAN, WHITE = 1, 2, 3, 4, 7


def polar(r, degrees, centre=(0.0, 0.0)):
    return (centre[0] + r * math.cos(math.radians(degrees)), centre[1] + r * math.sin(math.radians(degrees)))


def filleted(corners, radii):
    """A closed outline through corners, each corner rounded with its radius: (x, y, bulge) vertices
    with the arc tangent to both edges."""
    vertices = []
    count = len(corners)
    for i, (px, py) in enumerate(corners):
        r = radii[i]
        ax, ay = corners[i - 1]
        bx, by = corners[(i + 1) % count]
        ux, uy = px - ax, py - ay
        vx, vy = bx - px, by - py
        lu, lv = math.hypot(ux, uy), math.hypot(vx, vy)
        ux, uy, vx, vy = ux / lu, uy / lu, vx / lv, vy / lv
        turn = math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
        if r == 0 or turn == 0:
            vertices.append((px, py, 0.0))
            continue
        back = r * math.tan(abs(turn) / 2.0)
        vertices.append((px - ux * back, py - uy * back, math.tan(turn / 4.0)))
        vertices.append((px + vx * back, py + vy * back, 0.0))
    return vertices


def slot(start, end, width):
    """A closed obround from start to end (its centre line) of the given width."""
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2.0, (x1 - x0) / length * width / 2.0
    return [(x0 - nx, y0 - ny, 0.0), (x1 - nx, y1 - ny, 1.0), (x1 + nx, y1 + ny, 0.0), (x0 + nx, y0 + ny, 1.0)]


# Drawings.

def flange():
    """An oval flange: a round body with two bolt lobes joined by tangent lines, a bore, two bolt holes
    and four tapped holes: ARCs, LINEs and CIRCLEs."""
    body, lobe, lobe_x = 40.0, 18.0, 60.0
    tangent = math.degrees(math.acos((body - lobe) / lobe_x))
    d = Drawing()
    d.layer("CONTOUR", WHITE)
    d.layer("HOLES", GREEN)
    d.layer("CENTER", CYAN)
    outline = [
        d.arc("CONTOUR", (lobe_x, 0.0), lobe, -tangent, tangent),
        d.line("CONTOUR", polar(lobe, tangent, (lobe_x, 0.0)), polar(body, tangent)),
        d.arc("CONTOUR", (0.0, 0.0), body, tangent, 180.0 - tangent),
        d.line("CONTOUR", polar(body, 180.0 - tangent), polar(lobe, 180.0 - tangent, (-lobe_x, 0.0))),
        d.arc("CONTOUR", (-lobe_x, 0.0), lobe, 180.0 - tangent, 180.0 + tangent),
        d.line("CONTOUR", polar(lobe, 180.0 + tangent, (-lobe_x, 0.0)), polar(body, 180.0 + tangent)),
        d.arc("CONTOUR", (0.0, 0.0), body, 180.0 + tangent, 360.0 - tangent),
        d.line("CONTOUR", polar(body, -tangent), polar(lobe, -tangent, (lobe_x, 0.0))),
    ]
    holes = [d.circle("HOLES", (0.0, 0.0), 20.0), d.circle("HOLES", (lobe_x, 0.0), 7.0),
             d.circle("HOLES", (-lobe_x, 0.0), 7.0)]
    holes += [d.circle("HOLES", polar(30.0, angle), 3.0) for angle in (45, 135, 225, 315)]
    centre = [d.line("CENTER", (-lobe_x - lobe - 5.0, 0.0), (lobe_x + lobe + 5.0, 0.0)),
              d.line("CENTER", (0.0, -body - 5.0), (0.0, body + 5.0)),
              d.arc("CENTER", (0.0, 0.0), 30.0, 30.0, 60.0)]
    d.entities = outline + holes + centre
    return d


BRACKET_OUTLINE = [(0.0, 0.0), (120.0, 0.0), (120.0, 24.0), (24.0, 24.0), (24.0, 90.0), (0.0, 90.0)]
BRACKET_RADII = [4.0, 4.0, 4.0, 10.0, 4.0, 4.0]
BRACKET_SLOTS = [((40.0, 12.0), (100.0, 12.0), 8.0), ((12.0, 40.0), (12.0, 75.0), 8.0)]
BRACKET_HOLE = (12.0, 12.0)


def bracket():
    """An angle bracket: a filleted outline and two slots as bulged LWPOLYLINEs, the shapes a cutting
    path is offset from (OFFSET), and a hole."""
    d = Drawing()
    d.layer("CONTOUR", WHITE)
    d.entities = [d.lwpolyline("CONTOUR", filleted(BRACKET_OUTLINE, BRACKET_RADII), True)]
    d.entities += [d.lwpolyline("CONTOUR", slot(*s), True) for s in BRACKET_SLOTS]
    d.entities.append(d.circle("CONTOUR", BRACKET_HOLE, 4.0))
    return d


def involute(base, radius):
    """The involute of the base circle at a radius: its point's polar angle (radians)."""
    t = math.sqrt((radius / base) ** 2 - 1.0)
    return t - math.atan(t)


def gear():
    """A spur gear of 18 teeth, module 4, pressure angle 20 degrees: involute flanks as polyline
    vertices, tip and root circles as bulged segments, and a bore with a keyway."""
    teeth, module = 18, 4.0
    pitch = teeth * module / 2.0
    base = pitch * math.cos(math.radians(20.0))
    tip, root = pitch + module, pitch - 1.25 * module
    # Half the tooth's angular thickness at the pitch circle, measured to the involute's start.
    half = math.pi / (2 * teeth) + involute(base, pitch)
    samples = [base + (tip - base) * k / 6.0 for k in range(7)]
    pitch_angle = 2.0 * math.pi / teeth
    vertices = []
    for tooth in range(teeth):
        middle = tooth * pitch_angle
        # Below the base circle the flank runs parallel to the tooth's middle line down to the root.
        rising = [(root, middle - math.asin(base * math.sin(half) / root))]
        rising += [(r, middle - half + involute(base, r)) for r in samples]
        falling = [(r, 2 * middle - a) for r, a in reversed(rising)]
        points = rising + falling
        for k, (r, angle) in enumerate(points):
            bulge = 0.0
            if k == len(rising) - 1:  # the tip land to the other flank
                bulge = math.tan((falling[0][1] - angle) / 4.0)
            elif k == len(points) - 1:  # the root land to the next tooth
                bulge = math.tan((pitch_angle - 2.0 * (angle - middle)) / 4.0)
            vertices.append((r * math.cos(angle), r * math.sin(angle), bulge))
    d = Drawing()
    d.layer("CONTOUR", WHITE)
    bore, key = 12.0, 4.0
    key_depth = math.sqrt(bore * bore - key * key)
    keyway = [(key_depth, -key, 0.0), (bore + 3.0, -key, 0.0), (bore + 3.0, key, 0.0), (key_depth, key, 0.0)]
    sweep = 2.0 * math.pi - 2.0 * math.atan2(key, key_depth)
    keyway[-1] = (key_depth, key, math.tan(sweep / 4.0))
    d.entities = [d.lwpolyline("CONTOUR", vertices, True), d.lwpolyline("CONTOUR", keyway, True)]
    d.layer("CENTER", CYAN)
    d.entities.append(d.circle("CENTER", (0.0, 0.0), pitch))
    return d


def blank():
    """A sheet-metal box blank: the flat outline with corner reliefs, bend lines on their own layer
    (red, dashed; the lines carry the layer's red as their own colour too), and two holes in the
    base."""
    d = Drawing()
    d.linetype("DASHED", "__ __ __", [6.0, -3.0])
    d.layer("CONTOUR", WHITE)
    d.layer("BEND", RED, "DASHED")
    relief = 2.0
    corners = [(20, 0), (120, 0), (120, 20 - relief), (120 + relief, 20 - relief), (120 + relief, 20),
               (140, 20), (140, 80), (120 + relief, 80), (120 + relief, 80 + relief), (120, 80 + relief),
               (120, 100), (20, 100), (20, 80 + relief), (20 - relief, 80 + relief), (20 - relief, 80), (0, 80),
               (0, 20), (20 - relief, 20), (20 - relief, 20 - relief), (20, 20 - relief)]
    corners = [(float(x), float(y)) for x, y in corners]
    d.entities = [d.lwpolyline("CONTOUR", [(x, y, 0.0) for x, y in corners], True)]
    bends = [((20.0, 20.0), (120.0, 20.0)), ((120.0, 20.0), (120.0, 80.0)), ((120.0, 80.0), (20.0, 80.0)),
             ((20.0, 80.0), (20.0, 20.0))]
    d.entities += [d.coloured(d.line("BEND", *ends), RED) for ends in bends]
    d.entities += [d.circle("CONTOUR", (50.0, 50.0), 6.0), d.circle("CONTOUR", (90.0, 50.0), 6.0)]
    return d


def blocks():
    """A mounting plate with one hole pattern (a BLOCK of a hole and its centre mark) inserted six
    times."""
    d = Drawing()
    d.layer("CONTOUR", WHITE)
    d.layer("CENTER", CYAN)
    hole = d.block("M6_HOLE")
    hole += [d.circle("CONTOUR", (0.0, 0.0), 3.2), d.line("CENTER", (-5.0, 0.0), (5.0, 0.0)),
             d.line("CENTER", (0.0, -5.0), (0.0, 5.0))]
    plate = [(0.0, 0.0), (160.0, 0.0), (160.0, 100.0), (0.0, 100.0)]
    d.entities = [d.lwpolyline("CONTOUR", filleted(plate, [8.0] * 4), True)]
    d.entities += [d.insert("0", "M6_HOLE", x, y) for y in (15.0, 85.0) for x in (15.0, 80.0, 145.0)]
    d.entities.append(d.circle("CONTOUR", (80.0, 50.0), 22.0))
    return d


def clamped_knots(count, degree):
    inner = count - degree - 1
    return [0.0] * (degree + 1) + [float(k) for k in range(1, inner + 1)] + [float(inner + 1)] * (degree + 1)


def spline():
    """A cam outline and a handle curve as cubic SPLINEs (control points, clamped knots): what
    EXPLODE turns into lines and arcs."""
    d = Drawing()
    d.layer("CONTOUR", WHITE)
    cam = [polar(r, a) for r, a in [(40, 0), (42, 40), (30, 90), (22, 140), (20, 190), (24, 240), (34, 290),
                                    (42, 330)]]
    cam = cam + [cam[0]]
    handle = [(60.0, -30.0), (75.0, -10.0), (70.0, 15.0), (90.0, 30.0), (110.0, 20.0)]
    # The box of a B-spline lies inside that of its control points; the header's box is that one.
    cam_box = (min(x for x, _ in cam), min(y for _, y in cam), max(x for x, _ in cam), max(y for _, y in cam))
    handle_box = (60.0, -30.0, 110.0, 30.0)
    d.entities = [d.spline("CONTOUR", 3, clamped_knots(len(cam), 3), cam, cam_box),
                  d.spline("CONTOUR", 3, clamped_knots(len(handle), 3), handle, handle_box)]
    return d


# NC programs: a path is a list of contours, each a list of (x, y, bulge) vertices and a closed flag.

def moves(vertices, closed):
    """The contour as ("line", end) and ("arc", end, centre offset, clockwise, less than half a turn)
    moves from its first vertex."""
    steps = []
    count = len(vertices)
    for i in range(count if closed else count - 1):
        x, y, bulge = vertices[i]
        nx, ny, _ = vertices[(i + 1) % count]
        if bulge == 0.0:
            steps.append(("line", (nx, ny)))
        else:
            centre, _, _ = bulge_arc((x, y), (nx, ny), bulge)
            steps.append(("arc", (nx, ny), (centre[0] - x, centre[1] - y), bulge < 0, abs(bulge) < 1.0))
    return steps


def value(number):
    text = f"{number:.3f}"
    return "0.000" if text == "-0.000" else text


def machine_program(name, contours):
    """The machines' own dialect: every motion line starts with G and a two-digit code, words without
    blanks; M lines (torch on and off) are not motion."""
    lines = ["O0001", "G90"]
    for vertices, closed in contours:
        x, y, _ = vertices[0]
        lines.append(f"G00X{value(x)}Y{value(y)}")
        lines.append("M07")
        for step in moves(vertices, closed):
            ex, ey = step[1]
            if step[0] == "line":
                lines.append(f"G01X{value(ex)}Y{value(ey)}")
            else:
                i, j = step[2]
                lines.append(f"G0{2 if step[3] else 3}X{value(ex)}Y{value(ey)}I{value(i)}J{value(j)}")
        lines.append("M08")
    lines += ["G00X0.000Y0.000", "M30"]
    return f"({name})\n" + "\n".join(lines) + "\n"


def standard_program(name, contours):
    """The standard dialect most CAM software writes: a program marker, comments, N numbers, one-digit
    codes, modal motion lines, arcs by centre and by radius, feed and spindle words."""
    lines = ["%", f"({name})", "G21 G90 G17", "F1500"]
    for index, (vertices, closed) in enumerate(contours):
        x, y, _ = vertices[0]
        lines.append(f"(contour {index + 1})")
        lines.append(f"G0 X{value(x)} Y{value(y)}")
        lines.append("M3 S1")
        mode = None
        for step in moves(vertices, closed):
            ex, ey = step[1]
            if step[0] == "line":
                words = f"X{value(ex)} Y{value(ey)}"
                lines.append(words if mode == "G1" else "G1 " + words)
                mode = "G1"
            else:
                i, j = step[2]
                mode = "G2" if step[3] else "G3"
                # An arc of less than half a turn in the radius form, the others by their centre.
                centre = f"R{value(math.hypot(i, j))}" if step[4] else f"I{value(i)} J{value(j)}"
                lines.append(f"{mode} X{value(ex)} Y{value(ey)} {centre}")
        lines.append("M5")
    lines += ["G0 X0 Y0", "M30", "%"]
    numbered, number = [], 0
    for line in lines:
        if not line.startswith(("%", "(")):
            number += 10
            line = f"N{number} {line}"
        numbered.append(line)
    return "\n".join(numbered) + "\n"


def circle(centre, r):
    """A hole as a contour of two half circles."""
    return ([(centre[0] + r, centre[1], 1.0), (centre[0] - r, centre[1], 1.0)], True)


def bracket_path():
    """The hole and the slots first, then the outline."""
    outline = filleted(BRACKET_OUTLINE, BRACKET_RADII)
    return [circle(BRACKET_HOLE, 4.0)] + [(slot(*s), True) for s in BRACKET_SLOTS] + [(outline, True)]


def flange_path():
    """Holes first, then the outline, as a cutting machine takes them."""
    body, lobe, lobe_x = 40.0, 18.0, 60.0
    tangent = math.degrees(math.acos((body - lobe) / lobe_x))

    def bulge(sweep_degrees):
        return math.tan(math.radians(sweep_degrees) / 4.0)

    outline = [
        polar(lobe, -tangent, (lobe_x, 0.0)) + (bulge(2 * tangent),),
        polar(lobe, tangent, (lobe_x, 0.0)) + (0.0,),
        polar(body, tangent) + (bulge(180.0 - 2 * tangent),),
        polar(body, 180.0 - tangent) + (0.0,),
        polar(lobe, 180.0 - tangent, (-lobe_x, 0.0)) + (bulge(2 * tangent),),
        polar(lobe, 180.0 + tangent, (-lobe_x, 0.0)) + (0.0,),
        polar(body, 180.0 + tangent) + (bulge(180.0 - 2 * tangent),),
        polar(body, -tangent) + (0.0,),
    ]
    holes = [circle((0.0, 0.0), 20.0), circle((lobe_x, 0.0), 7.0), circle((-lobe_x, 0.0), 7.0)]
    holes += [circle(polar(30.0, a), 3.0) for a in (45, 135, 225, 315)]
    return holes + [(outline, True)]


EXAMPLES = {
    "flange.dxf": lambda: flange().text(),
    "bracket.dxf": lambda: bracket().text(),
    "gear.dxf": lambda: gear().text(),
    "sheet-blank.dxf": lambda: blank().text(),
    "mounting-plate.dxf": lambda: blocks().text(),
    "cam-spline.dxf": lambda: spline().text(),
    "bracket.nc": lambda: machine_program("bracket: hole and slots, then the outline", bracket_path()),
    "flange.ngc": lambda: standard_program("flange: holes, then the outline", flange_path()),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, make in EXAMPLES.items():
        with open(os.path.join(out, name), "w", newline="\n") as file:
            file.write(make())
    return 0


if __name__ == "__main__":
    sys.exit(main())
