/*
 * Carries drawing entities through affine maps, each a 3x3 linear part followed by an offset.
 * FromObjectCoordinates and InsertCellPlacement build such maps, Compose chains them, and
 * PlaceValues applies one to buffered entity rows in place. KeepsCircles decides the path: where
 * circles stay circles, arcs go through PlaceArc and bulges survive; otherwise arcs become
 * ellipses through PlaceEllipse and bulged polylines become chords. Arc angles are in degrees and
 * ellipse parameters in radians. Tests for mirroring, flattening and roundness look at the XY part
 * alone.
 */
#include "kw/Placement.h"

#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kw {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Below this part of the map's size, the XY part's difference from a similarity is rounding.
constexpr double kSimilarityTolerance = 1e-9;

// The arbitrary axis rule takes the world's Y axis as helper when the extrusion is this close to Z.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

SpacePoint Cross(SpacePoint a, SpacePoint b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The length must not be zero, since it is divided by without a check; FromObjectCoordinates picks
// its helper axis so that this holds.
SpacePoint Normalized(SpacePoint v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

// The arguments are the images of the X, Y and Z axes, so each fills a column of the matrix, not a
// row.
Placement FromColumns(SpacePoint x, SpacePoint y, SpacePoint z) {
    Placement p;
    const SpacePoint columns[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        p.linear[0][c] = columns[c].x;
        p.linear[1][c] = columns[c].y;
        p.linear[2][c] = columns[c].z;
    }
    return p;
}

// Sets the XY block and the Z factor; the four entries that mix Z with X or Y stay as a default
// Placement has them.
Placement Linear(double m00, double m01, double m10, double m11, double m22) {
    Placement p;
    p.linear[0][0] = m00;
    p.linear[0][1] = m01;
    p.linear[1][0] = m10;
    p.linear[1][1] = m11;
    p.linear[2][2] = m22;
    return p;
}

// The signed area factor of the map in the XY plane: negative when it mirrors, zero when it
// flattens the plane to a line or a point.
double Determinant(const Placement& p) {
    return p.linear[0][0] * p.linear[1][1] - p.linear[0][1] * p.linear[1][0];
}

// A parameter brought into [0, a turn).
double ParameterInTurn(double t) {
    // fmod keeps the sign of its argument, so a negative result is lifted by one turn: -1 becomes
    // about 5.283.
    t = std::fmod(t, kTurn);
    return t < 0.0 ? t + kTurn : t;
}

// Leaves z out on purpose of measuring in the XY plane: the ellipse's axes, their order and their
// ratio come from the XY projection, while z is merely carried along.
double Dot(SpacePoint a, SpacePoint b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

Placement Placement::Translation(double x, double y, double z) {
    Placement p;
    p.offset = {x, y, z};
    return p;
}

SpacePoint Placement::Point(double x, double y, double z) const {
    SpacePoint d = Direction(x, y, z);
    return {d.x + offset.x, d.y + offset.y, d.z + offset.z};
}

// Applies the linear part without the offset, as differences between points need: axes, ray
// directions and cell spacings.
SpacePoint Placement::Direction(double x, double y, double z) const {
    return {linear[0][0] * x + linear[0][1] * y + linear[0][2] * z,
            linear[1][0] * x + linear[1][1] * y + linear[1][2] * z,
            linear[2][0] * x + linear[2][1] * y + linear[2][2] * z};
}

// Compares exactly, without a tolerance, so that PlaceArc returns radius and angles unchanged only
// when the linear part is precisely the identity.
bool Placement::IsTranslation() const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (linear[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

// A rotation with uniform scale has the form a = d, b = -c, and a mirrored one a = -d, b = c. The
// factors 2 and 2 pass, 2 and -2 pass as a mirror, and 2 and 3 fail.
bool Placement::KeepsCircles() const {
    const double a = linear[0][0], b = linear[0][1], c = linear[1][0], d = linear[1][1];
    const double size = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    if (!(size > 0.0))
        return false;
    // The tolerance grows with the largest entry, so a drawing scaled by a thousandth is judged as
    // strictly as one scaled by a thousand.
    const double tolerance = kSimilarityTolerance * size;
    if (Mirrors())
        return std::fabs(a + d) <= tolerance && std::fabs(b - c) <= tolerance;
    return std::fabs(a - d) <= tolerance && std::fabs(b + c) <= tolerance;
}

bool Placement::Mirrors() const {
    return Determinant(*this) < 0.0;
}

// A determinant that is infinite or not a number counts as flattening too, so false means a
// finite, non-zero area factor.
bool Placement::Flattens() const {
    const double determinant = Determinant(*this);
    return determinant == 0.0 || !std::isfinite(determinant);
}

// The length of the X axis's image. It serves as the factor for a radius only where KeepsCircles
// holds, since other directions may stretch differently.
double Placement::Scale() const {
    return std::hypot(linear[0][0], linear[1][0]);
}

// The larger singular value of the XY part. With factors 2 and 3, sum is 13 and determinant 6, so
// the inner root is sqrt(169 - 144) = 5 and the result sqrt((13 + 5) / 2) = 3.
double Placement::LargestStretch() const {
    const double a = linear[0][0], b = linear[0][1], c = linear[1][0], d = linear[1][1];
    const double sum = a * a + b * b + c * c + d * d, determinant = a * d - b * c;
    // For a uniform scale the difference is zero in theory and may round to just below it; max
    // keeps the root from giving NaN.
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4.0 * determinant * determinant))) / 2.0);
}

double Placement::AngleOfXAxis() const {
    return std::atan2(linear[1][0], linear[0][0]) * kDegreesPerRadian;
}

// The result applies inner first and outer second, so the order of the arguments matters. The
// inner offset is itself a point to the outer map and therefore goes through Point.
Placement Compose(const Placement& outer, const Placement& inner) {
    Placement p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.linear[r][c] = outer.linear[r][0] * inner.linear[0][c] +
                             outer.linear[r][1] * inner.linear[1][c] +
                             outer.linear[r][2] * inner.linear[2][c];
    p.offset = outer.Point(inner.offset.x, inner.offset.y, inner.offset.z);
    return p;
}

// Builds the map from an entity's own coordinates, given by its extrusion direction, to the
// world's. For (0, 0, -1) the helper is Y, axisX becomes (-1, 0, 0) and axisY (0, 1, 0), so the XY
// part mirrors.
Placement FromObjectCoordinates(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length also ends here. A zero or infinite
    // direction is treated like plain +Z and gives the default placement.
    if (!(length > 0.0) || !std::isfinite(length) || (x == 0.0 && y == 0.0 && z > 0.0))
        return Placement{};
    const SpacePoint normal{x / length, y / length, z / length};
    const SpacePoint helper =
        std::fabs(normal.x) < kArbitraryAxisLimit && std::fabs(normal.y) < kArbitraryAxisLimit
            ? SpacePoint{0, 1, 0}
            : SpacePoint{0, 0, 1};
    // The helper is never parallel to the normal: Y is taken just when the normal is near Z, and Z
    // otherwise. The cross product therefore has a length to divide by.
    const SpacePoint axisX = Normalized(Cross(helper, normal));
    const SpacePoint axisY = Normalized(Cross(normal, axisX));
    return FromColumns(axisX, axisY, normal);
}

// A direction with zero spacing counts once, since its cells would coincide: 3 columns at spacing
// 5 and 4 rows at spacing 0 give 3 cells. The result is capped at kMostInsertCells.
std::size_t InsertCellCount(const InsertPlacing& placing) {
    const std::size_t columns =
        placing.columnSpacing != 0.0 ? static_cast<std::size_t>(std::max(placing.columns, 1)) : 1;
    const std::size_t rows =
        placing.rowSpacing != 0.0 ? static_cast<std::size_t>(std::max(placing.rows, 1)) : 1;
    return std::min(columns * rows, kMostInsertCells);
}

// Places one cell of the grid, with index expected below InsertCellCount. The column count must be
// worked out by the same rule as there, or the indexes would fall on other cells.
Placement InsertCellPlacement(const InsertPlacing& placing, std::size_t index) {
    const std::size_t columns =
        placing.columnSpacing != 0.0 ? static_cast<std::size_t>(std::max(placing.columns, 1)) : 1;
    // Cells are numbered along a row first: with 3 columns, index 7 is column 1 of row 2.
    const double column = static_cast<double>(index % columns), row = static_cast<double>(index / columns);
    const double angle = placing.rotation * kRadiansPerDegree;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    const Placement rotation = Linear(cosine, -sine, sine, cosine, 1.0);
    const Placement scale = Linear(placing.scale.x, 0, 0, placing.scale.y, placing.scale.z);
    Placement inObject = Compose(rotation, scale);
    // The cell's offset turns with the reference but is not scaled.
    const SpacePoint cell = rotation.Direction(column * placing.columnSpacing, row * placing.rowSpacing, 0);
    // Subtracting the turned and scaled base point makes the block's base land exactly on the
    // insertion point plus the cell's offset.
    const SpacePoint base = inObject.Direction(placing.base.x, placing.base.y, placing.base.z);
    inObject.offset = {placing.insertion.x + cell.x - base.x, placing.insertion.y + cell.y - base.y,
                       placing.insertion.z + cell.z - base.z};
    // The extrusion goes outermost, because insertion point, rotation and spacings are all given
    // in the reference's object coordinates.
    return Compose(FromObjectCoordinates(placing.extrusion.x, placing.extrusion.y, placing.extrusion.z),
                   inObject);
}

// Maps the centre and two half-diameters, finds the principal axes of the image and shifts the
// parameters to match. The result runs counter-clockwise in XY, with its start in [0, a turn) and
// its end above the start.
PlacedEllipse PlaceEllipse(const Placement& placement, SpacePoint centre, SpacePoint major, double ratio,
                           double startParameter, double endParameter) {
    PlacedEllipse e;
    e.centre = placement.Point(centre.x, centre.y, centre.z);
    // Conjugate half-diameters of the image: p(t) = c + a cos t + b sin t.
    const SpacePoint a = placement.Direction(major.x, major.y, major.z);
    // The minor half-axis is the major one turned a quarter counter-clockwise in XY and multiplied
    // by the ratio.
    const SpacePoint b = placement.Direction(-major.y * ratio, major.x * ratio, 0.0);
    // Turning the parameter by phi makes them the principal axes.
    const double phi = 0.5 * std::atan2(2.0 * Dot(a, b), Dot(a, a) - Dot(b, b));
    const double c = std::cos(phi), s = std::sin(phi);
    SpacePoint axisA{a.x * c + b.x * s, a.y * c + b.y * s, a.z * c + b.z * s};
    SpacePoint axisB{b.x * c - a.x * s, b.y * c - a.y * s, b.z * c - a.z * s};
    double shift = phi;
    if (Dot(axisB, axisB) > Dot(axisA, axisA)) {
        // t = tau + phi + a quarter: the longer axis first.
        const SpacePoint longer = axisB;
        axisB = {-axisA.x, -axisA.y, -axisA.z};
        axisA = longer;
        shift += std::numbers::pi / 2.0;
    }
    double start = startParameter - shift, end = endParameter - shift;
    // Decided from the parameters as given, before they are reduced to one turn, since afterwards
    // a full ellipse could not be told from an empty sweep.
    const bool whole = std::fabs(endParameter - startParameter) >= kTurn * (1.0 - 1e-12);
    if (axisA.x * axisB.y - axisA.y * axisB.x < 0.0) {
        // The image runs clockwise: the same points counter-clockwise run from -end to -start.
        axisB = {-axisB.x, -axisB.y, -axisB.z};
        const double oldStart = start;
        start = -end;
        end = -oldStart;
    }
    const double lengthA = std::sqrt(Dot(axisA, axisA));
    e.major = axisA;
    // An image without length in XY would divide by zero, so its ratio is set to 1.
    e.ratio = lengthA > 0.0 ? std::sqrt(Dot(axisB, axisB)) / lengthA : 1.0;
    if (whole) {
        e.startParameter = 0.0;
        e.endParameter = kTurn;
    } else {
        e.startParameter = ParameterInTurn(start);
        e.endParameter = ParameterInTurn(end);
        // Reducing both ends separately can put the end first: 5.5 to 7.0 becomes 5.5 to about
        // 0.717, and adding a turn restores 7.0.
        if (e.endParameter <= e.startParameter)
            e.endParameter += kTurn;
    }
    return e;
}

// The counter-clockwise sweep, above 0 and at most 360. From 350 to 10 it is 20, and from 0 to 360
// or between equal angles it is a whole turn.
double ArcSweepDegrees(double startAngle, double endAngle) {
    const double sweep = std::fmod(endAngle - startAngle, 360.0);
    return sweep > 0.0 ? sweep : sweep + 360.0;
}

PlacedEllipse PlaceArcAsEllipse(const Placement& placement, SpacePoint centre, double radius,
                                double startAngle, double endAngle) {
    // PlaceEllipse recognises a whole turn by the difference of its parameters, so the end is
    // first written as start plus sweep: 350 to 10 becomes 350 to 370.
    endAngle = startAngle + ArcSweepDegrees(startAngle, endAngle);
    return PlaceEllipse(placement, centre, {radius, 0, 0}, 1.0, startAngle * kRadiansPerDegree,
                        endAngle * kRadiansPerDegree);
}

// Valid where the placement keeps circles: the radius takes one scale factor and the angles one
// turn. The end may exceed 360, because it is the start plus the sweep.
PlacedArc PlaceArc(const Placement& placement, SpacePoint centre, double radius, double startAngle,
                   double endAngle) {
    PlacedArc arc;
    arc.centre = placement.Point(centre.x, centre.y, centre.z);
    arc.radius = radius;
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
    if (placement.IsTranslation())
        return arc;
    arc.radius = radius * placement.Scale();
    // The sweep is kept as it is (a whole turn stays whole); the start moves with the placement.
    const double sweep = ArcSweepDegrees(startAngle, endAngle);
    const double turn = placement.AngleOfXAxis();
    // A mirror sends angle t to turn - t and reverses the direction, so the old end becomes the
    // new start. Mirrored in X, turn is 180, and an arc from 0 to 90 becomes 90 to 180.
    double start = placement.Mirrors() ? turn - endAngle : turn + startAngle;
    start = std::fmod(start, 360.0);
    if (start < 0.0)
        start += 360.0;
    arc.startAngle = start;
    arc.endAngle = start + sweep;
    return arc;
}

namespace {

void PlacePosition(const Placement& placement, double* x, double* y, double* z, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // The placed point is held in p until all three coordinates are read, since the arrays are
        // overwritten in place and each result may depend on x, y and z.
        const SpacePoint p = placement.Point(x[i], y[i], z[i]);
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
    }
}

void SetEllipseRow(ValueBuffers& b, std::size_t i, const PlacedEllipse& e) {
    using E = EllipseValues;
    b.a(E::kCentreX)[i] = e.centre.x;
    b.a(E::kCentreY)[i] = e.centre.y;
    b.a(E::kCentreZ)[i] = e.centre.z;
    b.a(E::kMajorX)[i] = e.major.x;
    b.a(E::kMajorY)[i] = e.major.y;
    b.a(E::kMajorZ)[i] = e.major.z;
    b.a(E::kRatio)[i] = e.ratio;
    b.a(E::kStartParameter)[i] = e.startParameter;
    b.a(E::kEndParameter)[i] = e.endParameter;
}

// A polyline's vertices under a placement that does not keep circles: each bulged segment as chords.
unsigned int PlaceBulgedPolyline(const Placement& placement, unsigned int type, unsigned int& count,
                                 ValueBuffers& b) {
    using V = PolylineValues;
    // At least one row is present here, because PlaceValues calls this after finding a bulge that
    // is not zero; row 0 can thus be read.
    const std::size_t n = std::min<std::size_t>(count, b.Capacity());
    const bool closed = (CountOfValue(b.a(V::kFlags)[0]) & 1u) != 0;
    std::vector<SpacePoint> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back({b.a(V::kX)[i], b.a(V::kY)[i], b.a(V::kZ)[i]});
        // The last vertex is followed by the first. That closing segment exists just for a closed
        // polyline, so an open one ignores its last bulge.
        const std::size_t next = i + 1 < n ? i + 1 : 0;
        if (next == 0 && !closed)
            break;
        const std::optional<BulgeArc> arc = ArcOfBulge(
            {b.a(V::kX)[i], b.a(V::kY)[i]}, {b.a(V::kX)[next], b.a(V::kY)[next]}, b.a(V::kBulge)[i]);
        // Without an arc the segment is straight, and its two end vertices describe it fully.
        if (!arc)
            continue;
        // The number of chords follows the sweep, so a half turn gets half of kChordsPerTurn,
        // rounded up. The minimum of 2 keeps at least one point off the straight line between the
        // ends.
        const int chords = std::max(2, static_cast<int>(std::ceil(arc->sweep / kTurn * kChordsPerTurn)));
        // From the segment's start: the arc's start angle, or its end for a clockwise segment.
        const double from = (arc->clockwise ? arc->endAngle : arc->startAngle) * kRadiansPerDegree;
        const double step = (arc->clockwise ? -arc->sweep : arc->sweep) / chords;
        // Only inner points are added: the start is already in the list and the end is the next
        // vertex. They are computed before placing, while the segment is still circular.
        for (int k = 1; k < chords; ++k)
            points.push_back({arc->centre.x + arc->radius * std::cos(from + k * step),
                              arc->centre.y + arc->radius * std::sin(from + k * step), b.a(V::kZ)[i]});
    }
    // Held aside before Fit resizes the buffers to the new number of points and put back into row
    // 0 afterwards.
    const double flags = b.a(V::kFlags)[0];
    b.Fit(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SpacePoint p = placement.Point(points[i].x, points[i].y, points[i].z);
        b.a(V::kX)[i] = p.x;
        b.a(V::kY)[i] = p.y;
        b.a(V::kZ)[i] = p.z;
        b.a(V::kBulge)[i] = 0.0;
    }
    b.a(V::kFlags)[0] = flags;
    b.a(V::kVertexCount)[0] = static_cast<double>(points.size());
    // The count is the caller's variable, so the caller learns here that the polyline now has more
    // rows.
    count = static_cast<unsigned int>(points.size());
    return type;
}

} // namespace

// Overwrites the rows with their placed values and returns the type they now have. The caller must
// go on with the returned type and count, since arcs and circles may turn into ellipses and
// polylines may grow.
unsigned int PlaceValues(const Placement& placement, unsigned int type, unsigned int& count,
                         ValueBuffers& b) {
    const std::size_t rows = std::min<std::size_t>(count, b.Capacity());
    switch (type) {
    case kTypeLine:
    case kTypeRay: {
        using V = LineValues;
        PlacePosition(placement, b.a(V::kStartX), b.a(V::kStartY), b.a(V::kStartZ), rows);
        if (type == kTypeLine) {
            PlacePosition(placement, b.a(V::kEndX), b.a(V::kEndY), b.a(V::kEndZ), rows);
            break;
        }
        // A ray's second triple is a direction, so it is turned and scaled but not moved by the
        // offset.
        for (std::size_t i = 0; i < rows; ++i) {
            const SpacePoint d = placement.Direction(b.a(V::kEndX)[i], b.a(V::kEndY)[i], b.a(V::kEndZ)[i]);
            b.a(V::kEndX)[i] = d.x;
            b.a(V::kEndY)[i] = d.y;
            b.a(V::kEndZ)[i] = d.z;
        }
        break;
    }
    case kTypePoint:
        PlacePosition(placement, b.a(PointValues::kX), b.a(PointValues::kY), b.a(PointValues::kZ), rows);
        break;
    case kTypeArc:
    case kTypeCircle: {
        using A = ArcValues;
        // Decided once for the whole batch, because a single returned type describes all its rows.
        const bool round = placement.KeepsCircles();
        for (std::size_t i = 0; i < rows; ++i) {
            const SpacePoint centre{b.a(A::kCentreX)[i], b.a(A::kCentreY)[i], b.a(A::kCentreZ)[i]};
            // Centre, radius and angles are copied out before anything is stored, since
            // SetEllipseRow writes the row in a different layout.
            const double radius = b.a(A::kRadius)[i];
            const double start = type == kTypeCircle ? 0.0 : b.a(A::kStartAngle)[i];
            const double end = type == kTypeCircle ? 360.0 : b.a(A::kEndAngle)[i];
            if (round) {
                const PlacedArc arc = PlaceArc(placement, centre, radius, start, end);
                b.a(A::kCentreX)[i] = arc.centre.x;
                b.a(A::kCentreY)[i] = arc.centre.y;
                b.a(A::kCentreZ)[i] = arc.centre.z;
                b.a(A::kRadius)[i] = arc.radius;
                b.a(A::kStartAngle)[i] = type == kTypeCircle ? 0.0 : arc.startAngle;
                b.a(A::kEndAngle)[i] = type == kTypeCircle ? 360.0 : arc.endAngle;
                continue;
            }
            const PlacedEllipse e = PlaceArcAsEllipse(placement, centre, radius, start, end);
            SetEllipseRow(b, i, e);
        }
        return round ? type : static_cast<unsigned int>(kTypeEllipse);
    }
    case kTypeEllipse: {
        using E = EllipseValues;
        for (std::size_t i = 0; i < rows; ++i) {
            const PlacedEllipse e =
                PlaceEllipse(placement, {b.a(E::kCentreX)[i], b.a(E::kCentreY)[i], b.a(E::kCentreZ)[i]},
                             {b.a(E::kMajorX)[i], b.a(E::kMajorY)[i], b.a(E::kMajorZ)[i]}, b.a(E::kRatio)[i],
                             b.a(E::kStartParameter)[i], b.a(E::kEndParameter)[i]);
            SetEllipseRow(b, i, e);
        }
        break;
    }
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        using V = PolylineValues;
        // Chords are needed only when a bulge would stop being circular. Straight polylines take
        // the simple path under any placement.
        if (!placement.KeepsCircles() &&
            std::any_of(b.a(V::kBulge), b.a(V::kBulge) + rows, [](double bulge) { return bulge != 0.0; }))
            return PlaceBulgedPolyline(placement, type, count, b);
        PlacePosition(placement, b.a(V::kX), b.a(V::kY), b.a(V::kZ), rows);
        // A bulge's sign tells which way the segment curves, which a mirror reverses. Its size
        // stays right because the placement keeps circles.
        if (placement.Mirrors())
            for (std::size_t i = 0; i < rows; ++i)
                b.a(V::kBulge)[i] = -b.a(V::kBulge)[i];
        break;
    }
    case kTypeSpline: {
        using S = SplineValues;
        // A spline's points are counted by values in row 0, not by count, and control and fit
        // points differ in number. Both are limited to the buffers' capacity.
        const std::size_t controls =
            std::min<std::size_t>(CountOfValue(b.a(S::kControlCount)[0]), b.Capacity());
        const std::size_t fits = std::min<std::size_t>(CountOfValue(b.a(S::kFitCount)[0]), b.Capacity());
        PlacePosition(placement, b.a(S::kControlX), b.a(S::kControlY), b.a(S::kControlZ), controls);
        PlacePosition(placement, b.a(S::kFitX), b.a(S::kFitY), b.a(S::kFitZ), fits);
        break;
    }
    default:
        break;
    }
    return type;
}

} // namespace kw
