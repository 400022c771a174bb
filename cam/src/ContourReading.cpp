// The contours of a drawing: its closed entities as they are, and its open pieces chained end to end.
#include "ContourChain.h"
#include "PathGeometry.h"
#include "PercentProgress.h"

#include <KwDxf.h>
#include <kw/EntityValues.h>
#include <kw/EntityWalk.h>
#include <kw/PlaneGeometry.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kw::cam {

namespace {

// Splines and block references nest at most this deep before the expansion stops trying.
constexpr int kMaxExpansionRounds = 16;
// An ellipse is never cut into more chords than this.
constexpr int kMaxEllipseChords = 1 << 16;

using Vertex = kw::offset::PolylineVertex;

// The values of the drawing's current top-level entity, in buffers that grow to the largest entity met.
const kw::ValueBuffers& ReadValues(CKwDxf& drawing, unsigned int type, unsigned int count,
                                   kw::ValueBuffers& values) {
    // Must precede the query, which writes into these buffers. The result refers to the caller's
    // own buffers, so its values last only until the next entity is read.
    values.Fit(count);
    unsigned int colour = 0;
    kw::QueryValues(drawing, &CKwDxf::GetDataValue, type, &colour, values);
    return values;
}

// Asks about the drawing's current entity, so it is meaningful only inside a walk. Names must
// match exactly, including case.
bool OnChosenLayer(CKwDxf& drawing, const ContourOptions& options) {
    if (options.layers.empty())
        return true;
    char layer[512] = {};
    // An entity whose layer name cannot be had counts as having an empty name, and so drops out
    // unless the list holds an empty name.
    if (drawing.GetEntitiesLayerName(layer) != 1)
        layer[0] = '\0';
    return std::find(options.layers.begin(), options.layers.end(), std::string(layer)) !=
           options.layers.end();
}

// Explodes every block reference and spline until none is left, so that the walk below sees only
// lines, arcs, circles, ellipses and polylines.
void ExpandBlocksAndSplines(CKwDxf& drawing, const ContourOptions& options) {
    // An exploded block can bring up further blocks or splines, which the next round then picks
    // up. Whatever is left after the last round yields no contour, as ReadContours passes over
    // those types.
    for (int round = 0; round < kMaxExpansionRounds; ++round) {
        // Clears earlier marks, so that the selection holds just the entities found in this round.
        // The walk only marks them; the drawing is altered after it has ended.
        drawing.SetDataUnSelectedAll();
        bool any = false;
        ForEachEntity(drawing, [&](const EntityFacts& entity) {
            if (entity.type == kw::kTypeInsert || entity.type == kw::kTypeSpline) {
                drawing.SetDataSelected(entity.id);
                any = true;
            }
        });
        if (!any)
            break;
        drawing.ModifyExplode(options.splineTolerance, options.lineTolerance, options.radiusTolerance, 0);
    }
    // The caller gets the drawing back with nothing selected, whatever was selected before.
    drawing.SetDataUnSelectedAll();
}

// Runs counterclockwise from start to end. From 350 to 10 degrees, fmod gives -340, which becomes
// a sweep of 20 and a bulge of tan(5°), about 0.087. Equal angles, or 0 and 360, give a sweep of 0
// that becomes a whole turn.
Path ArcPiece(double cx, double cy, double radius, double startDegrees, double endDegrees) {
    double sweep = std::fmod(endDegrees - startDegrees, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    const double a = startDegrees * kRadiansPerDegree;
    const double b = (startDegrees + sweep) * kRadiansPerDegree;
    Path path;
    // A single segment cannot hold a whole turn: its two ends would coincide and its bulge, the
    // tangent of 90°, would have no finite value.
    if (sweep >= 360.0 - 1e-9) {
        // A whole turn: two half circles.
        path.closed = true;
        // Two opposite points, each with bulge 1 = tan(180° / 4); the closing segment is the
        // second half.
        path.vertices = {{cx + radius * std::cos(a), cy + radius * std::sin(a), 1.0},
                         {cx - radius * std::cos(a), cy - radius * std::sin(a), 1.0}};
        return path;
    }
    // The bulge belongs to the segment that leaves a vertex, so the end point has 0 until chaining
    // joins another piece there.
    path.vertices = {
        {cx + radius * std::cos(a), cy + radius * std::sin(a), std::tan(sweep * kRadiansPerDegree / 4.0)},
        {cx + radius * std::cos(b), cy + radius * std::sin(b), 0.0}};
    return path;
}

// An ellipse as chords whose sagitta stays within the tolerance.
Path EllipsePiece(const kw::ValueBuffers& a, double tolerance) {
    using V = kw::EllipseValues;
    const double cx = a.a(V::kCentreX)[0], cy = a.a(V::kCentreY)[0], mx = a.a(V::kMajorX)[0],
                 my = a.a(V::kMajorY)[0], ratio = a.a(V::kRatio)[0];
    double start = a.a(V::kStartParameter)[0], end = a.a(V::kEndParameter)[0];
    // The parameters are in radians and the curve runs upward from start: 5 to 1 becomes 5 to
    // about 7.28, and equal values become a whole turn.
    while (end <= start)
        end += 2.0 * std::numbers::pi;
    const double major = std::hypot(mx, my);
    Path path;
    // Written as a negation so that NaN is caught too. The empty path returned is dropped by the
    // vertex check in ReadContours.
    if (!(major > 0.0) || !std::isfinite(major) || !std::isfinite(ratio))
        return path;
    // The sagitta of a chord of angle step s on a circle of the major radius bounds the ellipse's.
    const double step = 2.0 * std::acos(std::clamp(1.0 - std::max(tolerance, 1e-9) / major, -1.0, 1.0));
    // With a major radius of 10 and a tolerance of 0.05 the step is about 0.2 radians, so a whole
    // ellipse gets 32 chords. The minimum of 4 keeps a tiny ellipse from collapsing to a line or a
    // point.
    const int chords =
        std::clamp(static_cast<int>(std::ceil((end - start) / std::max(step, 1e-9))), 4, kMaxEllipseChords);
    // On a whole ellipse the last point would repeat the first, so the loop leaves it out and the
    // closed flag supplies the last chord.
    const bool whole = end - start >= 2.0 * std::numbers::pi - 1e-9;
    for (int i = 0; i <= chords; ++i) {
        if (whole && i == chords)
            break;
        const double t = start + (end - start) * i / chords;
        // The minor axis is the major axis (mx, my) turned by 90 degrees to (-my, mx) and scaled
        // by the ratio.
        const double u = std::cos(t), v = std::sin(t) * ratio;
        path.vertices.push_back({cx + u * mx - v * my, cy + u * my + v * mx, 0.0});
    }
    path.closed = whole;
    return path;
}

Path PolylinePiece(const kw::ValueBuffers& values, unsigned int count) {
    using V = kw::PolylineValues;
    const double *x = values.a(V::kX), *y = values.a(V::kY), *bulge = values.a(V::kBulge);
    Path path;
    // The stated vertex count is held between 0 and count, the size the buffers were fitted to, so
    // the loop stays within the values read.
    const auto vertices =
        static_cast<std::size_t>(std::min<double>(count, std::max(values.a(V::kVertexCount)[0], 0.0)));
    // A bulge that is not finite turns its segment into a straight line; a bad coordinate is kept
    // here and makes IsFinite reject the whole path.
    for (std::size_t i = 0; i < vertices; ++i)
        path.vertices.push_back({x[i], y[i], std::isfinite(bulge[i]) ? bulge[i] : 0.0});
    // The lowest bit of the flags marks a closed polyline.
    path.closed = (static_cast<long long>(values.a(V::kFlags)[0]) & 1) != 0;
    // A closed polyline that repeats its first vertex at the end has one segment of no length.
    if (path.closed && path.vertices.size() > 2 &&
        Distance(VertexPoint(path.vertices.front()), VertexPoint(path.vertices.back())) == 0.0)
        path.vertices.pop_back();
    // No segment leaves the last vertex of an open path, so a bulge stored there has no meaning.
    if (!path.closed && !path.vertices.empty())
        path.vertices.back().bulge = 0.0;
    return path;
}

bool IsFinite(const Path& path) {
    return std::all_of(path.vertices.begin(), path.vertices.end(), [](const Vertex& vertex) {
        return std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.bulge);
    });
}

} // namespace

// Closed shapes become contours during the walk, while open ones are collected and chained only
// afterwards, since the pieces of one contour may lie anywhere in the drawing.
std::vector<Contour> ReadContours(CKwDxf& drawing, const ContourOptions& options,
                                  const kw::Progress& progress) {
    // Comes before the count, because exploding changes the number of entities.
    ExpandBlocksAndSplines(drawing, options);
    std::uint64_t entities = 0;
    // This extra walk only finds the total for the percentages, so it is spared when nobody
    // listens.
    if (progress)
        ForEachEntity(drawing, [&entities](const EntityFacts&) { ++entities; });
    PercentProgress walked(progress, entities);
    std::vector<Contour> closed;
    std::vector<Path> open;
    kw::ValueBuffers buffers;
    ForEachEntity(drawing, [&](const EntityFacts& entity) {
        // Steps before any filter, so that entities passed over count too and the steps add up to
        // the total.
        walked.Step();
        const unsigned int type = entity.type, count = entity.count;
        // A return in here leaves only this entity; the walk goes on with the next.
        if (count == 0 || !OnChosenLayer(drawing, options))
            return;
        Contour contour;
        switch (type) {
        case kw::kTypeLine: {
            using V = kw::LineValues;
            const kw::ValueBuffers& a = ReadValues(drawing, type, count, buffers);
            contour.path.vertices = {{a.a(V::kStartX)[0], a.a(V::kStartY)[0], 0.0},
                                     {a.a(V::kEndX)[0], a.a(V::kEndY)[0], 0.0}};
            break;
        }
        case kw::kTypeArc:
        case kw::kTypeCircle: {
            using V = kw::ArcValues;
            const kw::ValueBuffers& a = ReadValues(drawing, type, count, buffers);
            const double cx = a.a(V::kCentreX)[0], cy = a.a(V::kCentreY)[0], radius = a.a(V::kRadius)[0];
            // Rejects zero, negative and NaN radii alike.
            if (!(radius > 0.0))
                return;
            contour.path = type == kw::kTypeCircle
                               ? ArcPiece(cx, cy, radius, 0.0, 360.0)
                               : ArcPiece(cx, cy, radius, a.a(V::kStartAngle)[0], a.a(V::kEndAngle)[0]);
            // An ARC that makes a whole turn comes back closed and is marked as a circle as well.
            contour.circle = contour.path.closed;
            break;
        }
        case kw::kTypeEllipse:
            contour.path = EllipsePiece(ReadValues(drawing, type, count, buffers), options.splineTolerance);
            break;
        case kw::kTypeLWPolyLine:
        case kw::kTypePolyLine:
            contour.path = PolylinePiece(ReadValues(drawing, type, count, buffers), count);
            break;
        default:
            return;
        }
        // A path needs two vertices to have a segment; this also drops the empty path of an
        // unusable ellipse.
        if (contour.path.vertices.size() < 2 || !IsFinite(contour.path))
            return;
        if (contour.path.closed)
            closed.push_back(std::move(contour));
        else
            open.push_back(std::move(contour.path));
    });
    walked.End();
    std::vector<Path> chains = ChainPieces(std::move(open), options.joinTolerance);
    std::vector<Contour> contours = std::move(closed);
    // A chain is never marked as a circle, even when it closes from two half circles.
    for (Path& chain : chains)
        contours.push_back({std::move(chain), false});
    // Closed contours first, the longest first; open paths after them in the order found.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(contours.size());
    // Negated lengths put the longest first in an ascending sort: 40 and 100 become -40 and -100.
    // Open paths share the key 0, so the stable sort keeps them in the order found.
    for (std::size_t i = 0; i < contours.size(); ++i)
        order.push_back({contours[i].path.closed ? -PathLength(contours[i].path) : 0.0, i});
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const bool aClosed = contours[a.second].path.closed, bClosed = contours[b.second].path.closed;
        // Compared before the keys, since a closed path of length 0 would otherwise tie with the
        // open ones.
        if (aClosed != bClosed)
            return aClosed;
        return a.first < b.first;
    });
    std::vector<Contour> sorted;
    sorted.reserve(contours.size());
    // Each index occurs once in order, so every contour is moved just once; contours holds only
    // emptied entries afterwards.
    for (const auto& [length, index] : order)
        sorted.push_back(std::move(contours[index]));
    return sorted;
}

} // namespace kw::cam
