// Offsets of single entities: the side tests of ellipses and splines, and the offset of a spline's
// control polygon with its clean-up (close points merged, loops cut out, spikes removed). Free
// functions without drawing state; the drawing class applies them to selected entities.
#pragma once

#include <cstdint>
#include <vector>

namespace kw::offset {

// Side tests: direction = +1 or -1, so that moving by direction x distance along the entity's normal
// goes toward the pick point.
int ModifyOffset_GetDirection_ELLIPSE(double& direction, double centerX, double centerY, double centerZ,
                                      double majorX, double majorY, double majorZ, double ratio,
                                      double startParameter, double endParameter, double pickX, double pickY,
                                      double pickZ);
int ModifyOffset_GetDirection_SPLINE(double& direction, unsigned int degree, unsigned int knotCount,
                                     const double* knots, unsigned int controlCount, const double* controlX,
                                     const double* controlY, const double* weights, double pickX,
                                     double pickY);

// Intersection of the line through (x1, y1)-(x2, y2) with the line through (x3, y3)-(x4, y4): t1 along
// the first, t2 along the second, s the parameter solved directly. Parallel or degenerate lines give
// (x3, y3), s = 0, t1 = 1, t2 = 0.
int GetCrossPosition(double& x, double& y, double& s, double& t1, double& t2, double x1, double y1, double x2,
                     double y2, double x3, double y3, double x4, double y4);
// 1 when (x, y) lies in the axis-parallel rectangle of the two corners, else 0.
int PointInRect(double x, double y, double x1, double y1, double x2, double y2);

// Control polygon clean-up, in place; Z values are carried along unchanged.
int Modify_Neighbor(unsigned int count, double* x, double* y, double* z, double grid);
int Modify_Cross(unsigned int count, double* x, double* y, double* z);
int Modify_Acute(unsigned int count, double* x, double* y, double* z, double limit);

// The grid of the spline offset: 10^trunc(log10(distance)) x 0.1.
double GetSplineGrid(double distance);
// value truncated toward zero to a multiple of 1 / steps (64-bit, so large coordinates do not wrap);
// values too large for that are returned unchanged.
double TruncateToStep(double value, double steps);

// Offsets a cleaned control polygon by the signed distance d, joining consecutive offset edges at
// the intersections of their lines. closed: the first and last control points coincide.
void OffsetControlPolygon(std::vector<double>& x, std::vector<double>& y, double d, double grid, bool closed);

} // namespace kw::offset
