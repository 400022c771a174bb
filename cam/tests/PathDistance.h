// The distance from a point to a path of lines and arcs, worked out here apart from the library's
// own geometry, for checks of where tool paths lie.
#pragma once

#include <kw/Cam.h>

#include <algorithm>
#include <cmath>

// Distance from a point to a path of lines and arcs.
inline double DistanceToPath(const kw::cam::Path& path, double px, double py) {
    double best = 1e300;
    const auto& v = path.vertices;
    const std::size_t segments = path.closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
        best = std::min({best, std::hypot(px - a.x, py - a.y), std::hypot(px - b.x, py - b.y)});
        if (a.bulge == 0.0) {
            const double t = ((px - a.x) * dx + (py - a.y) * dy) / (chord * chord);
            if (t > 0 && t < 1)
                best = std::min(best, std::hypot(px - a.x - t * dx, py - a.y - t * dy));
            continue;
        }
        const double k = (1 / a.bulge - a.bulge) / 4, cx = (a.x + b.x) / 2 - k * dy,
                     cy = (a.y + b.y) / 2 + k * dx;
        const double r = chord * (1 + a.bulge * a.bulge) / (4 * std::fabs(a.bulge));
        // The point's direction from the centre meets the arc when it lies on the bulge's side of the chord.
        const double d = std::hypot(px - cx, py - cy);
        if (d == 0.0)
            continue;
        const double qx = cx + (px - cx) * r / d, qy = cy + (py - cy) * r / d;
        const double cross = dx * (qy - a.y) - dy * (qx - a.x);
        if (a.bulge > 0 ? cross < 0 : cross > 0)
            best = std::min(best, std::fabs(d - r));
    }
    return best;
}
