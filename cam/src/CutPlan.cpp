// The cuts of a program: each contour compensated for the tool radius on its waste side, then the
// cuts ordered so that holes come before the outlines that hold them and each next cut starts
// nearest to where the tool is.
#include "Nesting.h"
#include "PathGeometry.h"
#include "PercentProgress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

namespace kw::cam {

namespace {

// How far beside a segment's midpoint the side point for the offset lies, relative to the segment's
// length: near enough that the segment is the nearest one to it.
constexpr double kSidePointFraction = 1e-4;
// A loop whose ends are nearer than this part of the contour's size is closed: bulges rounded to a
// few digits leave gaps of that order between an arc's end and the next segment's start.
constexpr double kClosingFraction = 1e-6;

// The tool side of a closed contour: +1 outside, -1 inside, 0 on the line.
int ToolSide(const Contour& contour, int holders, const ProgramOptions& options) {
    if (options.toolRadius <= 0.0 || !contour.path.closed)
        return 0;
    switch (options.side) {
    case Side::Outside:
        return 1;
    case Side::Inside:
        return -1;
    case Side::On:
        return 0;
    case Side::Auto:
        break;
    }
    return holders % 2 == 0 ? 1 : -1;
}

// The longest segment of the path, whose midpoint makes the clearest side point.
std::size_t LongestSegment(const Path& path) {
    std::size_t longest = 0;
    double length = -1.0;
    for (std::size_t i = 0; i < SegmentCount(path); ++i) {
        const double l =
            SegmentLength(VertexPoint(path.vertices[i]), SegmentEnd(path, i), path.vertices[i].bulge);
        if (l > length) {
            length = l;
            longest = i;
        }
    }
    return longest;
}

// The tool paths of a closed contour offset by the radius to one side (+1 outside, -1 inside).
std::vector<Path> Compensated(const Contour& contour, double signedArea, const Box& box, int side,
                              double radius) {
    const Path& path = contour.path;
    const std::size_t segment = LongestSegment(path);
    const Point mid = SegmentMidpoint(path, segment);
    Point tangent = SegmentStartDirection(path, segment);
    if (path.vertices[segment].bulge != 0.0) {
        // The tangent at the arc's midpoint is the chord's direction.
        const Point a = VertexPoint(path.vertices[segment]), b = SegmentEnd(path, segment);
        const double chord = Distance(a, b);
        tangent = {(b.x - a.x) / chord, (b.y - a.y) / chord};
    }
    // Outside lies right of the travel of a counter-clockwise contour.
    const double orientation = signedArea >= 0.0 ? 1.0 : -1.0;
    const double away = side * orientation * kSidePointFraction *
                        SegmentLength(VertexPoint(path.vertices[segment]), SegmentEnd(path, segment),
                                      path.vertices[segment].bulge);
    const Point pick{mid.x + tangent.y * away, mid.y - tangent.x * away};
    std::vector<kw::offset::OffsetPolyline> loops;
    kw::offset::ModifyOffset_LWPOLYLINE2(path.vertices, true, radius, pick.x, pick.y, loops);
    const double closing = kClosingFraction * std::max(box.x1 - box.x0, box.y1 - box.y0);
    std::vector<Path> kept;
    for (auto& loop : loops) {
        // A loop may come back as a path that ends where it starts.
        if (!loop.closed && loop.vertices.size() > 2 &&
            Distance(VertexPoint(loop.vertices.front()), VertexPoint(loop.vertices.back())) <= closing) {
            loop.vertices.pop_back();
            loop.closed = true;
        }
        if (loop.vertices.size() >= 2 && loop.closed)
            kept.push_back(std::move(loop));
    }
    if (contour.circle && kept.size() == 1) {
        // Keep the circle a circle, so that its cut can start anywhere on it.
        const Point a = VertexPoint(path.vertices[0]), b = VertexPoint(path.vertices[1]);
        const Point centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        const double r = Distance(centre, a) + side * radius;
        kept[0].vertices = {{centre.x + r, centre.y, 1.0}, {centre.x - r, centre.y, 1.0}};
    }
    return kept;
}

struct Candidate {
    Path path;
    int contour = -1;
    bool circle = false;
    // +1 when the waste lies outside the closed path, -1 inside, 0 for an open path or a cut on the line.
    int wasteSide = 0;
};

// The cut of a candidate started nearest the tool; the candidate's path is taken for it.
Path StartedNearest(Candidate& candidate, Point tool) {
    Path path = std::move(candidate.path);
    if (candidate.circle) {
        const Point a = VertexPoint(path.vertices[0]), b = VertexPoint(path.vertices[1]);
        const Point centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        const double r = Distance(centre, a);
        const double d = Distance(centre, tool);
        const Point towards =
            d > 0.0 ? Point{(tool.x - centre.x) / d, (tool.y - centre.y) / d} : Point{1.0, 0.0};
        const double bulge = path.vertices[0].bulge;
        path.vertices = {{centre.x + towards.x * r, centre.y + towards.y * r, bulge},
                         {centre.x - towards.x * r, centre.y - towards.y * r, bulge}};
        return path;
    }
    if (!path.closed) {
        const double toStart = Distance(tool, VertexPoint(path.vertices.front()));
        const double toEnd = Distance(tool, VertexPoint(path.vertices.back()));
        return toEnd < toStart ? Reversed(path) : path;
    }
    std::size_t nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < path.vertices.size(); ++i) {
        const double d = Distance(tool, VertexPoint(path.vertices[i]));
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    std::rotate(path.vertices.begin(), path.vertices.begin() + static_cast<std::ptrdiff_t>(nearest),
                path.vertices.end());
    return path;
}

// Adds the lead-in before and the lead-out after a closed cut, on its waste side.
void AddLeads(Path& cut, int wasteSide, double lead) {
    if (lead <= 0.0 || wasteSide == 0 || !cut.closed)
        return;
    const double orientation = SignedArea(cut) >= 0.0 ? 1.0 : -1.0;
    // Outside is right of the travel on a counter-clockwise path; the lead leaves along the normal.
    const Point direction = SegmentStartDirection(cut, 0);
    const double away = wasteSide * orientation * lead;
    const Point start = VertexPoint(cut.vertices[0]);
    const Point outside{start.x + direction.y * away, start.y - direction.x * away};
    Path led;
    led.closed = false;
    led.vertices.push_back({outside.x, outside.y, 0.0});
    led.vertices.insert(led.vertices.end(), cut.vertices.begin(), cut.vertices.end());
    led.vertices.push_back({start.x, start.y, 0.0});
    led.vertices.push_back({outside.x, outside.y, 0.0});
    cut = std::move(led);
}

// The possible starts of the ready candidates in a grid, so that the candidate whose start is
// nearest the tool is found among the cells around it; a taken candidate's starts leave the grid.
// Each cell's starts lie in one stretch of a single array, with room for every start that may ever
// fall in the cell, the live ones first.
class StartGrid {
public:
    explicit StartGrid(const std::vector<Candidate>& candidates) {
        bool first = true;
        for (const Candidate& candidate : candidates)
            for (const auto& vertex : candidate.path.vertices) {
                const Point point = VertexPoint(vertex);
                area_ = first ? Box{point.x, point.y, point.x, point.y}
                              : Box{std::min(area_.x0, point.x), std::min(area_.y0, point.y),
                                    std::max(area_.x1, point.x), std::max(area_.y1, point.y)};
                first = false;
            }
        std::size_t points = 0;
        for (const Candidate& candidate : candidates)
            points += candidate.path.vertices.size();
        side_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(points) / 2.0)), 1, 2048);
        cell_ = std::max(area_.x1 - area_.x0, area_.y1 - area_.y0) / side_;
        if (!(cell_ > 0.0))
            cell_ = 1.0;
        const std::size_t cells = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
        first_.assign(cells + 1, 0);
        for (const Candidate& candidate : candidates)
            ForEachStart(candidate, [&](Point point) { ++first_[CellOf(point) + 1]; });
        for (std::size_t c = 0; c < cells; ++c)
            first_[c + 1] += first_[c];
        live_.assign(cells, 0);
        starts_.resize(first_[cells]);
    }

    // Makes a candidate's starts findable.
    void Add(const Candidate& candidate, std::size_t id) {
        ForEachStart(candidate, [&](Point point) {
            const std::size_t cell = CellOf(point);
            starts_[first_[cell] + live_[cell]++] = {id, point};
        });
        ++candidates_;
    }

    // The candidate with a start nearest point, or -1 when none is left.
    long long Nearest(Point point) const {
        const int cx = Cell(point.x, area_.x0), cy = Cell(point.y, area_.y0);
        long long best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        auto visit = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= side_ || y >= side_)
                return;
            const std::size_t cell = Index(x, y);
            const Start* start = starts_.data() + first_[cell];
            for (const Start* end = start + live_[cell]; start != end; ++start) {
                const double d = Distance(point, start->at);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<long long>(start->id);
                }
            }
        };
        for (int ring = 0; ring <= side_ && candidates_ > 0; ++ring) {
            if (ring == 0)
                visit(cx, cy);
            for (int k = -ring; k < ring; ++k) {
                // The ring's four sides, each from one corner up to the next.
                visit(cx + k, cy - ring);
                visit(cx + ring, cy + k);
                visit(cx - k, cy + ring);
                visit(cx - ring, cy - k);
            }
            // Every start beyond this ring is at least ring cells away.
            if (best >= 0 && bestDistance <= ring * cell_)
                break;
        }
        return best;
    }

    // Takes a candidate's starts out of the grid: each is replaced by its cell's last live start.
    void Remove(const Candidate& candidate, std::size_t id) {
        ForEachStart(candidate, [&](Point point) {
            const std::size_t cell = CellOf(point);
            Start* start = starts_.data() + first_[cell];
            const std::size_t live = live_[cell];
            for (std::size_t i = 0; i < live; ++i)
                if (start[i].id == id) {
                    start[i] = start[live - 1];
                    --live_[cell];
                    break;
                }
        });
        --candidates_;
    }

private:
    static constexpr int kCirclePoints = 16;

    struct Start {
        std::size_t id = 0;
        Point at;
    };

    // The directions of the points around a circle that may start its cut.
    static const Point* CircleDirections() {
        static const auto directions = [] {
            std::array<Point, kCirclePoints> result;
            for (int k = 0; k < kCirclePoints; ++k) {
                const double angle = 2.0 * std::numbers::pi * k / kCirclePoints;
                result[static_cast<std::size_t>(k)] = {std::cos(angle), std::sin(angle)};
            }
            return result;
        }();
        return directions.data();
    }

    int Cell(double value, double low) const {
        const double cell = std::floor((value - low) / cell_);
        return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(side_ - 1)));
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * side_ + static_cast<std::size_t>(x);
    }
    std::size_t CellOf(Point point) const { return Index(Cell(point.x, area_.x0), Cell(point.y, area_.y0)); }
    // Where a cut of the candidate may start: every vertex of a closed path, both ends of an open
    // one, and points all around a circle.
    template <class Visit>
    static void ForEachStart(const Candidate& candidate, Visit visit) {
        const auto& vertices = candidate.path.vertices;
        if (candidate.circle) {
            const Point a = VertexPoint(vertices[0]), b = VertexPoint(vertices[1]);
            const Point centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
            const double r = Distance(centre, a);
            const Point* directions = CircleDirections();
            for (int k = 0; k < kCirclePoints; ++k)
                visit(Point{centre.x + r * directions[k].x, centre.y + r * directions[k].y});
        } else if (!candidate.path.closed) {
            visit(VertexPoint(vertices.front()));
            visit(VertexPoint(vertices.back()));
        } else {
            for (const auto& vertex : vertices)
                visit(VertexPoint(vertex));
        }
    }

    Box area_;
    int side_ = 1;
    double cell_ = 1.0;
    // Candidates in the grid.
    std::size_t candidates_ = 0;
    // Cell c's starts: starts_[first_[c] .. first_[c] + live_[c]).
    std::vector<std::size_t> first_;
    std::vector<std::size_t> live_;
    std::vector<Start> starts_;
};

// "contour 3 at (80, 20.5)": its number and its first vertex, for the user to find it.
std::string ContourName(const Contour& contour, std::size_t index) {
    char text[128];
    std::snprintf(text, sizeof text, "contour %zu at (%g, %g)", index, contour.path.vertices[0].x,
                  contour.path.vertices[0].y);
    return text;
}

} // namespace

std::vector<Cut> PlanCuts(const std::vector<Contour>& contours, const ProgramOptions& options,
                          ExportSummary& summary, const kw::Progress& progress) {
    const Nesting nesting = FindNesting(contours);
    PercentProgress planned(progress, contours.size());
    summary.contours = static_cast<int>(contours.size());
    // The tool paths of every contour; a contour is ready once every contour it holds is cut.
    std::vector<Candidate> candidates;
    std::vector<std::vector<std::size_t>> candidatesOf(contours.size());
    std::vector<int> pendingChildren(contours.size(), 0);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        planned.Step();
        if (nesting.parent[i] >= 0)
            ++pendingChildren[static_cast<std::size_t>(nesting.parent[i])];
        const Contour& contour = contours[i];
        if (!contour.path.closed && options.closedOnly) {
            ++summary.skipped;
            summary.skippedReasons.push_back(ContourName(contour, i) + ": open path");
            continue;
        }
        const int side = ToolSide(contour, nesting.holders[i], options);
        std::vector<Path> paths;
        if (side == 0)
            paths.push_back(contour.path);
        else
            paths = Compensated(contour, nesting.signedArea[i], nesting.boxes[i], side, options.toolRadius);
        if (paths.empty()) {
            ++summary.skipped;
            summary.skippedReasons.push_back(ContourName(contour, i) +
                                             ": no tool path, the contour is narrower than the tool");
        }
        for (Path& path : paths) {
            candidatesOf[i].push_back(candidates.size());
            candidates.push_back({std::move(path), static_cast<int>(i), contour.circle, side});
        }
    }
    planned.End();
    StartGrid grid(candidates);
    std::vector<std::size_t> uncut(contours.size(), 0);
    // A ready contour's candidates join the grid; one without any is done at once and may make its
    // holder ready in turn.
    std::vector<std::size_t> readied;
    auto makeReady = [&](std::size_t index) { readied.push_back(index); };
    auto settle = [&] {
        while (!readied.empty()) {
            const std::size_t index = readied.back();
            readied.pop_back();
            uncut[index] = candidatesOf[index].size();
            for (std::size_t id : candidatesOf[index])
                grid.Add(candidates[id], id);
            if (uncut[index] > 0)
                continue;
            const int parent = nesting.parent[index];
            if (parent >= 0 && --pendingChildren[static_cast<std::size_t>(parent)] == 0)
                makeReady(static_cast<std::size_t>(parent));
        }
    };
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (pendingChildren[i] == 0)
            makeReady(i);
    settle();
    std::vector<Cut> cuts;
    Point tool{0.0, 0.0};
    for (;;) {
        const long long next = grid.Nearest(tool);
        if (next < 0)
            break;
        const auto id = static_cast<std::size_t>(next);
        Candidate& candidate = candidates[id];
        grid.Remove(candidate, id);
        Cut cut{StartedNearest(candidate, tool), candidate.contour};
        AddLeads(cut.path, candidate.wasteSide, options.lead);
        summary.rapidLength += Distance(tool, VertexPoint(cut.path.vertices.front()));
        summary.cutLength += PathLength(cut.path);
        tool =
            cut.path.closed ? VertexPoint(cut.path.vertices.front()) : VertexPoint(cut.path.vertices.back());
        cuts.push_back(std::move(cut));
        const auto index = static_cast<std::size_t>(candidate.contour);
        if (--uncut[index] > 0)
            continue;
        ++summary.cut;
        const int parent = nesting.parent[index];
        if (parent >= 0 && --pendingChildren[static_cast<std::size_t>(parent)] == 0) {
            makeReady(static_cast<std::size_t>(parent));
            settle();
        }
    }
    return cuts;
}

} // namespace kw::cam
