// Conversion of a B-spline into a chain of lines and arcs, for cutting machines that know no splines.
// The geometry lives here as free functions over small interfaces, so that it can be exercised without
// a drawing; CKwDxf's members NurbsToPolyLine, NurbsTo3Arc and Find3PointArc are thin calls into it.
#pragma once

#include <cstddef>

namespace kw::spline_conversion {

struct Point {
    double x, y;
};

// The circle through three points and the counter-clockwise arc from the first to the last point
// that passes the middle one. Angles in degrees; cross is twice the signed triangle area, set to 0
// (with centre, radius and angles 0) when the points are too close to a line for a circle.
struct ThreePointArc {
    double centerX = 0, centerY = 0;
    double startAngle = 0, endAngle = 0;
    double radius = 0;
    double cross = 0;
};

ThreePointArc Find3PointArc(const double* x, const double* y);

// The polynomial piece of one knot span, evaluated at any parameter.
class SpanEvaluator {
public:
    virtual ~SpanEvaluator() = default;
    virtual Point At(double t) = 0;
};

// Receives the converted chain in parameter order.
class ChainOutput {
public:
    virtual ~ChainOutput() = default;
    virtual void Line(Point from, Point to) = 0;
    virtual void Arc(Point center, double radius, double startAngle, double endAngle) = 0;
};

struct Tolerances {
    double spline; // largest radial deviation of the samples from the found circle
    double line;   // compared with twice the triangle area (a squared length), as stored settings expect
    double radius; // arcs at or above this radius become chords
};

// Halving an interval this many times goes below the parameter resolution of a double for every span
// of an ordinary knot vector, so only degenerate input (non-finite or enormous coordinates, tolerances
// no interval can meet) gets this deep; such a span then finishes with chords instead of running on.
constexpr int kMaximumSubdivisionDepth = 64;

// Pieces one spline may become. Real splines become a few dozen; one with enormous coordinates or
// knot values would otherwise become billions and exhaust the memory. Once a spline has used them
// up, every interval still to convert becomes its chord.
constexpr std::size_t kMaximumPiecesPerSpline = 100000;

// Converts the interval t0 .. t1 of one span, halving it until each piece is flat enough for the line
// tolerance or close enough to its three-point circle for the spline tolerance. piecesLeft is the
// spline's remaining budget of pieces, shared by all its spans.
void ConvertInterval(double t0, double t1, SpanEvaluator& curve, const Tolerances& tolerances,
                     ChainOutput& output, std::size_t& piecesLeft);

// Whether the evaluation of span may run: it reads knots span - degree .. span + degree + 1 and control
// points span - degree .. span. Knot vectors that are not clamped have non-empty spans for which this
// does not hold; those lie outside the curve's domain and are not converted. Degrees above what the
// evaluation serves are not converted either.
bool SpanCanBeEvaluated(int span, int degree, int knotCount, int controlCount);

// Walks the knot spans of a spline as the explode command always has: a step of 5 % of the knot range
// divided by the knot count carries the parameter past each converted span, so spans shorter than the
// step are passed over. The visitor is called with each span to convert. Returns -1 when knotCount < 2.
class SpanVisitor {
public:
    virtual ~SpanVisitor() = default;
    virtual void ConvertSpan(int span) = 0;
};

int WalkKnotSpans(int degree, int knotCount, const double* knots, int controlCount, SpanVisitor& visitor);

} // namespace kw::spline_conversion
