/*
 * Builds random test shapes from a seeded engine and hands out the first one that passes a test
 * for crossings and tiny segments. Most shapes begin as Corners, which Straight turns into
 * vertices without bulge and Fillet into arcs; Zigzag and Bulged set bulges themselves. Generate
 * creates one Random, lets Draw choose the builder, moves the result with Place and repeats until
 * IsSimple accepts it. Every builder draws from that same engine, so adding or reordering a draw
 * changes what a seed produces. LargeComb and LargeStar skip Place and the test.
 */
#include "OffsetCheckShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace offset_check {

namespace {

constexpr double kPi = std::numbers::pi;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Corners of a straight outline; `fixedTangent` > 0 asks for a rounding arc of exactly that tangent
// length at the corner (the round end of a slot or tab), 0 for a free one.
struct Corners {
    // Parallel to fixedTangent, index by index; Add appends to both, so corners must go in through
    // it.
    std::vector<Point> points;
    std::vector<double> fixedTangent;
    void Add(double x, double y, double tangent = 0.0) {
        points.push_back({x, y});
        fixedTangent.push_back(tangent);
    }
};

// Ignores fixedTangent, so marked corners come out sharp here; only Fillet rounds them.
Vertices Straight(const Corners& corners) {
    Vertices vertices;
    for (const Point& p : corners.points)
        vertices.push_back({p.x, p.y, 0.0});
    return vertices;
}

double Distance(const Point& a, const Point& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Rounds every corner by an arc tangent to both sides. A free corner's tangent length is `fraction`
// of what its two sides leave (half a side, or all that a fixed neighbour leaves); arcs whose tangent
// points meet are joined directly.
Vertices Fillet(const Corners& corners, Random& random, double lowFraction, double highFraction) {
    const std::vector<Point>& p = corners.points;
    const std::size_t n = p.size();
    std::vector<double> tangent(n);
    // Two free neighbours get half of their shared side each, so their arcs cannot overlap. A
    // fixed neighbour takes its exact length first: on a side of 10 with a fixed tangent of 3, the
    // free corner has 7 to draw from.
    auto available = [&](std::size_t corner, std::size_t other) {
        const double side = Distance(p[corner], p[other]);
        return corners.fixedTangent[other] > 0 ? side - corners.fixedTangent[other] : side / 2;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (corners.fixedTangent[i] > 0) {
            tangent[i] = corners.fixedTangent[i];
            continue;
        }
        // A tangent arc touches both sides at the same distance from the corner, so the tighter
        // side sets the limit.
        const double room = std::min(available(i, (i + n - 1) % n), available(i, (i + 1) % n));
        tangent[i] = random.Uniform(lowFraction, highFraction) * room;
    }
    // The largest distance from the first corner gives a scale for the tolerance below, which then
    // works for shapes of any size.
    double size = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        size = std::max(size, Distance(p[i], p[0]));
    Vertices vertices;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& before = p[(i + n - 1) % n];
        const Point& corner = p[i];
        const Point& after = p[(i + 1) % n];
        const double inLength = Distance(before, corner);
        const double outLength = Distance(corner, after);
        const double ix = (corner.x - before.x) / inLength;
        const double iy = (corner.y - before.y) / inLength;
        const double ox = (after.x - corner.x) / outLength;
        const double oy = (after.y - corner.y) / outLength;
        // Signed angle between the unit directions in and out, from their cross and dot products:
        // positive for a left turn, negative for a right turn.
        const double turn = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
        // A corner that goes straight on has nothing to round, so it stays as a plain vertex.
        if (std::fabs(turn) < 1e-9) {
            vertices.push_back({corner.x, corner.y, 0.0});
            continue;
        }
        const double t = tangent[i];
        // The arc starts t before the corner and sweeps exactly the turn angle, and a bulge is the
        // tangent of a quarter of the sweep. A left turn of 90 degrees gives tan(22.5 degrees),
        // about 0.414; a right turn gives the negative.
        vertices.push_back({corner.x - t * ix, corner.y - t * iy, std::tan(turn / 4.0)});
        const std::size_t next = (i + 1) % n;
        // The arc's end point is written only if a straight piece follows. When the two tangents
        // use up the side, the next arc's start is the same point, and a second vertex there would
        // make a segment of zero length that IsSimple rejects. At a round slot end of width 10
        // both tangents are 5, so two quarter circles join into a half circle.
        if (t + tangent[next] < outLength - 1e-9 * size)
            vertices.push_back({corner.x + t * ox, corner.y + t * oy, 0.0});
    }
    return vertices;
}

// A star-shaped outline around the origin: vertices at random angles and random radii.
Corners Star(Random& random, int minVertices, int maxVertices, double minRadius) {
    const int n = random.Integer(minVertices, maxVertices);
    std::vector<double> gaps(n);
    double total = 0.0;
    for (double& gap : gaps) {
        // The lower bound keeps neighbouring angles apart. Dividing by the total later makes the
        // gaps add up to one full turn.
        gap = random.Uniform(0.2, 1.0);
        total += gap;
    }
    Corners corners;
    double angle = random.Uniform(0.0, 2.0 * kPi);
    for (int k = 0; k < n; ++k) {
        const double radius = 50.0 * random.Uniform(minRadius, 1.0);
        corners.Add(radius * std::cos(angle), radius * std::sin(angle));
        angle += 2.0 * kPi * gaps[k] / total;
    }
    return corners;
}

// A rectangle with slots cut into its sides and tabs standing out of them. With roundEnds the far
// corners of every slot and tab are marked for a half circle across its width.
Corners SlotsAndTabs(Random& random, bool roundEnds) {
    const double width = random.Uniform(40.0, 100.0);
    const double height = random.Uniform(40.0, 100.0);
    // The four tables share the side index and walk the rectangle counter-clockwise; across holds
    // the dimension a slot on that side cuts into.
    const Point starts[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    const Point directions[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const double across[4] = {height, width, height, width};
    Corners corners;
    for (int side = 0; side < 4; ++side) {
        const double length = side % 2 == 0 ? width : height;
        const Point& start = starts[side];
        const Point& u = directions[side];
        // The inward normal: left of the counter-clockwise travel.
        const Point inward = {-u.y, u.x};
        corners.Add(start.x, start.y);
        const int features = random.Integer(0, 4);
        // Two cuts per feature: once sorted, each consecutive pair is one feature's interval, so
        // features on a side cannot overlap.
        std::vector<double> cuts(2 * features);
        for (double& cut : cuts)
            cut = random.Uniform(0.03, 0.97) * length;
        std::sort(cuts.begin(), cuts.end());
        for (int f = 0; f < features; ++f) {
            const double from = cuts[2 * f];
            const double to = cuts[2 * f + 1];
            // Drops features that are too narrow or too close to the previous pair, even if that
            // pair was itself dropped. On a side of 100, cuts at 10 and 10.5 are only 0.5 apart,
            // below the limit of 1.
            if (to - from < 0.01 * length || (f > 0 && from - cuts[2 * f - 1] < 0.01 * length))
                continue;
            const bool slot = random.Chance(0.5);
            double depth = random.Uniform(0.05, slot ? 0.45 : 0.5) * across[side];
            double endTangent = 0.0;
            if (roundEnds) {
                // Half the width at both far corners makes their arcs meet in the middle. The
                // depth is at least 1.2 times that, so the flanks keep some length for the free
                // corners at the mouth: width 10 gives tangent 5 and depth 6 or more.
                endTangent = (to - from) / 2;
                depth = std::max(depth, endTangent * random.Uniform(1.2, 3.0));
            }
            // Positive runs along the inward normal, so a slot cuts into the plate and a tab gets
            // a negative height.
            const double h = slot ? depth : -depth;
            auto at = [&](double along, double out) {
                return Point{start.x + u.x * along + inward.x * out, start.y + u.y * along + inward.y * out};
            };
            const Point p0 = at(from, 0);
            const Point p1 = at(from, h);
            const Point p2 = at(to, h);
            const Point p3 = at(to, 0);
            corners.Add(p0.x, p0.y);
            corners.Add(p1.x, p1.y, endTangent);
            corners.Add(p2.x, p2.y, endTangent);
            corners.Add(p3.x, p3.y);
        }
    }
    return corners;
}

// A base strip with teeth of random widths, gaps and heights, counter-clockwise.
Corners Comb(Random& random, int teeth) {
    const double base = random.Uniform(2.0, 12.0);
    std::vector<double> edges;
    // x starts as the gap before the first tooth and ends, after the last gap, as the full width
    // of the strip. Edges holds the left and right side of each tooth in turn.
    double x = random.Uniform(1.0, 6.0);
    for (int t = 0; t < teeth; ++t) {
        edges.push_back(x);
        x += random.Uniform(1.0, 6.0);
        edges.push_back(x);
        x += random.Uniform(1.0, 6.0);
    }
    Corners corners;
    corners.Add(0, 0);
    corners.Add(x, 0);
    corners.Add(x, base);
    // The top is walked from right to left to stay counter-clockwise, so teeth and their edges are
    // taken in reverse. Each tooth adds four corners to the strip's four.
    for (int t = teeth - 1; t >= 0; --t) {
        const double height = base + random.Uniform(3.0, 30.0);
        corners.Add(edges[2 * t + 1], base);
        corners.Add(edges[2 * t + 1], height);
        corners.Add(edges[2 * t], height);
        corners.Add(edges[2 * t], base);
    }
    corners.Add(0, base);
    return corners;
}

// Teeth with straight flanks on a root circle; the tips are narrow, the flanks radial or sloped.
Corners Gear(Random& random) {
    const int teeth = random.Integer(6, 40);
    const double radius = random.Uniform(20.0, 60.0);
    const double pitch = 2.0 * kPi * radius / teeth;
    const double depth = std::min(0.6 * radius, random.Uniform(0.5, 3.0) * pitch);
    const double tip = random.Uniform(0.05, 0.35);
    // With the flank at most 0.15 and the tip at most 0.35 of a pitch, a tooth takes at most 0.65,
    // so a root gap remains before the next one.
    const double flank = random.Uniform(0.0, std::min(0.15, (0.8 - tip) / 2));
    const double step = 2.0 * kPi / teeth;
    // Root, tip, tip, root as shares of one pitch: flank 0.1 and tip 0.2 give 0, 0.1, 0.3 and 0.4.
    // A flank of 0 makes the sides radial.
    const double fractions[4] = {0.0, flank, flank + tip, 2 * flank + tip};
    const double radii[4] = {radius, radius + depth, radius + depth, radius};
    Corners corners;
    for (int t = 0; t < teeth; ++t)
        for (int k = 0; k < 4; ++k) {
            const double angle = step * (t + fractions[k]);
            corners.Add(radii[k] * std::cos(angle), radii[k] * std::sin(angle));
        }
    return corners;
}

// An open path running left to right with random heights; some segments are arcs.
Vertices Zigzag(Random& random) {
    const int n = random.Integer(3, 30);
    Vertices path;
    double x = 0.0;
    for (int k = 0; k < n; ++k) {
        // A bulge belongs to the segment leaving its vertex, so the last vertex gets none.
        const double bulge = k + 1 < n && random.Chance(0.4) ? random.Uniform(-0.8, 0.8) : 0.0;
        path.push_back({x, random.Uniform(-20.0, 20.0), bulge});
        x += random.Uniform(1.0, 10.0);
    }
    return path;
}

// A star whose sides bulge in or out at random, meeting at corners; some sides end in a small arc
// bulging far (a notch or a bump a few hundredths of the size across, like the rounded nicks of
// drawn parts), which an offset wider than its radius shrinks through its centre.
Vertices Bulged(Random& random) {
    const Corners star = Star(random, 4, 30, 0.3);
    const std::vector<Point>& p = star.points;
    Vertices vertices;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        const double side = Distance(a, b);
        // The minimum side keeps side / 3 above 1.3, so the range for the small arc is never
        // reversed.
        if (random.Chance(0.4) && side > 4.0) {
            const double small = random.Uniform(0.3, std::min(3.0, side / 3));
            // Where the small arc starts, as a fraction of the side: side 12 and small 3 give
            // 0.75. The arc runs from there to b, which the next round adds as its own vertex.
            const double split = 1.0 - small / side;
            vertices.push_back({a.x, a.y, random.Chance(0.5) ? random.Uniform(-0.3, 0.3) : 0.0});
            vertices.push_back({a.x + split * (b.x - a.x), a.y + split * (b.y - a.y),
                                (random.Chance(0.5) ? 1.0 : -1.0) * random.Uniform(0.2, 1.5)});
            continue;
        }
        vertices.push_back({a.x, a.y, random.Chance(0.6) ? random.Uniform(-0.6, 0.6) : 0.0});
    }
    return vertices;
}

// Rotation, scale and shift: places the shape somewhere in a drawing. Bulges keep their sense.
void Place(Vertices& vertices, Random& random, bool rotate) {
    const double angle = rotate ? random.Uniform(0.0, 2.0 * kPi) : 0.0;
    // Drawn evenly in the logarithm, so shrinking to a third is about as likely as growing
    // threefold.
    const double scale = std::exp(random.Uniform(std::log(0.3), std::log(3.0)));
    const double dx = random.Uniform(-200.0, 200.0);
    const double dy = random.Uniform(-200.0, 200.0);
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    for (PolylineVertex& v : vertices) {
        // Both old coordinates are saved because v.x is overwritten before v.y is computed from
        // it.
        const double x = v.x;
        const double y = v.y;
        v.x = c * x - s * y + dx;
        v.y = s * x + c * y + dy;
    }
}

Outline Draw(Family family, Random& random) {
    switch (family) {
    case Family::Stars:
        return {Straight(Star(random, 5, 60, 0.1)), true};
    case Family::Rectilinear:
        return {Straight(SlotsAndTabs(random, false)), true};
    case Family::Combs:
        return {Straight(Comb(random, random.Integer(2, 20))), true};
    case Family::Gears:
        return {Straight(Gear(random)), true};
    case Family::FilletedGears: {
        const Corners gear = Gear(random);
        return {Fillet(gear, random, 0.2, 0.95), true};
    }
    case Family::RoundEndedSlots: {
        const Corners plate = SlotsAndTabs(random, true);
        return {Fillet(plate, random, 0.1, 0.9), true};
    }
    case Family::FilletedOutlines: {
        const Corners corners = random.Chance(0.5) ? Star(random, 5, 40, 0.2) : SlotsAndTabs(random, false);
        return {Fillet(corners, random, 0.1, 0.95), true};
    }
    case Family::BulgedOutlines:
        return {Bulged(random), true};
    case Family::OpenPaths: {
        if (random.Chance(0.6))
            return {Zigzag(random), false};
        // An outline left open: it runs almost all the way round.
        const Corners corners = Star(random, 5, 30, 0.2);
        Vertices path = random.Chance(0.5) ? Fillet(corners, random, 0.1, 0.95) : Straight(corners);
        // Fillet and Straight treat the corners as a closed loop; once open, nothing leaves the
        // last vertex, so a bulge left there would describe no segment.
        path.back().bulge = 0.0;
        return {path, false};
    }
    }
    return {};
}

} // namespace

const char* FamilyName(Family family) {
    switch (family) {
    case Family::Stars:
        return "stars";
    case Family::Rectilinear:
        return "rectilinear";
    case Family::Combs:
        return "combs";
    case Family::Gears:
        return "gears";
    case Family::FilletedGears:
        return "filleted_gears";
    case Family::RoundEndedSlots:
        return "round_ended_slots";
    case Family::FilletedOutlines:
        return "filleted_outlines";
    case Family::BulgedOutlines:
        return "bulged_outlines";
    case Family::OpenPaths:
        return "open_paths";
    }
    return "";
}

Kind KindOf(Family family) {
    switch (family) {
    case Family::Stars:
    case Family::Rectilinear:
    case Family::Combs:
    case Family::Gears:
        return Kind::Straight;
    case Family::FilletedGears:
    case Family::RoundEndedSlots:
    case Family::FilletedOutlines:
        return Kind::Rounded;
    case Family::BulgedOutlines:
        return Kind::Bulged;
    case Family::OpenPaths:
        return Kind::Open;
    }
    return Kind::Straight;
}

bool IsSimple(const Outline& outline) {
    const std::vector<Segment> segments = Segments(outline.vertices, outline.closed);
    // Two arcs can enclose an area, so a closed outline needs only two segments and an open path
    // one. This also turns away empty input before its size is used.
    if (segments.size() < (outline.closed ? 2u : 1u))
        return false;
    // Both tolerances scale with the shape, so the random scale from Place does not affect the
    // verdict.
    const double size = Size(segments);
    for (const Segment& s : segments)
        if (Length(s) < 1e-6 * size)
            return false;
    return CrossingsAmong({segments}, 1e-9 * size) == 0;
}

Vertices LargeComb(std::uint64_t seed, int vertices) {
    Random random(seed);
    // Inverts Comb's count of four vertices plus four per tooth: 1000 gives 249 teeth and exactly
    // 1000 vertices, 1002 also gives 1000. Requests below 8 still get one tooth.
    return Straight(Comb(random, std::max(1, (vertices - 4) / 4)));
}

Vertices LargeStar(std::uint64_t seed, int vertices) {
    Random random(seed);
    // Makes the circumference equal to the vertex count. The floor of 64 keeps the radius above
    // 10, so a variation of 5 cannot reach the centre.
    const double radius = std::max(vertices, 64) / (2.0 * kPi);
    std::vector<double> gaps(vertices);
    double total = 0.0;
    for (double& gap : gaps) {
        gap = random.Uniform(0.2, 1.0);
        total += gap;
    }
    Vertices star;
    double angle = 0.0;
    for (int k = 0; k < vertices; ++k) {
        const double r = radius + random.Uniform(-5.0, 5.0);
        star.push_back({r * std::cos(angle), r * std::sin(angle), 0.0});
        angle += 2.0 * kPi * gaps[k] / total;
    }
    return star;
}

Outline Generate(Family family, std::uint64_t seed) {
    // Adding the family gives each one its own stream for the same seed; the unsigned product
    // simply wraps. The engine is created outside the loop, because reseeding on each try would
    // repeat the rejected shape forever.
    Random random(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(family) + 1);
    for (;;) {
        Outline outline = Draw(family, random);
        // These two families keep their horizontal and vertical sides, so Place only scales and
        // shifts them.
        const bool axisAligned = family == Family::Rectilinear || family == Family::Combs;
        Place(outline.vertices, random, !axisAligned);
        if (IsSimple(outline))
            return outline;
    }
}

} // namespace offset_check
