// The view geometry: which part of the drawing is visible at which scale, and how size changes, zoom
// and pan move it.
#include "Draw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace kw {

namespace {

constexpr double kSizeDepth = 100000.0;
constexpr double kViewChangeDepth = 1000.0;
constexpr double kRangeMargin = 0.001;
constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.01;
constexpr double kFarPlane = 10000.0;

} // namespace

void CDraw::SetUnits(double unitX, double unitY) {
    m_unitX = unitX;
    m_unitY = unitY;
    m_unit = std::sqrt(unitX * unitX + unitY * unitY);
}

void CDraw::ApplyProjection(double depth) {
    if (IsPerspective())
        gluPerspective(kFieldOfView, m_aspect, kNearPlane, kFarPlane);
    else
        glOrtho(m_view.x0, m_view.x1, m_view.y0, m_view.y1, -depth, depth);
}

void CDraw::BeginViewChange(long lDC) {
    FlushSegments();
    MakeCurrent(lDC, m_context);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void CDraw::EndViewChange(bool keepRange) {
    ApplyProjection(keepRange ? kSizeDepth : kViewChangeDepth);
    if (!IsPerspective()) {
        if (!keepRange)
            ToRange();
        PlaceAxisIcon();
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    MakeCurrent(0, 0);
}

void CDraw::ToRange() {
    const double xc = (m_view.x0 + m_view.x1) / 2.0;
    const double yc = (m_view.y0 + m_view.y1) / 2.0;
    if (m_height >= m_width) {
        const double half = (m_view.y1 - m_view.y0) * m_aspect / 2.0;
        m_range = {m_view.x0, yc - half, m_view.x1, yc + half};
    } else {
        const double half = (m_view.x1 - m_view.x0) / m_aspect / 2.0;
        m_range = {xc - half, m_view.y0, xc + half, m_view.y1};
    }
}

void CDraw::PlaceAxisIcon() {
    // Sizes in pixels times drawing units per pixel: the icon keeps its size on screen.
    const double s = m_unitX;
    m_axisLength = 50.0 * s;
    m_axisRadius = 3.0 * s;
    m_arrowLength = 12.0 * s;
    m_arrowRadius = 6.0 * s;
    auto anchor = [s](double low, double high) {
        if (low > 6.0 * s)
            return low + 6.0 * s;
        if (high < 62.0 * s)
            return high - 62.0 * s;
        return 0.0;
    };
    m_axisX = anchor(m_view.x0, m_view.x1);
    m_axisY = anchor(m_view.y0, m_view.y1);
}

HRESULT CDraw::SetViewRange(double dX0, double dY0, double dX1, double dY1) {
    const double mx = std::fabs(dX1 - dX0) * kRangeMargin;
    const double my = std::fabs(dY1 - dY0) * kRangeMargin;
    const double w = std::fabs((dX1 + mx) - (dX0 - mx));
    const double h = std::fabs((dY1 + my) - (dY0 - my));
    if (h <= w)
        m_range = {dX0 - mx, dY0 - my - (w - h) / 2.0, dX1 + mx, dY1 + my + (w - h) / 2.0};
    else
        m_range = {dX0 - mx - (h - w) / 2.0, dY0 - my, dX1 + mx + (h - w) / 2.0, dY1 + my};
    return S_OK;
}

HRESULT CDraw::Size(long lDC, std::int32_t cx, std::int32_t cy) {
    if (!m_created)
        return S_FALSE;
    // The window's buffers are made anew at another size, whatever size comes later.
    if (m_pictureInBackBuffer && (cx != m_pictureWidth || (cy == 0 ? 1 : cy) != m_pictureHeight))
        ForgetPicture();
    m_width = cx;
    m_height = cy == 0 ? 1 : cy;
    m_aspect = m_width / m_height;
    BeginViewChange(lDC);
    glViewport(0, 0, cx, static_cast<GLsizei>(m_height));
    if (!IsPerspective()) {
        if (m_height >= m_width) {
            const double h = m_range.y1 - m_range.y0;
            const double g = (h / m_aspect - h) / 2.0;
            m_view = {m_range.x0, m_range.y0 - g, m_range.x1, m_range.y1 + g};
        } else {
            const double w = m_range.x1 - m_range.x0;
            const double f = (w * m_aspect - w) / 2.0;
            m_view = {m_range.x0 - f, m_range.y0, m_range.x1 + f, m_range.y1};
        }
        SetUnits((m_view.x1 - m_view.x0) / m_width, (m_view.y1 - m_view.y0) / m_height);
    }
    EndViewChange(true);
    return S_OK;
}

HRESULT CDraw::GetDrawPosition(std::int32_t lX, std::int32_t lY, double* dX, double* dY, double* dZ) {
    double x = 0, y = 0;
    if (!IsPerspective()) {
        x = m_view.x0 + lX * m_unitX;
        y = m_view.y1 - lY * m_unitY;
    }
    if (dX)
        *dX = x;
    if (dY)
        *dY = y;
    if (dZ)
        *dZ = 0;
    return S_OK;
}

HRESULT CDraw::SetMouseWheel(long lDC, std::int16_t zDelta, std::int32_t lX, std::int32_t lY, double dScale) {
    double px = 0, py = 0;
    GetDrawPosition(lX, lY, &px, &py, nullptr);
    BeginViewChange(lDC);
    if (!IsPerspective()) {
        const double f = zDelta > 0 ? 1.0 - dScale : 1.0 + dScale;
        const double width = (m_view.x1 - m_view.x0) * f;
        const double height = (m_view.y1 - m_view.y0) * f;
        m_view.x0 = px - (px - m_view.x0) * f;
        m_view.y0 = py - (py - m_view.y0) * f;
        m_view.x1 = m_view.x0 + width;
        m_view.y1 = m_view.y0 + height;
        SetUnits(width / m_width, height / m_height);
    }
    EndViewChange(false);
    return S_OK;
}

HRESULT CDraw::SetZoomWindow(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1,
                             std::int32_t lY1) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    GetDrawPosition(lX0, lY0, &ax, &ay, nullptr);
    GetDrawPosition(lX1, lY1, &bx, &by, nullptr);
    BeginViewChange(lDC);
    if (!IsPerspective()) {
        const double xmin = std::min(ax, bx), xmax = std::max(ax, bx);
        const double ymin = std::min(ay, by), ymax = std::max(ay, by);
        const double dx = xmax - xmin, dy = ymax - ymin;
        const double width = m_view.x1 - m_view.x0, height = m_view.y1 - m_view.y0;
        const double k = std::max(dx / width, dy / height);
        m_view.x0 = xmin - (width * k - dx) / 2.0;
        m_view.x1 = m_view.x0 + width * k;
        m_view.y0 = ymin - (height * k - dy) / 2.0;
        m_view.y1 = m_view.y0 + height * k;
        SetUnits(width * k / m_width, height * k / m_height);
    }
    EndViewChange(false);
    return S_OK;
}

HRESULT CDraw::SetZoomPan(long lDC, std::int32_t lX, std::int32_t lY) {
    BeginViewChange(lDC);
    if (!IsPerspective()) {
        const double dx = lX * m_unitX, dy = lY * m_unitY;
        m_view.x0 -= dx;
        m_view.x1 -= dx;
        m_view.y0 += dy;
        m_view.y1 += dy;
    }
    EndViewChange(false);
    return S_OK;
}

HRESULT CDraw::SetViewPosition(long lDC, double dX0, double dY0, double dZ0, double dX1, double dY1,
                               double dZ1) {
    BeginViewChange(lDC);
    if (!IsPerspective()) {
        m_view = {dX0, dY0, dX1, dY1};
        SetUnits(dZ0, dZ1);
    }
    EndViewChange(false);
    return S_OK;
}

HRESULT CDraw::GetDrawSize(double* pXmin, double* pYmin, double* pZmin, double* pXmax, double* pYmax,
                           double* pZmax) {
    const double values[6] = {m_view.x0, m_view.y0, 0.0, m_view.x1, m_view.y1, 0.0};
    double* outputs[6] = {pXmin, pYmin, pZmin, pXmax, pYmax, pZmax};
    for (int i = 0; i < 6; ++i)
        if (outputs[i])
            *outputs[i] = values[i];
    return S_OK;
}

HRESULT CDraw::GetViewPosition(double* pX0, double* pY0, double* pZ0, double* pX1, double* pY1, double* pZ1) {
    const double values[6] = {m_view.x0, m_view.y0, m_unitX, m_view.x1, m_view.y1, m_unitY};
    double* outputs[6] = {pX0, pY0, pZ0, pX1, pY1, pZ1};
    for (int i = 0; i < 6; ++i)
        if (outputs[i])
            *outputs[i] = values[i];
    return S_OK;
}

} // namespace kw
