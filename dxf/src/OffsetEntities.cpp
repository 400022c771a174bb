// Side tests of ellipses and splines: a reference point on the entity near the pick point, the
// normal there, and which of the two nudged points lies nearer to the pick point.
#include "kw/OffsetEntities.h"
#include "kw/PlaneGeometry.h"
#include "kw/SplineEvaluation.h"

#include <cmath>

namespace kw::offset {

namespace {

// Length of the step taken to either side along the unit normal. Only the two resulting distances
// are compared with each other, so the step does not depend on the offset distance.
constexpr double kSideNudge = 0.01;
// Fraction of a knot span between two samples of the spline side test.
constexpr double kSampleStep = 0.2;
// A sample is retained as the start of the next chord only when it moved more than this.
constexpr double kSampleSeparation = 0.001;
constexpr double kInitialNearest = 999999999999999.0;

double DistanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// The added turn makes angles from -360 upwards come out in 0 to 360, so that -90 gives 270. The
// results of atan2 lie within that range.
double NormalizeDegrees(double angle) {
    return std::fmod(angle + 360.0, 360.0);
}

// Returns the sign of the normal that leads towards the pick point. For q = (0, 0), normal (0, -1)
// and pick (0, 5) the squared distances are 25.1001 and 24.9001, so the result is -1. A tie gives
// +1, and so does a normal of length zero.
double SideOfNudge(double qx, double qy, double nx, double ny, double pickX, double pickY) {
    const double plus = DistanceSquared(qx + kSideNudge * nx, qy + kSideNudge * ny, pickX, pickY);
    const double minus = DistanceSquared(qx - kSideNudge * nx, qy - kSideNudge * ny, pickX, pickY);
    return minus < plus ? -1.0 : 1.0;
}

} // namespace

// Takes the nearest of up to three points of the ellipse, the two ends of the arc and the point at
// the pick's own angle, and tests the sides of the normal there. The normal points outward, so +1
// means that both half axes grow, as ModifyOffset_ELLIPSE expects.
int ModifyOffset_GetDirection_ELLIPSE(double& direction, double centerX, double centerY, double centerZ,
                                      double majorX, double majorY, double majorZ, double ratio,
                                      double startParameter, double endParameter, double pickX, double pickY,
                                      double pickZ) {
    (void)centerZ;
    (void)majorZ;
    (void)pickZ;
    const double a = std::sqrt(majorX * majorX + majorY * majorY);
    const double b = a * ratio;
    const double phi = std::atan2(majorY, majorX);
    // The pick point in the ellipse's own frame, where the major axis lies along X.
    const double px = pickX - centerX;
    const double py = pickY - centerY;
    // Turns the pick about the centre by -phi. With the major axis along +Y, a pick one unit above
    // the centre lands one unit to its right, on the major axis of this frame.
    const double rx = centerX + px * std::cos(-phi) - py * std::sin(-phi);
    const double ry = centerY + px * std::sin(-phi) + py * std::cos(-phi);
    const double start = NormalizeDegrees(startParameter * kDegreesPerRadian);
    // The end is kept above the start so that end - start is the swept angle. A start of 270 and
    // an end of 90 give 450, a sweep of 180; equal angles give a full turn.
    double end = NormalizeDegrees(endParameter * kDegreesPerRadian);
    if (end <= start)
        end += 360.0;
    const double psi = NormalizeDegrees(std::atan2(ry - centerY, rx - centerX) * kDegreesPerRadian);
    // Angle from the start on to the pick, counted the way the arc runs. With a start of 270 and
    // psi at 10 it is 100, which lies inside a sweep of 180 although 10 is less than 270.
    const double delta = std::fmod(psi - start + 360.0, 360.0);
    auto pointAt = [&](double degrees, double& x, double& y) {
        x = centerX + a * std::cos(degrees / kDegreesPerRadian);
        y = centerY + b * std::sin(degrees / kDegreesPerRadian);
    };
    double x = 0.0;
    double y = 0.0;
    pointAt(start, x, y);
    double nearest = DistanceSquared(x, y, rx, ry);
    double q = start;
    pointAt(end, x, y);
    if (DistanceSquared(x, y, rx, ry) < nearest) {
        nearest = DistanceSquared(x, y, rx, ry);
        q = end;
    }
    // The bounds are strict because both ends have been tried already. A pick direction outside
    // the arc leaves the nearer end as the reference point.
    if (delta > 0.0 && delta < end - start) {
        pointAt(psi, x, y);
        if (DistanceSquared(x, y, rx, ry) < nearest)
            q = psi;
    }
    double qx = 0.0;
    double qy = 0.0;
    pointAt(q, qx, qy);
    // For the point (a cos q, b sin q) the tangent is (-a sin q, b cos q), and this vector is
    // square to it and points outward. It has no length when both half axes are 0, hence the guard
    // before the division.
    double nx = b * std::cos(q / kDegreesPerRadian);
    double ny = a * std::sin(q / kDegreesPerRadian);
    const double length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0) {
        nx /= length;
        ny /= length;
    }
    // The point, the normal and the pick must all be in the ellipse's own frame, so the turned
    // pick is passed and not pickX and pickY.
    direction = SideOfNudge(qx, qy, nx, ny, rx, ry);
    return 0;
}

// Samples the curve span by span, finds the sample nearest to the pick and takes the chord leading
// up to it as the tangent there. The direction is set to +1 first, so it has a value on each early
// return; the return value is 0 in all cases.
int ModifyOffset_GetDirection_SPLINE(double& direction, unsigned int degree, unsigned int knotCount,
                                     const double* knots, unsigned int controlCount, const double* controlX,
                                     const double* controlY, const double* weights, double pickX,
                                     double pickY) {
    direction = 1.0;
    if (degree > static_cast<unsigned int>(kMaxSplineDegree) || knotCount < 2 || controlCount == 0)
        return 0;
    const SplineCurve curve{static_cast<int>(degree),
                            knots,
                            knotCount,
                            controlX,
                            controlY,
                            controlCount,
                            RationalWeights(weights, controlCount, controlCount),
                            controlCount};
    SplineBasisTable basis(static_cast<int>(degree));
    double nearest = kInitialNearest;
    bool haveSample = false;
    bool haveChord = false;
    SplinePoint retained;
    SplinePoint chordStart;
    SplinePoint q;
    for (unsigned int span = 0; span + 1 < knotCount; ++span) {
        const double k0 = knots[span];
        const double k1 = knots[span + 1];
        // Repeated knots make spans without length, which hold no curve to sample.
        if (!(k0 < k1))
            continue;
        basis.Prepare(static_cast<int>(span));
        for (int m = 0;; ++m) {
            // Each parameter is worked out from m afresh, so rounding does not add up. A span from
            // 0 to 1 is sampled at 0, 0.2, 0.4, 0.6 and 0.8; its end is left to the next span.
            const double t = k0 + m * kSampleStep * (k1 - k0);
            if (!(t < k1))
                break;
            SplinePoint sample;
            if (!EvaluateSplineSpan(curve, static_cast<int>(span), t, basis, sample))
                continue;
            // The first sample only starts the first chord. It cannot be the nearest point itself,
            // as no chord leads up to it.
            if (!haveSample) {
                retained = sample;
                haveSample = true;
                continue;
            }
            const double distance = std::sqrt(DistanceSquared(sample.x, sample.y, pickX, pickY));
            if (distance < nearest) {
                nearest = distance;
                q = sample;
                // The chord's start is stored before retained moves on to this sample below; in
                // the other order the chord would have no length and no normal.
                chordStart = retained;
                haveChord = true;
            }
            if (std::fabs(sample.x - retained.x) > kSampleSeparation ||
                std::fabs(sample.y - retained.y) > kSampleSeparation)
                retained = sample;
        }
    }
    // Fewer than two usable samples, or none nearer than the initial limit, leave no chord, and
    // the +1 set at the start stands.
    if (!haveChord)
        return 0;
    const double dx = q.x - chordStart.x;
    const double dy = q.y - chordStart.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The normal to the right of travel, (dy, -dx) / length, the same side that ModifyOffset_LINE
    // treats as positive. A chord without length gives a zero normal and so the +1 of a tie.
    const double nx = length > 0.0 ? dy / length : 0.0;
    const double ny = length > 0.0 ? -dx / length : 0.0;
    direction = SideOfNudge(q.x, q.y, nx, ny, pickX, pickY);
    return 0;
}

} // namespace kw::offset
