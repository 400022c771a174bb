// The points that bound each kind of curve in the XY plane. Boxes are made of these points: an arc
// gives its end points and every axis point its sweep passes, an ellipse its end points and the points
// of vertical and horizontal tangent within its sweep, a polyline its vertices and the arcs of its
// bulged segments, a spline points on its curve plus its control and fit points (the curve lies within
// the hull of its control points).
//
// The points go to a sink in a fixed order, since the box of an entity is widened point by point and
// a box that is still flat after a point is opened by a small margin.
#pragma once

#include <cfloat>
#include <cstddef>

#include "kw/SplineEvaluation.h"

namespace kw {

class ExtentsSink {
public:
    virtual void AddPoint(double x, double y) = 0;

protected:
    ~ExtentsSink() = default;
};

// A box in the XY plane, empty until the first point; NaN coordinates never enter it.
struct ExtentsBox final : ExtentsSink {
    double minX = DBL_MAX;
    double minY = DBL_MAX;
    double maxX = -DBL_MAX;
    double maxY = -DBL_MAX;

    bool IsEmpty() const { return minX == DBL_MAX || minY == DBL_MAX; }
    void AddPoint(double x, double y) override {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    }
};

// Angles in degrees, the sweep counter-clockwise from start to end; an end below the start is taken
// one turn further. Gives the axis points within the sweep (both ends included), then the start point
// and the end point.
void AddArcExtents(ExtentsSink& sink, double centreX, double centreY, double startAngle, double endAngle,
                   double radius);

// An ellipse arc: centre, major-axis end point relative to the centre, ratio of minor to major axis,
// start and end parameters in radians (an end below the start is taken one turn further). Gives the
// points at every quarter parameter within [start, end] (the ends of the axes), then those within it
// where the tangent is vertical or horizontal (beyond the axis ends when the ellipse is rotated),
// then the start point and the end point.
void AddEllipseExtents(ExtentsSink& sink, double centreX, double centreY, double majorX, double majorY,
                       double ratio, double startParameter, double endParameter);

struct PolylineVertices {
    const double* x = nullptr;
    const double* y = nullptr;
    // tan(sweep / 4) of the segment that starts at each vertex; positive counter-clockwise.
    const double* bulge = nullptr;
    std::size_t count = 0;
    bool closed = false;
};

// A polyline's flags value (group 70, as packed) says closed when its bit 1 is set; other bits (linetype
// generation, 3D) do not open a closed outline.
bool IsClosedPolyline(double flags);

// Every vertex of a straight segment, and the arc points of every bulged one; a closed polyline has a
// segment from its last vertex back to its first.
void AddPolylineExtents(ExtentsSink& sink, const PolylineVertices& polyline);

struct SplineFitPoints {
    const double* x = nullptr;
    const double* y = nullptr;
    std::size_t count = 0;
};

// The curve point at every knot value (in the span that holds it, else the span used for the knot
// before), then every control point, then every fit point. Weights are not applied.
void AddSplineExtents(ExtentsSink& sink, const SplineCurve& curve, const SplineFitPoints& fitPoints);

} // namespace kw
