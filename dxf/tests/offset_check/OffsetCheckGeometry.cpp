/*
 * Turns polyline vertices into straight and arc segments and answers distance and crossing
 * questions about them by direct formulas. MakeSegment works out centre, radius, signed sweep and
 * bounding box once. The queries then read those fields, so a segment must come from it, and
 * changing one by hand would leave its box wrong. Crossing tests first compare boxes and then go
 * to the routine for the pair of shapes. Searches over whole paths use the same boxes to skip most
 * of the work. The margin is a length in drawing units throughout, turned into a line parameter or
 * an angle where needed.
 */
#include "OffsetCheckGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace offset_check {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Positive when b points counter-clockwise from a, and zero when the two are parallel.
double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// The angle from the arc's start to the direction (x, y) seen from the centre, measured in the sense
// of travel, in [0, 2 pi).
double AngleFromStart(const Segment& s, double x, double y) {
    const double angle = std::atan2(y - s.cy, x - s.cx);
    // A clockwise arc has a negative sweep, so the difference is reversed to grow along the
    // travel.
    double delta = s.sweep > 0 ? angle - s.startAngle : s.startAngle - angle;
    // fmod keeps the sign of its first argument, hence the added turn below: an arc starting at
    // 350 degrees and a point at 10 give -340, which becomes 20.
    delta = std::fmod(delta, kTwoPi);
    if (delta < 0)
        delta += kTwoPi;
    return delta;
}

// The slack is a length along the arc, so it is divided by the radius, which must not be zero. The
// second test accepts a point just before the start, whose angle has wrapped to nearly a full
// turn.
bool OnArc(const Segment& s, double x, double y, double slack) {
    const double delta = AngleFromStart(s, x, y);
    const double angleSlack = slack / s.radius;
    return delta <= std::fabs(s.sweep) + angleSlack || delta >= kTwoPi - angleSlack;
}

bool NearEnd(const Segment& s, double x, double y, double margin) {
    return std::hypot(x - s.ax, y - s.ay) <= margin || std::hypot(x - s.bx, y - s.by) <= margin;
}

// Counts a meeting point unless it is the joint of two neighbours.
int Meeting(const Segment& a, const Segment& b, double x, double y, double margin) {
    // Being near an end of one segment is not enough: an end that touches the middle of the other
    // still counts.
    return NearEnd(a, x, y, margin) && NearEnd(b, x, y, margin) ? 0 : 1;
}

int LineLine(const Segment& a, const Segment& b, double margin) {
    const double rx = a.bx - a.ax;
    const double ry = a.by - a.ay;
    const double sx = b.bx - b.ax;
    const double sy = b.by - b.ay;
    const double lengthA = std::hypot(rx, ry);
    const double lengthB = std::hypot(sx, sy);
    if (lengthA == 0.0 || lengthB == 0.0)
        return 0;
    // Solves a + t r = b + u s with cross products. For (0,0)-(2,0) and (1,-1)-(1,1) the
    // denominator is 4 and both t and u are 2 / 4 = 0.5, the middle of each segment.
    const double denominator = Cross(rx, ry, sx, sy);
    const double qx = b.ax - a.ax;
    const double qy = b.ay - a.ay;
    // Dividing by both lengths would give the sine of the angle between them, so this limit does
    // not depend on the scale.
    if (std::fabs(denominator) <= 1e-12 * lengthA * lengthB) {
        // Parallel: only collinear lines that overlap by more than the margin meet.
        if (std::fabs(Cross(qx, qy, rx, ry)) / lengthA > margin)
            return 0;
        // The ends of b as fractions along a. With a of length 10 and b running from 8 to 15 they
        // are 0.8 and 1.5, so the overlap is 0.2, or 2 units. Neighbours that continue straight on
        // overlap by 0, while one that folds back is counted.
        const double t0 = (qx * rx + qy * ry) / (lengthA * lengthA);
        const double t1 = ((b.bx - a.ax) * rx + (b.by - a.ay) * ry) / (lengthA * lengthA);
        const double overlap = std::min(1.0, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1));
        return overlap * lengthA > margin ? 1 : 0;
    }
    const double t = Cross(qx, qy, sx, sy) / denominator;
    const double u = Cross(qx, qy, rx, ry) / denominator;
    const double slackA = margin / lengthA;
    const double slackB = margin / lengthB;
    if (t < -slackA || t > 1 + slackA || u < -slackB || u > 1 + slackB)
        return 0;
    return Meeting(a, b, a.ax + t * rx, a.ay + t * ry, margin);
}

int LineArc(const Segment& line, const Segment& arc, double margin) {
    const double rx = line.bx - line.ax;
    const double ry = line.by - line.ay;
    const double length = std::hypot(rx, ry);
    if (length == 0.0)
        return 0;
    const double fx = line.ax - arc.cx;
    const double fy = line.ay - arc.cy;
    // Putting the line's point at t into the circle's equation gives a t^2 + b t + c = 0, where t
    // runs from 0 to 1 over the segment.
    const double a = rx * rx + ry * ry;
    const double b = 2.0 * (fx * rx + fy * ry);
    const double c = fx * fx + fy * fy - arc.radius * arc.radius;
    const double discriminant = b * b - 4.0 * a * c;
    // A line that misses or just touches the circle does not count as crossing it.
    if (discriminant <= 0.0)
        return 0;
    const double root = std::sqrt(discriminant);
    int count = 0;
    for (double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
        if (t < -margin / length || t > 1 + margin / length)
            continue;
        const double x = line.ax + t * rx;
        const double y = line.ay + t * ry;
        if (OnArc(arc, x, y, margin))
            count += Meeting(line, arc, x, y, margin);
    }
    return count;
}

int ArcArc(const Segment& a, const Segment& b, double margin) {
    const double dx = b.cx - a.cx;
    const double dy = b.cy - a.cy;
    const double d = std::hypot(dx, dy);
    // Nearly equal circles are handled apart, because the crossing formula below divides by the
    // distance between the centres.
    if (d <= margin && std::fabs(a.radius - b.radius) <= margin) {
        // The same circle: the arcs meet where their sweeps overlap by more than the margin.
        const double startB = AngleFromStart(a, b.ax, b.ay);
        const double endB = AngleFromStart(a, b.bx, b.by);
        const double sweepA = std::fabs(a.sweep);
        const double sweepB = std::fabs(b.sweep);
        const bool sameSense = (a.sweep > 0) == (b.sweep > 0);
        // If b runs against a, its end comes first when measured in a's sense.
        const double low = sameSense ? startB : endB;
        // The range of b in a's angle, from low for sweepB; it may wrap past a full turn.
        double overlap = 0.0;
        // The second pass moves b back one turn. With a sweeping 90 degrees and b covering 350 to
        // 380, the first pass finds nothing and the second finds 0 to 20.
        for (double shift : {0.0, -kTwoPi}) {
            const double from = std::max(0.0, low + shift);
            const double to = std::min(sweepA, low + shift + sweepB);
            overlap = std::max(overlap, to - from);
        }
        return overlap * a.radius > margin ? 1 : 0;
    }
    // Circles too far apart, or one inside the other, have no common point.
    if (d == 0.0 || d > a.radius + b.radius || d < std::fabs(a.radius - b.radius))
        return 0;
    // The distance from a's centre to the chord shared by the circles, measured toward b's centre;
    // h is half that chord. Two radii of 5 with centres 6 apart give along = 3 and h = 4.
    const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
    const double h2 = a.radius * a.radius - along * along;
    if (h2 <= 0.0)
        return 0;
    const double h = std::sqrt(h2);
    const double ex = dx / d;
    const double ey = dy / d;
    int count = 0;
    for (double side : {-1.0, 1.0}) {
        const double x = a.cx + along * ex - side * h * ey;
        const double y = a.cy + along * ey + side * h * ex;
        if (OnArc(a, x, y, margin) && OnArc(b, x, y, margin))
            count += Meeting(a, b, x, y, margin);
    }
    return count;
}

} // namespace

// The bulge is the tangent of a quarter of the sweep, positive for counter-clockwise travel. A
// bulge of 1 from (0,0) to (2,0) gives centre (1,0), radius 1 and sweep pi, a half circle passing
// below the chord through (1,-1).
Segment MakeSegment(const PolylineVertex& a, const PolylineVertex& b) {
    Segment s;
    s.ax = a.x;
    s.ay = a.y;
    s.bx = b.x;
    s.by = b.y;
    s.minX = std::min(a.x, b.x);
    s.maxX = std::max(a.x, b.x);
    s.minY = std::min(a.y, b.y);
    s.maxY = std::max(a.y, b.y);
    const double chordX = b.x - a.x;
    const double chordY = b.y - a.y;
    const double chord = std::hypot(chordX, chordY);
    // A straight or zero-length segment leaves before the arc fields are set, since the formulas
    // below divide by the bulge and need a chord direction.
    if (a.bulge == 0.0 || chord == 0.0)
        return s;
    // The centre lies left of the chord at c (1 - bulge^2) / (4 bulge) from its middle.
    const double offset = (1.0 - a.bulge * a.bulge) / (4.0 * a.bulge);
    // The factor has no chord length in it because chordX and chordY already carry it. Beyond a
    // bulge of 1 it turns negative and the centre changes sides.
    s.cx = (a.x + b.x) / 2 - chordY * offset;
    s.cy = (a.y + b.y) / 2 + chordX * offset;
    s.radius = chord * (1.0 + a.bulge * a.bulge) / (4.0 * std::fabs(a.bulge));
    s.startAngle = std::atan2(a.y - s.cy, a.x - s.cx);
    s.sweep = 4.0 * std::atan(a.bulge);
    // An arc can reach past its ends only at the four axis directions, so those lying on the sweep
    // widen the box.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const double angle = quadrant * std::numbers::pi / 2;
        const double x = s.cx + s.radius * std::cos(angle);
        const double y = s.cy + s.radius * std::sin(angle);
        if (OnArc(s, x, y, 0.0)) {
            s.minX = std::min(s.minX, x);
            s.maxX = std::max(s.maxX, x);
            s.minY = std::min(s.minY, y);
            s.maxY = std::max(s.maxY, y);
        }
    }
    return s;
}

// Each segment takes the bulge of its first vertex, so the last vertex's bulge matters only when
// closed. Fewer than two vertices give no segments.
std::vector<Segment> Segments(const Vertices& vertices, bool closed) {
    std::vector<Segment> segments;
    const std::size_t n = vertices.size();
    if (n < 2)
        return segments;
    for (std::size_t i = 0; i + 1 < n; ++i)
        segments.push_back(MakeSegment(vertices[i], vertices[i + 1]));
    if (closed)
        segments.push_back(MakeSegment(vertices[n - 1], vertices[0]));
    return segments;
}

double Length(const Segment& s) {
    return s.IsArc() ? s.radius * std::fabs(s.sweep) : std::hypot(s.bx - s.ax, s.by - s.ay);
}

// The parameter is not clamped: 0 is the start, 1 the end, and values outside continue along the
// line or circle.
void PointAt(const Segment& s, double t, double& x, double& y) {
    if (!s.IsArc()) {
        x = s.ax + t * (s.bx - s.ax);
        y = s.ay + t * (s.by - s.ay);
        return;
    }
    const double angle = s.startAngle + t * s.sweep;
    x = s.cx + s.radius * std::cos(angle);
    y = s.cy + s.radius * std::sin(angle);
}

double Distance(double x, double y, const Segment& s) {
    if (s.IsArc()) {
        if (OnArc(s, x, y, 0.0))
            return std::fabs(std::hypot(x - s.cx, y - s.cy) - s.radius);
        // Outside the sweep the nearest point of the arc is one of its ends.
        return std::min(std::hypot(x - s.ax, y - s.ay), std::hypot(x - s.bx, y - s.by));
    }
    const double rx = s.bx - s.ax;
    const double ry = s.by - s.ay;
    const double squared = rx * rx + ry * ry;
    // A zero-length segment is measured as a point, which avoids dividing by zero.
    double t = squared > 0 ? ((x - s.ax) * rx + (y - s.ay) * ry) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.ax + t * rx), y - (s.ay + t * ry));
}

double Distance(double x, double y, const std::vector<Segment>& path) {
    // An empty path returns this value. Its square overflows to infinity, so the first segment is
    // never skipped.
    double best = 1e300;
    for (const Segment& s : path) {
        // The box gives a lower bound: skip segments that cannot be nearer.
        const double boxX = std::max({s.minX - x, 0.0, x - s.maxX});
        const double boxY = std::max({s.minY - y, 0.0, y - s.maxY});
        if (boxX * boxX + boxY * boxY >= best * best)
            continue;
        best = std::min(best, Distance(x, y, s));
    }
    return best;
}

// Unlike Distance, this measures to the endless line or the full circle, ignoring where the
// segment ends.
double DistanceToCarrier(double x, double y, const Segment& s) {
    if (s.IsArc())
        return std::fabs(std::hypot(x - s.cx, y - s.cy) - s.radius);
    const double rx = s.bx - s.ax;
    const double ry = s.by - s.ay;
    const double length = std::hypot(rx, ry);
    if (length == 0.0)
        return std::hypot(x - s.ax, y - s.ay);
    return std::fabs(Cross(x - s.ax, y - s.ay, rx, ry)) / length;
}

// Gives 0, 1 or 2 meeting points. The boxes are compared with the margin added, so that near
// touches still reach the exact tests.
int Crossings(const Segment& a, const Segment& b, double margin) {
    if (a.maxX + margin < b.minX || b.maxX + margin < a.minX || a.maxY + margin < b.minY ||
        b.maxY + margin < a.minY)
        return 0;
    if (!a.IsArc() && !b.IsArc())
        return LineLine(a, b, margin);
    if (!a.IsArc())
        return LineArc(a, b, margin);
    if (!b.IsArc())
        return LineArc(b, a, margin);
    return ArcArc(a, b, margin);
}

// Compares segments within a path as well as between paths. The limit is checked only before each
// outer segment, so the result can exceed it.
int CrossingsAmong(const std::vector<std::vector<Segment>>& paths, double margin, int limit) {
    std::vector<const Segment*> all;
    for (const std::vector<Segment>& path : paths)
        for (const Segment& s : path)
            all.push_back(&s);
    std::sort(all.begin(), all.end(), [](const Segment* a, const Segment* b) { return a->minX < b->minX; });
    int count = 0;
    // With the segments sorted by minX, the inner loop can stop at the first one starting beyond
    // this one's right side.
    for (std::size_t i = 0; i < all.size() && count < limit; ++i)
        for (std::size_t j = i + 1; j < all.size() && all[j]->minX <= all[i]->maxX + margin; ++j)
            count += Crossings(*all[i], *all[j], margin);
    return count;
}

int CrossingsBetween(const std::vector<Segment>& one, const std::vector<Segment>& two, double margin,
                     int limit) {
    // A sweep along x: each segment is compared with the other set's segments whose x range it
    // reaches, kept in an active list from which those left behind are dropped.
    struct Item {
        const Segment* segment;
        bool first;
    };
    std::vector<Item> items;
    items.reserve(one.size() + two.size());
    for (const Segment& s : one)
        items.push_back({&s, true});
    for (const Segment& s : two)
        items.push_back({&s, false});
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.segment->minX < b.segment->minX; });
    std::vector<const Segment*> active[2];
    int count = 0;
    for (const Item& item : items) {
        const Segment& s = *item.segment;
        std::vector<const Segment*>& others = active[item.first ? 1 : 0];
        // Dropping these for good is sound because later items start no further left. Without the
        // sort, segments still needed would be lost.
        others.erase(std::remove_if(others.begin(), others.end(),
                                    [&](const Segment* t) { return t->maxX < s.minX - margin; }),
                     others.end());
        for (const Segment* t : others) {
            if (t->minY > s.maxY + margin || s.minY > t->maxY + margin)
                continue;
            count += Crossings(s, *t, margin);
            if (count >= limit)
                return count;
        }
        // Slot 0 holds segments of the first set and slot 1 those of the second, so each is stored
        // opposite to the list it was compared with.
        active[item.first ? 0 : 1].push_back(&s);
    }
    return count;
}

// The longer side of the box around the whole path. An empty path gives a large negative number,
// so callers need at least one segment.
double Size(const std::vector<Segment>& path) {
    double minX = 1e300;
    double minY = 1e300;
    double maxX = -1e300;
    double maxY = -1e300;
    for (const Segment& s : path) {
        minX = std::min(minX, s.minX);
        minY = std::min(minY, s.minY);
        maxX = std::max(maxX, s.maxX);
        maxY = std::max(maxY, s.maxY);
    }
    return std::max(maxX - minX, maxY - minY);
}

} // namespace offset_check
