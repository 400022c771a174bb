// The entity primitives: each pushes its pick name around its geometry and, when selected, draws it
// stippled and adds its grips and guides afterwards, outside the name.
#include "Draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kw {

namespace {

constexpr Rgb kGripColour = {255, 0, 0};
constexpr Rgb kGuideColour = {0, 0, 255};
constexpr float kGripSize = 7.0f;
// Curves take at least this step in radians: a full turn has at most about 630 vertices however large
// the curve is on screen.
constexpr double kSmallestAngleStep = 0.01;
constexpr double kArcPixelsPerStep = 5.0;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr std::size_t kMaximumCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

double AngleStep(double step) {
    return step >= kSmallestAngleStep ? step : kSmallestAngleStep;
}

// The directions from `from`, turned counter-clockwise by 0, step, 2 step, ... while not past sweep,
// then `to`, the direction at the sweep's end, each given to the vertex as its cosine and sine. Between
// the ends the direction is carried by rotating by the step instead of computed per vertex: over the at
// most 630 steps of a turn that drifts by about 1e-13 of the radius, far below a pixel.
template <typename Vertex>
void TurnStrip(PlanePoint from, PlanePoint to, double sweep, double step, Vertex vertex) {
    const auto steps = static_cast<long>(std::ceil(kFullTurn / kSmallestAngleStep)) + 1;
    // A curve small on screen has no vertex between its ends, and then no rotation to prepare.
    double cosStep = 1.0, sinStep = 0.0;
    if (step <= sweep) {
        cosStep = std::cos(step);
        sinStep = std::sin(step);
    }
    double c = from.x, s = from.y;
    for (long k = 0; k <= steps; ++k) {
        if (!(static_cast<double>(k) * step <= sweep))
            break;
        vertex(c, s);
        const double rotated = c * cosStep - s * sinStep;
        s = s * cosStep + c * sinStep;
        c = rotated;
    }
    vertex(to.x, to.y);
}

// The parameter range from start to end as the directions TurnStrip turns through. A sweep beyond a
// full turn retraces the same curve, so it is cut to one turn and the vertex count stays bounded.
struct Turn {
    PlanePoint from, to;
    double sweep;
};

Turn TurnOf(double start, double end) {
    if (end - start > kFullTurn)
        end = start + kFullTurn;
    return {{std::cos(start), std::sin(start)}, {std::cos(end), std::sin(end)}, end - start};
}

template <typename Vertex>
void SweepStrip(double start, double end, double step, Vertex vertex) {
    const Turn turn = TurnOf(start, end);
    TurnStrip(turn.from, turn.to, turn.sweep, step, vertex);
}

} // namespace

std::size_t CountFromDouble(double value) {
    if (!(value >= 1.0))
        return 0;
    if (value >= static_cast<double>(kMaximumCount))
        return kMaximumCount;
    return static_cast<std::size_t>(value);
}

void CDraw::ApplyLineWidth(float width) {
    if (width != m_appliedLineWidth) {
        FlushSegments();
        ApplyRendererLineWidth(width);
    }
}

void CDraw::ApplyPointSize(float size) {
    if (size != m_appliedPointSize) {
        FlushSegments();
        ApplyRendererPointSize(size);
    }
}

void CDraw::ForgetAppliedSizes() {
    m_appliedLineWidth = -1.0f;
    m_appliedPointSize = -1.0f;
}

void CDraw::PushName(std::uint32_t name) {
    if (m_picking)
        glPushName(name);
}

void CDraw::PopName() {
    if (m_picking)
        glPopName();
}

void CDraw::BeginSelected(std::int32_t bSelect) {
    if (bSelect) {
        FlushSegments();
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(m_stippleFactor, m_stippleSelected);
        m_stippled = true;
    }
}

void CDraw::EndSelected(std::int32_t bSelect) {
    if (bSelect) {
        glDisable(GL_LINE_STIPPLE);
        m_stippled = false;
    }
}

void CDraw::Grip(double x, double y, double z, Rgb colour) {
    ApplyPointSize(kGripSize);
    FlushSegments();
    Colour(colour);
    SendColour();
    NoteElevation(z);
    glBegin(GL_POINTS);
    glVertex3d(x, y, z);
    glEnd();
}

void CDraw::GuideStrip(const double* start, const double* centre, const double* end) {
    ApplyLineWidth(1.0f);
    FlushSegments();
    Colour(kGuideColour);
    SendColour();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(m_stippleFactor, m_stippleGuide);
    NoteElevation(start[2]);
    NoteElevation(centre[2]);
    NoteElevation(end[2]);
    glBegin(GL_LINE_STRIP);
    glVertex3dv(start);
    glVertex3dv(centre);
    glVertex3dv(end);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void CDraw::ArcStrip(double cx, double cy, double z, double startDegrees, double endDegrees, double radius) {
    const Turn turn = TurnOf(startDegrees / kDegreesPerRadian, endDegrees / kDegreesPerRadian);
    ArcStrip(cx, cy, z, turn.from, turn.to, turn.sweep, radius);
}

void CDraw::ArcStrip(double cx, double cy, double z, PlanePoint from, PlanePoint to, double sweep,
                     double radius) {
    const double step = AngleStep(kArcPixelsPerStep * m_unit / radius);
    BeginRun();
    TurnStrip(from, to, sweep, step,
              [&](double c, double s) { RunVertex(cx + radius * c, cy + radius * s, z); });
    EndRun();
}

void CDraw::TurnedArc(double cx, double cy, double z, PlanePoint from, PlanePoint to, double sweep,
                      double radius, std::int32_t bSelect, std::uint32_t nNum) {
    BeginSelected(bSelect);
    PushName(nNum);
    ArcStrip(cx, cy, z, from, to, sweep, radius);
    PopName();
    EndSelected(bSelect);
    if (bSelect) {
        const double start[3] = {cx + radius * from.x, cy + radius * from.y, z};
        const double centre[3] = {cx, cy, z};
        const double end[3] = {cx + radius * to.x, cy + radius * to.y, z};
        Grip(cx, cy, z, kGripColour);
        Grip(start[0], start[1], z, kGripColour);
        Grip(end[0], end[1], z, kGripColour);
        GuideStrip(start, centre, end);
    }
    Colour(m_lineColour);
}

HRESULT CDraw::Line(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1,
                    std::int32_t bSelect, std::uint32_t nNum) {
    BeginSelected(bSelect);
    PushName(nNum);
    BeginRun();
    RunVertex(dX0, dY0, dZ0);
    RunVertex(dX1, dY1, dZ1);
    EndRun();
    PopName();
    EndSelected(bSelect);
    if (bSelect) {
        Grip(dX0, dY0, dZ0, kGripColour);
        Grip(dX1, dY1, dZ1, kGripColour);
    }
    Colour(m_lineColour);
    return S_OK;
}

HRESULT CDraw::Arc(double dCx, double dCy, double dZ, double dSAngle, double dEAngle, double dRadius,
                   std::int32_t bSelect, std::uint32_t nNum) {
    const Turn turn = TurnOf(dSAngle / kDegreesPerRadian, dEAngle / kDegreesPerRadian);
    TurnedArc(dCx, dCy, dZ, turn.from, turn.to, turn.sweep, dRadius, bSelect, nNum);
    return S_OK;
}

HRESULT CDraw::Point(double dX, double dY, double dZ, std::int32_t bSelect, std::uint32_t nNum) {
    BeginSelected(bSelect);
    PushName(nNum);
    if (bSelect)
        Grip(dX, dY, dZ, kGripColour);
    ApplyPointSize(bSelect ? 2.0f * m_pointSize : m_pointSize);
    FlushSegments();
    Colour(m_lineColour);
    SendColour();
    NoteElevation(dZ);
    glBegin(GL_POINTS);
    glVertex3d(dX, dY, dZ);
    glEnd();
    PopName();
    EndSelected(bSelect);
    Colour(m_lineColour);
    return S_OK;
}

HRESULT CDraw::Ellipse(double dCx, double dCy, double dCz, double dX, double dY, double, double dRatio,
                       double dS, double dE, std::int32_t bSelect, std::uint32_t nNum) {
    const double major = std::sqrt(dX * dX + dY * dY);
    const double minor = major * dRatio;
    const double rotation = std::atan2(dY, dX);
    const double cosRotation = std::cos(rotation), sinRotation = std::sin(rotation);
    auto at = [&](double c, double s, double* vertex) {
        vertex[0] = dCx + major * c * cosRotation - minor * s * sinRotation;
        vertex[1] = dCy + major * c * sinRotation + minor * s * cosRotation;
        vertex[2] = dCz;
    };
    BeginSelected(bSelect);
    PushName(nNum);
    BeginRun();
    SweepStrip(dS, dE, AngleStep(m_unitX / major), [&](double c, double s) {
        double vertex[3];
        at(c, s, vertex);
        RunVertex(vertex[0], vertex[1], vertex[2]);
    });
    EndRun();
    PopName();
    EndSelected(bSelect);
    if (bSelect) {
        double start[3], end[3];
        const double centre[3] = {dCx, dCy, dCz};
        at(std::cos(dS), std::sin(dS), start);
        at(std::cos(dE), std::sin(dE), end);
        ApplyLineWidth(1.0f);
        Grip(dCx, dCy, dCz, kGripColour);
        Grip(start[0], start[1], start[2], kGripColour);
        Grip(end[0], end[1], end[2], kGripColour);
        GuideStrip(start, centre, end);
    }
    Colour(m_lineColour);
    return S_OK;
}

HRESULT CDraw::LWPolyLine(const double* pX, const double* pY, const double* pZ, const double* pBulge,
                          std::int32_t nClose, std::int32_t nCount, std::int32_t bSelect,
                          std::uint32_t nNum) {
    if (nCount < 1 || !pX || !pY || !pZ || !pBulge)
        return S_OK;
    const std::size_t count = static_cast<std::size_t>(nCount);
    // The closing segment reads vertex 0 again instead of a copy in element nCount, so the caller's
    // arrays are only read, and only within their nCount elements.
    const std::size_t segments = nClose == 1 ? count : count - 1;
    // A pick pass records a hit per straight segment, and a selected outline restarts its stipple at
    // every segment; otherwise a run of straight segments is one strip, the same segments in fewer
    // calls.
    const bool runs = !m_picking && !bSelect;
    bool runOpen = false;
    BeginSelected(bSelect);
    PushName(nNum);
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t next = i + 1 < count ? i + 1 : 0;
        const double px = pX[i], py = pY[i], pz = pZ[i];
        const double qx = pX[next], qy = pY[next], qz = pZ[next];
        const double bulge = pBulge[i];
        const bool straight = bulge == 0.0 || std::isnan(bulge);
        if (straight && runs) {
            if (!runOpen) {
                BeginRun();
                RunVertex(px, py, pz);
                runOpen = true;
            }
            RunVertex(qx, qy, qz);
            continue;
        }
        if (runOpen) {
            EndRun();
            runOpen = false;
        }
        if (straight) {
            Line(px, py, pz, qx, qy, qz, bSelect, nNum);
            continue;
        }
        const auto arc = ArcOfBulge({px, py}, {qx, qy}, bulge);
        if (!arc) {
            Line(px, py, pz, qx, qy, qz, bSelect, nNum);
            continue;
        }
        const double cx = arc->centre.x, cy = arc->centre.y, radius = arc->radius;
        const PlanePoint atP{(px - cx) / radius, (py - cy) / radius};
        const PlanePoint atQ{(qx - cx) / radius, (qy - cy) / radius};
        // Clockwise from P to Q is drawn counter-clockwise from Q to P.
        if (arc->clockwise)
            TurnedArc(cx, cy, pz, atQ, atP, arc->sweep, radius, bSelect, nNum);
        else
            TurnedArc(cx, cy, pz, atP, atQ, arc->sweep, radius, bSelect, nNum);
    }
    if (runOpen)
        EndRun();
    PopName();
    EndSelected(bSelect);
    return S_OK;
}

HRESULT CDraw::Ray(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1,
                   std::int32_t bSelect, std::uint32_t nNum) {
    // Far enough along the direction to leave any view of the window's width.
    const double reach = m_width * 1000.0;
    BeginSelected(bSelect);
    PushName(nNum);
    BeginRun();
    RunVertex(dX0, dY0, dZ0);
    RunVertex(dX1 * reach, dY1 * reach, dZ1 * reach);
    EndRun();
    PopName();
    EndSelected(bSelect);
    if (bSelect)
        Grip(dX0, dY0, dZ0, kGripColour);
    Colour(m_lineColour);
    return S_OK;
}

} // namespace kw
