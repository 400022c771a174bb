// The drawing's entry to spline evaluation: one point of a knot span's polynomial piece over the
// caller's basis table, for the extents, the conversion to lines and arcs, offsets and object snap.
#include "KwDxf.h"
#include "Records.h"

#include "kw/SplineEvaluation.h"

int CKwDxf::GetSplineData(double& x, double& y, int degree, int span, double t, const double* knots,
                          std::size_t knotCount, const double* controlX, const double* controlY,
                          std::size_t controlCount, double** basis) {
    const kw::SplineCurve curve{degree, knots, knotCount, controlX, controlY, controlCount};
    kw::SplinePoint point;
    if (!kw::EvaluateSplineSpan(curve, span, t, basis, point))
        return -1;
    x = point.x;
    y = point.y;
    return 0;
}
