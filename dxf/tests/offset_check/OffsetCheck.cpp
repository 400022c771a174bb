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

// The area of a less b.
double DifferenceArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b, const Frame& frame) {
    return CombinedArea(a, b, ClipperLib::ctDifference, frame);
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
    if (kind == Kind::Open) {
        if (result.empty() && distance <= 0.01 * size)
            return "nothing at a distance of 1 % of the size";
        return CheckClearance(source, result, distance, size);
    }
    const double area = offset_test::SignedArea(outline.vertices);
    const bool inward = left == (area > 0);
    const double delta = inward ? -distance : distance;
    const Frame frame = FrameOf(source);
    if (kind == Kind::Straight) {
        const ClipperLib::Paths ours = OurRegion(result, 1e-9 * size, frame);
        const ClipperLib::Paths expected =
            ClipperRegion(outline, delta, ClipperLib::jtMiter, 1e-9 * size, frame);
        const double difference = XorArea(ours, expected, frame);
        if (difference > 1e-6 * std::fabs(area))
            return Text("area %.9g against Clipper's %.9g, symmetric difference %.3g (%.2g of the outline's)",
                        Area(ours, frame), Area(expected, frame), difference, difference / std::fabs(area));
        return CheckClearance(source, result, distance, size);
    }
    std::string problem = CheckClearance(source, result, distance, size);
    if (!problem.empty())
        return problem;
    const double error = kFlatteningError * size;
    const ClipperLib::Paths ours = OurRegion(result, error, frame);
    const ClipperLib::Paths expected = ClipperRegion(outline, delta, ClipperLib::jtRound, error, frame);
    if (kind == Kind::Bulged) {
        if (!inward && result.empty())
            return "nothing outward";
        // Where sides meet at a corner, their offsets are run on to meet beyond the rounded offset:
        // outward the region holds the rounded one, inward it lies within it.
        const double beyond =
            inward ? DifferenceArea(ours, expected, frame) : DifferenceArea(expected, ours, frame);
        const double bound = 3.0 * error * Perimeter(expected, frame) + 1e-9 * size * size;
        if (beyond > bound)
            return Text(inward ? "area %.3g of ours lies outside the rounded offset (allowed %.3g)"
                               : "area %.3g of the rounded offset is missing from ours (allowed %.3g)",
                        beyond, bound);
        return "";
    }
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

FamilyResult RunFamily(Family family, int count, std::uint64_t first) {
    FamilyResult result;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        const Outline outline = CaseOutline(family, seed);
        ++result.outlines;
        for (const OffsetCase& offset : CasesOf(family, seed)) {
            ++result.offsets;
            std::string what = Check(KindOf(family), outline, offset.distance, offset.left);
            if (!what.empty())
                result.failures.push_back({offset, std::move(what)});
        }
    }
    return result;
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
