// The view geometry: which part of the drawing is visible at which scale, and how size changes, zoom
// and pan move it.
#include "Draw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kw {

namespace {

constexpr double kSizeDepth = 100000.0;
constexpr double kViewChangeDepth = 1000.0;
constexpr double kRangeMargin = 0.001;
constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.01;
constexpr double kFarPlane = 10000.0;

// The plan view's projection is anchored where the view was last set by anything but a pan (its scale,
// size or place): drawing coordinates go to the band [-1, -0.5] of normalised device coordinates, both
// ways, in a viewport 2 * kAnchorHalf pixels square placed so that the window lies inside that band. A pan
// by whole pixels then leaves the projection as it is and moves only the viewport, by whole pixels. The
// renderer's window coordinate of a vertex is its band coordinate (a float the pan does not change) times
// kAnchorHalf, which lies in [-8192, -4096] and so is a multiple of 2^-11, plus the viewport's whole
// offset from 4096 to 8192: the sum lies in [-4096, 4096], is itself a multiple of 2^-11 and so a float,
// and comes out exact. A panned frame is therefore the earlier one moved pixel for pixel. Two clip
// planes keep what is drawn inside the band, where the sum stays exact.
constexpr int kAnchorHalf = 8192;
// Pixels the window keeps from the band's edges: a point, grip or wide line clipped there draws nothing
// into the window.
constexpr int kAnchorMargin = 16;

// The viewport's offset (its centre) along one axis for a window of size pixels panned by pan pixels
// from the anchor: the window's centre sits at the band's centre, -0.75, before any pan.
int AnchorOffset(int size, int pan) {
    return 3 * kAnchorHalf / 4 + size / 2 - pan;
}

// Whether the window, panned so, still lies inside the band with the margin.
bool InsideBand(int size, int pan) {
    const int offset = AnchorOffset(size, pan);
    return offset - kAnchorHalf <= -kAnchorMargin && offset - kAnchorHalf / 2 >= size + kAnchorMargin;
}

} // namespace

void CDraw::SetUnits(double unitX, double unitY) {
    m_unitX = unitX;
    m_unitY = unitY;
    m_unit = std::sqrt(unitX * unitX + unitY * unitY);
}

void CDraw::Anchor() {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    m_anchored = !IsPerspective() && m_maxViewport >= 2 * kAnchorHalf && m_unitX > 0 && m_unitY > 0 &&
                 std::isfinite(m_view.x0) && std::isfinite(m_view.y0) && InsideBand(width, 0) &&
                 InsideBand(height, 0);
    m_anchorView = m_view;
    m_panX = m_panY = 0;
    ++m_anchorGeneration;
}

CDraw::BandMapping CDraw::Band() const {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    const double scaleX = 1.0 / (m_unitX * kAnchorHalf), scaleY = 1.0 / (m_unitY * kAnchorHalf);
    // The anchor view's left and bottom edges go to the band's centre less half the window.
    const double startX = -0.75 - static_cast<double>(width / 2) / kAnchorHalf;
    const double startY = -0.75 - static_cast<double>(height / 2) / kAnchorHalf;
    return {scaleX, scaleY, startX - m_anchorView.x0 * scaleX, startY - m_anchorView.y0 * scaleY};
}

void CDraw::ApplyProjection(double depth) {
    m_depth = depth;
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    if (IsPerspective() || !m_anchored) {
        glViewport(0, 0, width, height);
        if (IsPerspective())
            gluPerspective(kFieldOfView, m_aspect, kNearPlane, kFarPlane);
        else
            glOrtho(m_view.x0, m_view.x1, m_view.y0, m_view.y1, -depth, depth);
        return;
    }
    glViewport(AnchorOffset(width, m_panX) - kAnchorHalf, AnchorOffset(height, m_panY) - kAnchorHalf,
               2 * kAnchorHalf, 2 * kAnchorHalf);
    const BandMapping band = Band();
    GLdouble matrix[16] = {};
    matrix[0] = band.scaleX;
    matrix[5] = band.scaleY;
    matrix[10] = -1.0 / depth;
    matrix[12] = band.offsetX;
    matrix[13] = band.offsetY;
    matrix[15] = 1.0;
    glLoadMatrixd(matrix);
}

// Planes in drawing coordinates (the model-view matrix is the identity here) where the band ends at -0.5.
void CDraw::ApplyClipPlanes() {
    if (IsPerspective() || !m_anchored) {
        glDisable(GL_CLIP_PLANE0);
        glDisable(GL_CLIP_PLANE1);
        return;
    }
    const BandMapping band = Band();
    const GLdouble planeX[4] = {-band.scaleX, 0, 0, -band.offsetX - 0.5};
    const GLdouble planeY[4] = {0, -band.scaleY, 0, -band.offsetY - 0.5};
    glClipPlane(GL_CLIP_PLANE0, planeX);
    glClipPlane(GL_CLIP_PLANE1, planeY);
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
}

void CDraw::BeginViewChange(long lDC) {
    FlushSegments();
    MakeCurrent(lDC, m_context);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void CDraw::EndViewChange(bool keepRange, bool wholePixelPan) {
    if (!wholePixelPan)
        Anchor();
    ApplyProjection(keepRange ? kSizeDepth : kViewChangeDepth);
    if (!IsPerspective()) {
        if (!keepRange)
            ToRange();
        PlaceAxisIcon();
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ApplyClipPlanes();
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
    bool wholePixelPan = false;
    if (!IsPerspective()) {
        const long panX = static_cast<long>(m_panX) - lX, panY = static_cast<long>(m_panY) + lY;
        const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
        wholePixelPan = m_anchored && std::abs(panX) <= kAnchorHalf && std::abs(panY) <= kAnchorHalf &&
                        InsideBand(width, static_cast<int>(panX)) &&
                        InsideBand(height, static_cast<int>(panY));
        if (wholePixelPan) {
            // From the anchor, so that pans there and back give the same view.
            m_panX = static_cast<int>(panX);
            m_panY = static_cast<int>(panY);
            m_view = {m_anchorView.x0 + m_panX * m_unitX, m_anchorView.y0 + m_panY * m_unitY,
                      m_anchorView.x1 + m_panX * m_unitX, m_anchorView.y1 + m_panY * m_unitY};
        } else {
            const double dx = lX * m_unitX, dy = lY * m_unitY;
            m_view.x0 -= dx;
            m_view.x1 -= dx;
            m_view.y0 += dy;
            m_view.y1 += dy;
        }
    }
    EndViewChange(false, wholePixelPan);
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
