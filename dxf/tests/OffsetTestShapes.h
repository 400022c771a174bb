// Shapes and geometric fingerprints shared by the offset tests: area with bulges, perimeter, extents,
// and a few outlines built in code.
#pragma once

#include "kw/OffsetPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace offset_test {

using kw::offset::OffsetPolyline;
using kw::offset::PolylineVertex;
using Vertices = std::vector<PolylineVertex>;

// Measures polylines and builds closed outlines to measure. A vertex carries the bulge of the
// segment that leaves it, so the measures pair vertex i with the next one, wrapping round to the
// first when the path is closed. The bulge becomes a signed sweep of 4 * atan(bulge),
// counter-clockwise positive: bulge 1 is a half circle, pi. Chord and sweep then give the radius
// as chord / (2 * sin(|sweep| / 2)). Closed outlines do not repeat their first vertex.
inline double SweepOfBulge(double bulge) {
    return 4.0 * std::atan(bulge);
}

// Signed area enclosed by a closed polyline, counter-clockwise positive, arcs included.
inline double SignedArea(const Vertices& vertices) {
    double area = 0.0;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PolylineVertex& a = vertices[i];
        const PolylineVertex& b = vertices[(i + 1) % n];
        area += 0.5 * (a.x * b.y - b.x * a.y);
        // A straight segment has no radius: with a sweep of 0 the formula would divide by sin(0).
        if (a.bulge != 0.0) {
            const double sweep = SweepOfBulge(a.bulge);
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
            // Adds the piece between chord and arc with the sign of the sweep. For (0,0) and
            // (2,0), both of bulge 1, the chord terms are 0 and each arc has radius 1 and gives pi
            // / 2: together a circle of area pi.
            area += 0.5 * radius * radius * (sweep - std::sin(sweep));
        }
    }
    return area;
}

inline double Length(const Vertices& vertices, bool closed) {
    double length = 0.0;
    const std::size_t n = vertices.size();
    // An open path stops at its last vertex, whose bulge is then not read. It must have at least
    // one vertex, since n is unsigned.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PolylineVertex& a = vertices[i];
        const PolylineVertex& b = vertices[(i + 1) % n];
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (a.bulge == 0.0) {
            length += chord;
            continue;
        }
        const double sweep = std::fabs(SweepOfBulge(a.bulge));
        // Radius times the unsigned sweep, so arcs of either sense add length.
        length += chord / (2.0 * std::sin(sweep / 2.0)) * sweep;
    }
    return length;
}

// Straight-segment points of a polyline, arcs flattened into short chords.
inline std::vector<std::pair<double, double>> Flatten(const Vertices& vertices, bool closed,
                                                      double maxAngle = 0.02) {
    std::vector<std::pair<double, double>> points;
    const std::size_t n = vertices.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PolylineVertex& a = vertices[i];
        const PolylineVertex& b = vertices[(i + 1) % n];
        points.push_back({a.x, a.y});
        if (a.bulge == 0.0)
            continue;
        const double sweep = SweepOfBulge(a.bulge);
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        const double chordAngle = std::atan2(b.y - a.y, b.x - a.x);
        // The centre lies left of the chord for a positive sweep, right for a negative one; past a
        // half circle the angle difference turns negative and the centre changes sides. From (0,0)
        // to (2,0) with bulge 1 the direction is 0 and the centre (1,0).
        const double toCenter =
            chordAngle + (sweep > 0 ? 1.0 : -1.0) * (std::numbers::pi / 2.0 - std::fabs(sweep) / 2.0);
        const double cx = a.x + radius * std::cos(toCenter);
        const double cy = a.y + radius * std::sin(toCenter);
        const double start = std::atan2(a.y - cy, a.x - cx);
        // At least two steps, so even a shallow arc gets a point off its chord. A half circle at
        // 0.02 takes 158 steps.
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / maxAngle)));
        // Only inner points: the start is already in the list and the end is the next segment's
        // start.
        for (int k = 1; k < steps; ++k) {
            const double angle = start + sweep * k / steps;
            points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
        }
    }
    if (!closed)
        points.push_back({vertices.back().x, vertices.back().y});
    return points;
}

// Walks the vertices backwards. Bulges b0, b1, b2 come out as -b1 at the old last vertex, -b0 at
// the middle one and -b2 at the old first, so the closing segment keeps its arc too.
inline Vertices Reversed(const Vertices& vertices) {
    Vertices reversed;
    const std::size_t n = vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
        const PolylineVertex& v = vertices[n - 1 - k];
        // The bulge of the segment ending at v now starts at v, with the other sense.
        const double bulge = -vertices[(n - 2 - k + n) % n].bulge;
        reversed.push_back({v.x, v.y, bulge});
    }
    return reversed;
}

inline Vertices FromPoints(const std::vector<std::pair<double, double>>& points) {
    Vertices vertices;
    for (const auto& [x, y] : points)
        vertices.push_back({x, y, 0.0});
    return vertices;
}

// A gear-like outline: teeth with straight flanks around a circle; tipBulge rounds the tooth tips.
inline Vertices Gear(int teeth, double pitch, double depth, double tipBulge = 0.0) {
    // The pitch is measured along the root circle: 20 teeth of pitch pi give radius 10.
    const double radius = teeth * pitch / (2.0 * std::numbers::pi);
    Vertices vertices;
    for (int t = 0; t < teeth; ++t) {
        const double base = 2.0 * std::numbers::pi * t / teeth;
        const double step = 2.0 * std::numbers::pi / teeth;
        // Root, tip, tip, root; the remaining 0.3 of the step is the straight gap to the next
        // tooth. The bulge sits on the second vertex because the tip segment starts there.
        const double angles[4] = {base, base + 0.2 * step, base + 0.5 * step, base + 0.7 * step};
        const double radii[4] = {radius, radius + depth, radius + depth, radius};
        for (int k = 0; k < 4; ++k)
            vertices.push_back(
                {radii[k] * std::cos(angles[k]), radii[k] * std::sin(angles[k]), k == 1 ? tipBulge : 0.0});
    }
    return vertices;
}

// A comb: a base strip with teeth on top, listed counter-clockwise.
inline Vertices Comb(int teeth, double width, double gap, double height, double base) {
    // A gap stands at both ends too: two teeth of width 3 and gap 1 give length 9, with teeth from
    // 1 to 4 and from 5 to 8.
    const double length = teeth * (width + gap) + gap;
    Vertices vertices = {{0, 0, 0}, {length, 0, 0}, {length, base, 0}};
    // Last tooth first, because the top edge runs from right to left.
    for (int t = teeth - 1; t >= 0; --t) {
        const double x0 = gap + t * (width + gap);
        vertices.push_back({x0 + width, base, 0});
        vertices.push_back({x0 + width, base + height, 0});
        vertices.push_back({x0, base + height, 0});
        vertices.push_back({x0, base, 0});
    }
    vertices.push_back({0, base, 0});
    return vertices;
}

// Squares of side 10 in a row, 10 apart, joined by bridges 1 wide with chamfered ends; listed
// counter-clockwise. Inward by 1 every bridge closes and the squares come apart.
inline Vertices ChainOfSquares(int squares) {
    Vertices vertices = {{0, 0, 0}};
    for (int i = 0; i < squares; ++i) {
        const double x0 = 20.0 * i;
        vertices.push_back({x0 + 10, 0, 0});
        if (i + 1 < squares) {
            for (const auto& [x, y] :
                 {std::pair{10.0, 4.0}, {11.0, 4.5}, {19.0, 4.5}, {20.0, 4.0}, {20.0, 0.0}})
                vertices.push_back({x0 + x, y, 0});
        }
    }
    vertices.push_back({20.0 * (squares - 1) + 10, 10, 0});
    // The way back along the top mirrors the lower side: the bridge edges at 4.5 and 5.5 leave it
    // 1 wide, and the chamfers open it to 2 at each square.
    for (int i = squares - 1; i >= 0; --i) {
        const double x0 = 20.0 * i;
        vertices.push_back({x0, 10, 0});
        if (i > 0) {
            for (const auto& [x, y] :
                 {std::pair{0.0, 6.0}, {-1.0, 5.5}, {-9.0, 5.5}, {-10.0, 6.0}, {-10.0, 10.0}})
                vertices.push_back({x0 + x, y, 0});
        }
    }
    return vertices;
}

} // namespace offset_test
