// The offset of a spline is the spline of its offset control polygon. The polygon is cleaned first
// (points closer than a grid merged, loops between crossing edges cut out, double spikes flattened),
// then every edge is moved by the distance and consecutive edges are joined at the crossing of their
// lines, stepping back over edges that the join swallows.
#include "kw/OffsetEntities.h"
#include "kw/PlaneGeometry.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kw::offset {

namespace {

// Crossing points and parameters of the loop search are truncated to this many steps per unit.
constexpr double kCrossingSteps = 1000.0;
// Scales the power of ten that GetSplineGrid finds, so the grid stays at least ten times finer
// than a distance of 1 or more.
constexpr double kGridFactor = 0.1;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

bool Same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

double Distance(Point a, Point b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

struct Edge {
    Point from;
    Point to;
};

// A positive d moves the edge to the right of its direction: from (0,0) to (10,0) with d = 2 it
// becomes (0,-2) to (10,-2). An edge without length has no direction and stays where it is, which
// also avoids dividing by zero.
Edge OffsetEdge(Point a, Point b, double d) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ox = length > 0.0 ? d * dy / length : 0.0;
    const double oy = length > 0.0 ? -d * dx / length : 0.0;
    return {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}};
}

// t1 and t2 place the point on the first and the second edge, 0 at its start and 1 at its end;
// values outside that range lie on the edge's extension.
struct Crossing {
    Point point;
    double t1 = 0.0;
    double t2 = 0.0;
};

Crossing Cross(const Edge& one, const Edge& two) {
    Crossing c;
    double s = 0.0;
    GetCrossPosition(c.point.x, c.point.y, s, c.t1, c.t2, one.from.x, one.from.y, one.to.x, one.to.y,
                     two.from.x, two.from.y, two.to.x, two.to.y);
    return c;
}

// The extent must not be zero; GetCrossPosition picks the axis along which the line really runs.
double Parameter(double value, double start, double extent) {
    return (value - start) / extent;
}

// The offset polygon being built: out holds the offset points, corner the index of the last point
// that received its final place.
class PolygonOffset {
public:
    // The control points are copied because Run overwrites x and y in place while it still needs
    // the unmoved points. Both vectors must have the same length and outlive this object.
    PolygonOffset(std::vector<double>& x, std::vector<double>& y, double d, double grid)
        : x_(x), y_(y), d_(d), grid_(grid), source_(x.size()) {
        for (std::size_t i = 0; i < x.size(); ++i)
            source_[i] = {x[i], y[i]};
    }

    void Run(bool closed) {
        const std::size_t n = source_.size();
        if (n < 2)
            return;
        // A second point closer than the grid but not identical is passed over, so the first edge
        // gets a usable direction. If no distinct point is left, the polygon stays unchanged.
        std::size_t first = Same(source_[1], source_[0]) || Distance(source_[1], source_[0]) >= grid_ ? 1 : 2;
        while (first < n && Same(source_[first], source_[0]))
            ++first;
        if (first >= n)
            return;
        Edge current = OffsetEdge(source_[0], source_[first], d_);
        Set(0, first - 1, current.from);
        corner_ = first - 1;
        std::size_t previous = first;
        // There is no step in the loop header because a successful StepBack must try the same
        // point again with an earlier edge.
        for (std::size_t i = first + 1; i < n;) {
            // The distance is taken from the last point used, so a chain of tiny steps counts once
            // it has moved a grid away. Points passed over get their place from the next Set,
            // which keeps the number of points unchanged.
            if (Same(source_[i], source_[previous]) || Distance(source_[i], source_[previous]) < grid_) {
                ++i;
                continue;
            }
            const Edge next = OffsetEdge(source_[previous], source_[i], d_);
            const Crossing c = Cross(current, next);
            // The join lies past the end of the next edge, so that edge vanishes and the current
            // one waits for the one after it. With d = 2, (0,0), (10,0), (10,-1) gives edges on y
            // = -2 and from (8,0) to (8,-1); they cross at (8,-2), where t2 is 2.
            if (c.t2 > 1.0) {
                previous = i;
                ++i;
                continue;
            }
            // The join lies before the start of the current edge, so that edge is swallowed. When
            // no earlier edge exists, the crossing is used all the same.
            if (c.t1 < 0.0 && StepBack(current))
                continue;
            Set(corner_ + 1, i - 1, c.point);
            corner_ = i - 1;
            // The edge now starts at the join, not at its own offset start, so a later negative t1
            // means that the new join lies behind this one.
            current = {c.point, next.to};
            previous = i;
            ++i;
        }
        Set(corner_ + 1, n - 1, current.to);
        if (closed)
            CloseJoint();
    }

private:
    Point Out(std::size_t i) const { return {x_[i], y_[i]}; }

    void Set(std::size_t from, std::size_t to, Point p) {
        for (std::size_t i = from; i <= to && i < x_.size(); ++i) {
            x_[i] = p.x;
            y_[i] = p.y;
        }
    }

    // Replaces the current edge by the finished edge that ends at the last corner. The walk ends at
    // the first control point: there is no edge before it to go back to.
    bool StepBack(Edge& current) {
        // Each success lowers corner_, so the retries in Run come to an end. The old corner is
        // then overwritten by the next Set, which starts at corner_ + 1.
        if (corner_ == 0)
            return false;
        const Point end = Out(corner_);
        std::size_t start = corner_;
        // Several points may share one corner; the edge before it starts ahead of that whole run.
        while (start > 0 && Same(Out(start - 1), end))
            --start;
        if (start == 0)
            return false;
        --start;
        current = {Out(start), end};
        corner_ = start;
        return true;
    }

    // Joins the last offset edge to the first one for a closed polygon.
    void CloseJoint() {
        // Runs of equal points at both ends are treated as one corner each. For the square (0,0),
        // (10,0), (10,10), (0,10), (0,0) with d = 2, the lines x = -2 and y = -2 meet at (-2,-2),
        // which becomes both the first and the last point.
        const std::size_t n = x_.size();
        std::size_t leadEnd = 0;
        while (leadEnd + 1 < n && Same(Out(leadEnd + 1), Out(0)))
            ++leadEnd;
        std::size_t trailStart = n - 1;
        while (trailStart > 0 && Same(Out(trailStart - 1), Out(n - 1)))
            --trailStart;
        // At least one point must remain between the two runs; otherwise the loop ends without a
        // join and the ends stay as Run left them.
        while (leadEnd + 1 < trailStart) {
            std::size_t next = leadEnd + 1;
            std::size_t before = trailStart - 1;
            const Edge last = {Out(before), Out(trailStart)};
            const Edge firstEdge = {Out(leadEnd), Out(next)};
            const Crossing c = Cross(last, firstEdge);
            if (c.t2 <= 1.0 && c.t1 >= 0.0) {
                Set(0, leadEnd, c.point);
                Set(trailStart, n - 1, c.point);
                return;
            }
            // The first edge is swallowed when the join lies past its end, otherwise the last edge
            // is. The swallowed corner joins its run, so a later join moves it as well.
            if (c.t2 > 1.0) {
                while (next + 1 < trailStart && Same(Out(next + 1), Out(next)))
                    ++next;
                leadEnd = next;
            } else {
                while (before > leadEnd + 1 && Same(Out(before - 1), Out(before)))
                    --before;
                trailStart = before;
            }
        }
    }

    std::vector<double>& x_;
    std::vector<double>& y_;
    double d_;
    double grid_;
    std::vector<Point> source_;
    std::size_t corner_ = 0;
};

} // namespace

int GetCrossPosition(double& x, double& y, double& s, double& t1, double& t2, double x1, double y1, double x2,
                     double y2, double x3, double y3, double x4, double y4) {
    const double d1x = x2 - x1;
    const double d1y = y2 - y1;
    const double d2x = x4 - x3;
    const double d2y = y4 - y3;
    const double forward = d1x * d2y - d1y * d2x;
    const double backward = d2x * d1y - d2y * d1x;
    // Parallel lines, and lines without length, report the start of the second line as the end of
    // the first. Collinear edges therefore join where they meet, and the return value is 0 here
    // too.
    if (forward == 0.0 && backward == 0.0) {
        x = x3;
        y = y3;
        s = 0.0;
        t1 = 1.0;
        t2 = 0.0;
        return 0;
    }
    // Solve along the first line with the first form unless only the second is large enough.
    const bool useForward = forward != 0.0 && (std::fabs(forward) >= 1.0 || std::fabs(backward) < 1.0);
    if (useForward) {
        // For (0,0)-(10,0) and (4,-2)-(4,2), forward is 40 and s is 16 / 40 = 0.4, which gives the
        // point (4,0) with t1 = 0.4 and t2 = 0.5.
        s = ((x3 - x1) * d2y - (y3 - y1) * d2x) / forward;
        x = x1 + s * d1x;
        y = y1 + s * d1y;
    } else {
        s = ((x1 - x3) * d1y - (y1 - y3) * d1x) / backward;
        x = x3 + s * d2x;
        y = y3 + s * d2y;
    }
    t1 = d1x != 0.0 ? Parameter(x, x1, d1x) : Parameter(y, y1, d1y);
    t2 = d2x != 0.0 ? Parameter(x, x3, d2x) : Parameter(y, y3, d2y);
    return 0;
}

// The corners may come in any order, as the signs cancel: x = 4 between 10 and 0 gives 0.6. A side
// without extent sets no limit on its axis, so a truncated crossing still passes on a vertical or
// horizontal edge.
int PointInRect(double x, double y, double x1, double y1, double x2, double y2) {
    const double u = x2 != x1 ? (x - x1) / (x2 - x1) : 0.0;
    const double v = y2 != y1 ? (y - y1) / (y2 - y1) : 0.0;
    return u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0 ? 1 : 0;
}

// Each point is compared with its predecessor after that one was moved: with grid 1, x values 0,
// 0.6, 1.2 become 0, 0, 1.2. Merged points stay as duplicates, so count holds, and the later steps
// skip them.
int Modify_Neighbor(unsigned int count, double* x, double* y, double* z, double grid) {
    (void)z;
    for (unsigned int i = 1; i < count; ++i) {
        if (Distance({x[i], y[i]}, {x[i - 1], y[i - 1]}) < grid) {
            x[i] = x[i - 1];
            y[i] = y[i - 1];
        }
    }
    return 0;
}

int Modify_Cross(unsigned int count, double* x, double* y, double* z) {
    (void)z;
    if (count <= 2)
        return 0;
    auto nextDistinct = [&](unsigned int from) {
        unsigned int k = from + 1;
        while (k < count && x[k] == x[from] && y[k] == y[from])
            ++k;
        return k;
    };
    for (unsigned int a = 0; a + 1 < count;) {
        const unsigned int b = nextDistinct(a);
        if (b >= count)
            break;
        bool cut = false;
        for (unsigned int c = b + 2; c + 2 < count && !cut;) {
            const unsigned int d = nextDistinct(c);
            if (d >= count)
                break;
            double px = 0.0;
            double py = 0.0;
            double s = 0.0;
            double t1 = 0.0;
            double t2 = 0.0;
            GetCrossPosition(px, py, s, t1, t2, x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]);
            // Truncation goes toward zero, so a parameter of 1.0004 or -0.0004 still counts as on
            // the edge.
            px = TruncateToStep(px, kCrossingSteps);
            py = TruncateToStep(py, kCrossingSteps);
            t1 = TruncateToStep(t1, kCrossingSteps);
            t2 = TruncateToStep(t2, kCrossingSteps);
            // Parallel edges arrive with t1 = 1 and t2 = 0 and pass the range checks, so only the
            // rectangle tests can reject them.
            if (t1 >= 0.0 && t1 <= 1.0 && t2 >= 0.0 && t2 <= 1.0 &&
                PointInRect(px, py, x[a], y[a], x[b], y[b]) && PointInRect(px, py, x[c], y[c], x[d], y[d])) {
                // The loop shrinks to copies of the crossing. If edge 0-1 runs from (0,0) to
                // (10,0) and edge 3-4 from (5,5) to (5,-5), points 1 to 3 become (5,0) and the
                // search goes on from point 4.
                for (unsigned int k = b; k < d; ++k) {
                    x[k] = px;
                    y[k] = py;
                }
                a = d;
                cut = true;
                break;
            }
            c = d;
        }
        if (!cut)
            a = b;
    }
    return 0;
}

int Modify_Acute(unsigned int count, double* x, double* y, double* z, double limit) {
    (void)z;
    if (count < 3)
        return 0;
    auto angleOf = [&](unsigned int from, unsigned int to) {
        // Brings the heading into the range from 0 up to but not including 360 degrees, so -90
        // becomes 270.
        return std::fmod(std::atan2(y[to] - y[from], x[to] - x[from]) * kDegreesPerRadian + 360.0, 360.0);
    };
    auto nextDistinct = [&](unsigned int from) {
        unsigned int k = from + 1;
        while (k < count && x[k] == x[from] && y[k] == y[from])
            ++k;
        return k;
    };
    unsigned int before = 0;
    unsigned int vertex = nextDistinct(before);
    double previousTurn = 0.0;
    while (vertex < count) {
        const unsigned int after = nextDistinct(vertex);
        if (after >= count)
            break;
        const double turn = std::fmod(std::fabs(angleOf(vertex, after) - angleOf(before, vertex)), 180.0);
        if (previousTurn > limit && turn > limit) {
            // Two sharp reversals in a row: the vertex between them is a spike; it joins the point before.
            for (unsigned int k = vertex; k < after; ++k) {
                x[k] = x[before];
                y[k] = y[before];
            }
            // Clearing the turn means that another spike needs two new sharp turns; before stays,
            // as the next edge now starts there.
            previousTurn = 0.0;
            vertex = after;
            continue;
        }
        previousTurn = turn;
        before = vertex;
        vertex = after;
    }
    return 0;
}

// The power of ten is cut toward zero: 25 gives 1, 0.5 gives 0.1 and 0.05 gives 0.01. A distance
// of 0 gives grid 0, with which nothing is merged.
double GetSplineGrid(double distance) {
    return std::pow(10.0, std::trunc(std::log10(std::fabs(distance)))) * kGridFactor;
}

// Cuts toward zero on both sides: with 1000 steps, 2.3456 becomes 2.345 and -2.3456 becomes
// -2.345. The negated comparison also returns NaN unchanged, which must not reach the integer
// cast.
double TruncateToStep(double value, double steps) {
    const double scaled = value * steps;
    // Beyond this a 64-bit integer cannot hold the scaled value; such values have no finer steps anyway.
    if (!(std::fabs(scaled) < 9.0e18))
        return value;
    return static_cast<double>(static_cast<std::int64_t>(scaled)) * (1.0 / steps);
}

// Works in place and keeps the number of points; vectors of unequal length are left untouched.
void OffsetControlPolygon(std::vector<double>& x, std::vector<double>& y, double d, double grid,
                          bool closed) {
    if (x.size() != y.size())
        return;
    PolygonOffset offset(x, y, d, grid);
    offset.Run(closed);
}

} // namespace kw::offset
