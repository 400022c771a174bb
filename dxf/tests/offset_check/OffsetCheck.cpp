#include "OffsetCheck.h"

#include "OffsetTestShapes.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <utility>

namespace offset_check {

namespace {

using kw::offset::OffsetPolyline;

// The flattening error allowed for the rounded outlines, relative to the outline's size.
constexpr double kFlatteningError = 1e-5;

// Clipper works on integers: coordinates are moved to the outline's centre and scaled so that the
// outline's size becomes 1e9.
struct Frame {
    double cx = 0.0;
    double cy = 0.0;
    double scale = 1.0;
};

Frame FrameOf(const std::vector<Segment>& source) {
    double minX = 1e300;
    double minY = 1e300;
    double maxX = -1e300;
    double maxY = -1e300;
    for (const Segment& s : source) {
        minX = std::min(minX, s.minX);
        minY = std::min(minY, s.minY);
        maxX = std::max(maxX, s.maxX);
        maxY = std::max(maxY, s.maxY);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2, 1e12 / std::max(maxX - minX, maxY - minY)};
}

// The points of a closed polyline, every arc flattened into as few chords as keep within `error`
// of it.
ClipperLib::Path ToClipper(const Vertices& vertices, double error, const Frame& frame) {
    ClipperLib::Path path;
    auto add = [&](double x, double y) {
        path.push_back({static_cast<ClipperLib::cInt>(std::llround((x - frame.cx) * frame.scale)),
                        static_cast<ClipperLib::cInt>(std::llround((y - frame.cy) * frame.scale))});
    };
    for (const Segment& s : Segments(vertices, true)) {
        add(s.ax, s.ay);
        if (!s.IsArc())
            continue;
        const double step = std::sqrt(8.0 * error / s.radius);
        const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(s.sweep) / step)));
        for (int k = 1; k < chords; ++k) {
            double x = 0;
            double y = 0;
            PointAt(s, static_cast<double>(k) / chords, x, y);
            add(x, y);
        }
    }
    return path;
}

double Area(const ClipperLib::Paths& paths, const Frame& frame) {
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area / (frame.scale * frame.scale);
}

double Perimeter(const ClipperLib::Paths& paths, const Frame& frame) {
    double length = 0.0;
    for (const ClipperLib::Path& path : paths)
        for (std::size_t i = 0; i < path.size(); ++i) {
            const ClipperLib::IntPoint& a = path[i];
            const ClipperLib::IntPoint& b = path[(i + 1) % path.size()];
            length += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
        }
    return length / frame.scale;
}

// The region our loops enclose: a point is inside when an odd number of loops surround it, so holes
// count whichever way they run.
ClipperLib::Paths OurRegion(const std::vector<OffsetPolyline>& result, double error, const Frame& frame) {
    ClipperLib::Clipper clipper;
    for (const OffsetPolyline& polyline : result)
        clipper.AddPath(ToClipper(polyline.vertices, error, frame), ClipperLib::ptSubject, true);
    ClipperLib::Paths region;
    clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return region;
}

ClipperLib::Paths ClipperRegion(const Outline& outline, double delta, ClipperLib::JoinType join, double error,
                                const Frame& frame) {
    ClipperLib::Path path = ToClipper(outline.vertices, error, frame);
    if (!ClipperLib::Orientation(path))
        ClipperLib::ReversePath(path);
    ClipperLib::ClipperOffset offset(1e9, error * frame.scale);
    offset.AddPath(path, join, ClipperLib::etClosedPolygon);
    ClipperLib::Paths region;
    offset.Execute(region, delta * frame.scale);
    return region;
}

// The area of a combined with b: their symmetric difference (ctXor), or a less b (ctDifference).
double CombinedArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::ClipType how,
                    const Frame& frame) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(how, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return std::fabs(Area(result, frame));
}

double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b, const Frame& frame) {
    return CombinedArea(a, b, ClipperLib::ctXor, frame);
}

// The winding number about (x, y) of the polygon of a closed polyline's vertices (its arcs taken as
// chords: enough for a point that lies far from the arcs compared with their sagitta).
int ChordWinding(const Vertices& vertices, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const PolylineVertex& a = vertices[i];
        const PolylineVertex& b = vertices[(i + 1) % vertices.size()];
        const double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (a.y <= y && b.y > y && side > 0)
            ++winding;
        else if (a.y > y && b.y <= y && side < 0)
            --winding;
    }
    return winding;
}

std::string Text(const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// A point beyond the ends of segments can sit on the offsets of two of them extended (the line or the
// full circle): the corner of a mitre, where neighbours or segments with vanished arcs between them
// are extended to meet, or where two such extensions cross. It lies farther than the distance from
// the outline.
bool OnExtendedOffsets(double x, double y, const std::vector<Segment>& source, double distance) {
    int count = 0;
    for (const Segment& s : source)
        if (std::fabs(DistanceToCarrier(x, y, s) - distance) <= kDistanceTolerance && ++count == 2)
            return true;
    return false;
}

// Where two straight segments meet at a corner that opens toward the offset, their offsets run on to
// the crossing of their lines: the corner adds the quadrilateral from the source corner to the two
// shifted ends and that crossing to the rounded offset (outward), or takes it away (inward). Every
// other corner, and every corner at an arc, is rounded about the source corner.
struct Mitre {
    double cornerX = 0.0;
    double cornerY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double tipX = 0.0;
    double tipY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
};

// The mitres of an outline offset by `distance` to the right of its travel (to the left for a
// negative distance).
std::vector<Mitre> Mitres(const std::vector<Segment>& source, bool closed, double distance) {
    std::vector<Mitre> mitres;
    const std::size_t count = source.size();
    for (std::size_t k = 0; k + (closed ? 0 : 1) < count; ++k) {
        const Segment& a = source[k];
        const Segment& b = source[(k + 1) % count];
        if (a.IsArc() || b.IsArc())
            continue;
        const double la = std::hypot(a.bx - a.ax, a.by - a.ay);
        const double lb = std::hypot(b.bx - b.ax, b.by - b.ay);
        const double ax = (a.bx - a.ax) / la;
        const double ay = (a.by - a.ay) / la;
        const double bx = (b.bx - b.ax) / lb;
        const double by = (b.by - b.ay) / lb;
        const double cross = ax * by - ay * bx;
        // Turning left opens the right side; nearly straight on, the mitre is the rounding.
        if (!(cross * distance > 1e-9 * std::fabs(distance)))
            continue;
        Mitre m;
        m.cornerX = a.bx;
        m.cornerY = a.by;
        m.endX = a.bx + distance * ay;
        m.endY = a.by - distance * ax;
        m.startX = a.bx + distance * by;
        m.startY = a.by - distance * bx;
        const double t = ((m.startX - m.endX) * by - (m.startY - m.endY) * bx) / cross;
        m.tipX = m.endX + t * ax;
        m.tipY = m.endY + t * ay;
        mitres.push_back(m);
    }
    return mitres;
}

double DistanceToLine(double x, double y, double ax, double ay, double bx, double by) {
    return Distance(x, y, MakeSegment({ax, ay, 0.0}, {bx, by, 0.0}));
}

// True when (x, y) lies on the part of a mitre beyond the rounded offset: its sides from the shifted
// ends to the tip.
bool OnMitre(double x, double y, const std::vector<Mitre>& mitres) {
    for (const Mitre& m : mitres)
        if (DistanceToLine(x, y, m.endX, m.endY, m.tipX, m.tipY) <= kDistanceTolerance ||
            DistanceToLine(x, y, m.tipX, m.tipY, m.startX, m.startY) <= kDistanceTolerance)
            return true;
    return false;
}

// The rounded offset of the flattened outline with the mitres added (outward) or taken away (inward).
ClipperLib::Paths WithMitres(const ClipperLib::Paths& rounded, const std::vector<Mitre>& mitres, bool inward,
                             const Frame& frame) {
    if (mitres.empty())
        return rounded;
    ClipperLib::Paths quadrilaterals;
    auto point = [&](double x, double y) {
        return ClipperLib::IntPoint{
            static_cast<ClipperLib::cInt>(std::llround((x - frame.cx) * frame.scale)),
            static_cast<ClipperLib::cInt>(std::llround((y - frame.cy) * frame.scale))};
    };
    for (const Mitre& m : mitres) {
        ClipperLib::Path quadrilateral = {point(m.cornerX, m.cornerY), point(m.endX, m.endY),
                                          point(m.tipX, m.tipY), point(m.startX, m.startY)};
        if (!ClipperLib::Orientation(quadrilateral))
            ClipperLib::ReversePath(quadrilateral);
        quadrilaterals.push_back(std::move(quadrilateral));
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(rounded, ClipperLib::ptSubject, true);
    clipper.AddPaths(quadrilaterals, ClipperLib::ptClip, true);
    ClipperLib::Paths region;
    clipper.Execute(inward ? ClipperLib::ctDifference : ClipperLib::ctUnion, region, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    return region;
}

// Every point of a closed outline's offset lies at the distance from the outline (the boundary of
// everything within the distance), or on a mitre.
std::string CheckOnTheOffset(const std::vector<Segment>& source, const std::vector<OffsetPolyline>& result,
                             double distance, const std::vector<Mitre>& mitres) {
    for (std::size_t p = 0; p < result.size(); ++p)
        for (const Segment& s : Segments(result[p].vertices, result[p].closed))
            for (int step = 0; step < 8; ++step) {
                double x = 0;
                double y = 0;
                PointAt(s, step / 8.0, x, y);
                const double d = Distance(x, y, source);
                if (std::fabs(d - distance) > kDistanceTolerance && !OnMitre(x, y, mitres))
                    return Text("point (%.9g, %.9g) of piece %.0f lies %.9g from the outline, not on a mitre",
                                x, y, static_cast<double>(p), d);
            }
    return "";
}

// Every vertex at the distance from the source (or on a mitre), no point of a segment closer, no
// crossings among the pieces or with the source.
std::string CheckClearance(const std::vector<Segment>& source, const std::vector<OffsetPolyline>& result,
                           double distance, double size) {
    std::vector<std::vector<Segment>> pieces;
    std::vector<Segment> all;
    for (std::size_t p = 0; p < result.size(); ++p) {
        pieces.push_back(Segments(result[p].vertices, result[p].closed));
        for (const Segment& s : pieces.back()) {
            for (int step = 0; step <= 8; ++step) {
                double x = 0;
                double y = 0;
                PointAt(s, step / 8.0, x, y);
                const double d = Distance(x, y, source);
                if (d < distance - kDistanceTolerance)
                    return Text("point (%.9g, %.9g) of piece %.0f lies %.9g from the outline", x, y,
                                static_cast<double>(p), d);
            }
            all.push_back(s);
        }
    }
    for (std::size_t p = 0; p < result.size(); ++p) {
        const OffsetPolyline& polyline = result[p];
        for (std::size_t k = 0; k < polyline.vertices.size(); ++k) {
            const PolylineVertex& v = polyline.vertices[k];
            const double d = Distance(v.x, v.y, source);
            if (std::fabs(d - distance) <= kDistanceTolerance ||
                OnExtendedOffsets(v.x, v.y, source, distance))
                continue;
            return Text("vertex %.0f of piece %.0f at (%.9g, %.9g)", static_cast<double>(k),
                        static_cast<double>(p), v.x, v.y) +
                   Text(" lies %.9g from the outline", d);
        }
    }
    const double margin = 1e-7 * size;
    if (CrossingsAmong(pieces, margin) > 0)
        return "the pieces cross themselves or each other";
    if (CrossingsBetween(all, source, margin) > 0)
        return "a piece crosses the outline";
    return "";
}

// What an offset made, measured: its pieces, the area the closed ones enclose and the length of all.
struct Measure {
    double pieces = 0.0;
    double area = 0.0;
    double length = 0.0;
};

Measure MeasureOf(const std::vector<OffsetPolyline>& result) {
    Measure measure;
    for (const OffsetPolyline& polyline : result) {
        measure.pieces += 1.0;
        if (polyline.closed)
            measure.area += std::fabs(offset_test::SignedArea(polyline.vertices));
        measure.length += offset_test::Length(polyline.vertices, polyline.closed);
    }
    return measure;
}

// The outline run the other way gives the same offset toward the same pick: the same number of
// pieces, the same area and length (within the rounding, 1e-9 of the size).
std::string CheckReversed(const Outline& outline, double distance, double pickX, double pickY,
                          const std::vector<OffsetPolyline>& result, double size) {
    const Vertices reversed = offset_test::Reversed(outline.vertices);
    std::vector<OffsetPolyline> other;
    kw::offset::ModifyOffset_LWPOLYLINE2(reversed, outline.closed, distance, pickX, pickY, other);
    const Measure forward = MeasureOf(result);
    const Measure backward = MeasureOf(other);
    if (forward.pieces == backward.pieces && std::fabs(forward.area - backward.area) <= 1e-9 * size * size &&
        std::fabs(forward.length - backward.length) <= 1e-9 * size)
        return "";
    return Text("reversed: %.0f pieces, area %.12g, length %.12g", backward.pieces, backward.area,
                backward.length) +
           Text(" against %.0f, %.12g, %.12g", forward.pieces, forward.area, forward.length);
}

// The offset of the outline scaled about the origin, by the distance scaled, toward the pick scaled:
// what the offset of the outline gives, scaled (within 1e-9 of the size).
std::string CheckScaledOffset(const Outline& outline, double distance, bool left, double scale) {
    double pickX = 0;
    double pickY = 0;
    PickPoint(outline, left, pickX, pickY);
    Outline scaled = outline;
    for (PolylineVertex& v : scaled.vertices) {
        v.x *= scale;
        v.y *= scale;
    }
    std::vector<OffsetPolyline> result;
    std::vector<OffsetPolyline> scaledResult;
    kw::offset::ModifyOffset_LWPOLYLINE2(outline.vertices, outline.closed, distance, pickX, pickY, result);
    kw::offset::ModifyOffset_LWPOLYLINE2(scaled.vertices, scaled.closed, distance * scale, pickX * scale,
                                         pickY * scale, scaledResult);
    const Measure expected = MeasureOf(result);
    const Measure found = MeasureOf(scaledResult);
    const double size = Size(Segments(outline.vertices, outline.closed));
    if (expected.pieces == found.pieces &&
        std::fabs(expected.area * scale * scale - found.area) <= 1e-9 * size * size * scale * scale &&
        std::fabs(expected.length * scale - found.length) <= 1e-9 * size * scale)
        return "";
    return Text("scaled by %g: %.0f pieces, area %.12g, length %.12g", scale, found.pieces, found.area,
                found.length) +
           Text(" against %.0f, %.12g, %.12g scaled", expected.pieces, expected.area * scale * scale,
                expected.length * scale);
}

std::string CheckOffset(Kind kind, const Outline& outline, double distance, bool left) {
    double pickX = 0;
    double pickY = 0;
    PickPoint(outline, left, pickX, pickY);
    std::vector<OffsetPolyline> result;
    const int status = kw::offset::ModifyOffset_LWPOLYLINE2(outline.vertices, outline.closed, distance, pickX,
                                                            pickY, result);
    if (status != 0)
        return Text("the offset returned %.0f", static_cast<double>(status));
    const std::vector<Segment> source = Segments(outline.vertices, outline.closed);
    const double size = Size(source);
    for (const OffsetPolyline& polyline : result) {
        for (const PolylineVertex& v : polyline.vertices)
            if (!(std::fabs(v.x) < 1e12 && std::fabs(v.y) < 1e12 && std::fabs(v.bulge) < 1e12))
                return Text("a vertex at (%g, %g) with bulge %g", v.x, v.y, v.bulge);
        if (outline.closed && !polyline.closed)
            return "an open piece from a closed outline";
        if (polyline.vertices.size() < 2)
            return "a piece of fewer than 2 vertices";
    }
    const std::string reversed = CheckReversed(outline, distance, pickX, pickY, result, size);
    if (!reversed.empty())
        return reversed;
    if (kind == Kind::Open) {
        if (result.empty() && distance <= 0.01 * size)
            return "nothing at a distance of 1 % of the size";
        const std::string problem = CheckClearance(source, result, distance, size);
        return problem.empty() ? CheckOnTheOffset(source, result, distance,
                                                  Mitres(source, false, left ? -distance : distance))
                               : problem;
    }
    const double area = offset_test::SignedArea(outline.vertices);
    const bool inward = left == (area > 0);
    const double delta = inward ? -distance : distance;
    const Frame frame = FrameOf(source);
    // Outward is right of a counter-clockwise travel.
    const std::vector<Mitre> mitres = Mitres(source, true, (area > 0) == inward ? -distance : distance);
    if (kind == Kind::Straight) {
        const ClipperLib::Paths ours = OurRegion(result, 1e-9 * size, frame);
        const ClipperLib::Paths expected =
            ClipperRegion(outline, delta, ClipperLib::jtMiter, 1e-9 * size, frame);
        const double difference = XorArea(ours, expected, frame);
        if (difference > 1e-6 * std::fabs(area))
            return Text("area %.9g against Clipper's %.9g, symmetric difference %.3g (%.2g of the outline's)",
                        Area(ours, frame), Area(expected, frame), difference, difference / std::fabs(area));
        const std::string problem = CheckClearance(source, result, distance, size);
        return problem.empty() ? CheckOnTheOffset(source, result, distance, mitres) : problem;
    }
    std::string problem = CheckClearance(source, result, distance, size);
    if (problem.empty())
        problem = CheckOnTheOffset(source, result, distance, mitres);
    if (!problem.empty())
        return problem;
    if (!inward && result.empty())
        return "nothing outward";
    const double error = kFlatteningError * size;
    const ClipperLib::Paths ours = OurRegion(result, error, frame);
    const ClipperLib::Paths expected =
        WithMitres(ClipperRegion(outline, delta, ClipperLib::jtRound, error, frame), mitres, inward, frame);
    const double difference = XorArea(ours, expected, frame);
    // Each of the three flattenings (outline, our arcs, Clipper's rounding) moves the boundary by at
    // most `error`; the regions can differ by at most that band along the boundary, on both sides.
    const double bound =
        6.0 * error * std::max(Perimeter(ours, frame), Perimeter(expected, frame)) + 1e-9 * size * size;
    if (difference > bound)
        return Text("area %.9g against Clipper's rounded %.9g, symmetric difference %.3g (allowed %.3g)",
                    Area(ours, frame), Area(expected, frame), difference, bound);
    return "";
}

} // namespace

std::string CheckLarge(const Vertices& outline, double distance, bool outward, int samples, bool clipper) {
    const Outline shape{outline, true};
    const double area = offset_test::SignedArea(outline);
    // Inside is left of a counter-clockwise outline.
    const bool left = outward == (area < 0);
    double pickX = 0;
    double pickY = 0;
    PickPoint(shape, left, pickX, pickY);
    std::vector<OffsetPolyline> result;
    kw::offset::ModifyOffset_LWPOLYLINE2(outline, true, distance, pickX, pickY, result);
    if (outward && result.empty())
        return "nothing outward";
    std::vector<Segment> all;
    for (const OffsetPolyline& polyline : result) {
        if (!polyline.closed)
            return "an open piece from a closed outline";
        for (const Segment& s : Segments(polyline.vertices, true))
            all.push_back(s);
    }
    const std::vector<Segment> source = Segments(outline, true);
    const double size = Size(source);
    // Clipper's boolean operations take minutes on combs this long (every tooth is in every
    // scanbeam), so containment is told by crossings and one point: no loop crosses the outline,
    // and a vertex of the outline lies inside the offset (outward), or a vertex of every loop lies
    // inside the outline (inward).
    if (CrossingsBetween(all, source, 1e-9 * size) > 0)
        return "a piece crosses the outline";
    if (outward) {
        int inside = 0;
        for (const OffsetPolyline& polyline : result)
            inside += ChordWinding(polyline.vertices, outline.front().x, outline.front().y) != 0;
        if (inside % 2 == 0)
            return "the outline lies outside the offset";
    } else {
        for (const OffsetPolyline& polyline : result)
            if (ChordWinding(outline, polyline.vertices.front().x, polyline.vertices.front().y) == 0)
                return "a piece lies outside the outline";
    }
    const std::size_t step =
        std::max<std::size_t>(1, all.size() / static_cast<std::size_t>(std::max(samples, 1)));
    for (std::size_t k = 0; k < all.size(); k += step)
        for (double t : {0.0, 0.5}) {
            double x = 0;
            double y = 0;
            PointAt(all[k], t, x, y);
            const double d = Distance(x, y, source);
            if (d < distance - kDistanceTolerance)
                return Text("point (%.9g, %.9g) lies %.9g from the outline", x, y, d);
        }
    if (clipper) {
        const Frame frame = FrameOf(source);
        const ClipperLib::Paths ours = OurRegion(result, 1e-9 * size, frame);
        const ClipperLib::Paths expected =
            ClipperRegion(shape, outward ? distance : -distance, ClipperLib::jtMiter, 1e-9 * size, frame);
        const double difference = XorArea(ours, expected, frame);
        if (difference > 1e-6 * std::fabs(area))
            return Text("area %.9g against Clipper's %.9g, symmetric difference %.3g", Area(ours, frame),
                        Area(expected, frame), difference);
    }
    return "";
}

Outline CaseOutline(Family family, std::uint64_t seed) {
    Outline outline = Generate(family, seed);
    Random random(seed ^ 0x5BD1E995u);
    if (random.Chance(0.5))
        outline.vertices = offset_test::Reversed(outline.vertices);
    return outline;
}

std::vector<OffsetCase> CasesOf(Family family, std::uint64_t seed) {
    const Outline outline = CaseOutline(family, seed);
    const double size = Size(Segments(outline.vertices, outline.closed));
    Random random(seed * 31 + static_cast<std::uint64_t>(family) + 0xABCDEF);
    std::vector<OffsetCase> cases;
    for (int band = 0; band < 3; ++band) {
        // Logarithmically spread over 0.1 % to 40 % of the size, one distance in each third.
        const double fraction =
            std::exp(std::log(1e-3) + (band + random.Uniform(0.0, 1.0)) / 3 * std::log(400.0));
        for (bool left : {true, false})
            cases.push_back({seed, fraction * size, left});
    }
    return cases;
}

void PickPoint(const Outline& outline, bool left, double& x, double& y) {
    const std::vector<Segment> segments = Segments(outline.vertices, outline.closed);
    const Segment* longest = &segments.front();
    for (const Segment& s : segments)
        if (Length(s) > Length(*longest))
            longest = &s;
    double mx = 0;
    double my = 0;
    PointAt(*longest, 0.5, mx, my);
    double tx = longest->bx - longest->ax;
    double ty = longest->by - longest->ay;
    if (longest->IsArc()) {
        const double angle = longest->startAngle + longest->sweep / 2;
        const double sense = longest->sweep > 0 ? 1.0 : -1.0;
        tx = -sense * std::sin(angle);
        ty = sense * std::cos(angle);
    }
    const double length = std::hypot(tx, ty);
    // Beside the segment by far less than any feature: 1e-4 of the size, or less on an outline whose
    // shortest segment is shorter than that (a comb 70 000 long with teeth 1 wide).
    double shortest = Length(segments.front());
    for (const Segment& s : segments)
        shortest = std::min(shortest, Length(s));
    const double step = (left ? 1.0 : -1.0) * std::min(1e-4 * Size(segments), 1e-2 * shortest);
    x = mx - ty / length * step;
    y = my + tx / length * step;
}

std::string Check(Kind kind, const Outline& outline, double distance, bool left) {
    try {
        return CheckOffset(kind, outline, distance, left);
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

std::string CheckScaled(const Outline& outline, double distance, bool left, double scale) {
    try {
        return CheckScaledOffset(outline, distance, left, scale);
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

namespace {

// Every offset case of count outlines of the family from seed first, checked by check(outline, case):
// what it says of a failing case ("" when it passes).
template <class CheckCase>
FamilyResult RunCases(Family family, int count, std::uint64_t first, CheckCase check) {
    FamilyResult result;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        const Outline outline = CaseOutline(family, seed);
        ++result.outlines;
        for (const OffsetCase& offset : CasesOf(family, seed)) {
            ++result.offsets;
            std::string what = check(outline, offset);
            if (!what.empty())
                result.failures.push_back({offset, std::move(what)});
        }
    }
    return result;
}

} // namespace

FamilyResult RunScaled(Family family, int count, double scale, std::uint64_t first) {
    return RunCases(family, count, first, [scale](const Outline& outline, const OffsetCase& offset) {
        return CheckScaled(outline, offset.distance, offset.left, scale);
    });
}

FamilyResult RunFamily(Family family, int count, std::uint64_t first) {
    return RunCases(family, count, first, [family](const Outline& outline, const OffsetCase& offset) {
        return Check(KindOf(family), outline, offset.distance, offset.left);
    });
}

std::string Describe(const Outline& outline) {
    std::ostringstream text;
    text.precision(17);
    text << (outline.closed ? "closed" : "open") << " {";
    for (std::size_t i = 0; i < outline.vertices.size(); ++i) {
        const PolylineVertex& v = outline.vertices[i];
        text << (i ? ", " : "") << "{" << v.x << ", " << v.y << ", " << v.bulge + 0.0 << "}";
    }
    text << "}";
    return text.str();
}

} // namespace offset_check
