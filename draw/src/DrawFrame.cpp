// The rendering context and the frame: creation, the fixed GL state, background, axis icon, and the
// setters that only store state.
#include "Draw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace kw {

namespace {

// Sets up the OpenGL context and runs each frame around it. Create picks a pixel format, sets the
// fixed state once and leaves no context current; Begin makes the context current on the caller's
// device, and End flushes, shows the frame and lets the context go. Between them come BackGround,
// then BeginEntities and EndEntities, which bracket the entities with a matrix push and pop. What
// is drawn directly here must first flush the segment batch, because waiting segments take on the
// matrix and blend state in force when they are finally sent. The setters at the end keep values
// for later drawing.
constexpr double kPerspectiveEye = 500.0;
constexpr double kPerspectiveEntityEye = 600.0;
// Puts the origin of the entities left of and below the centre, by 230 times the aspect across and
// 230 down: with an aspect of 1.5 that is 345 and 230. BeginEntities and DrawAxisIcon must apply
// the same shift, or the icon leaves the entities' origin.
constexpr double kPerspectiveShift = 230.0;
constexpr GLint kAxisSlices = 20;

// This is only a request: ChoosePixelFormat answers with a format number, and Create gives up when
// that is 0.
PixelFormatDescriptor WindowPixelFormat() {
    PixelFormatDescriptor format;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 32;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// GLU draws one band per stack; the icon is a fixed number of pixels long, so more stacks than pixels
// add nothing but time when the drawing is zoomed far out (a length in drawing units can be huge).
GLint Stacks(double length, double pixels) {
    // Written as a negated test so that a NaN length also ends here and never reaches the cast.
    // With a limit of 50, a length of 3.7 gives 3 stacks and one of 1e9 gives 50.
    if (!(length >= 1.0))
        return 0;
    return static_cast<GLint>(std::min(length, pixels));
}

// Fences came with OpenGL 3.2 and, before it, with ARB_sync; the version text starts with
// "major.minor".
bool HasFences() {
    // glGetString returns null when no context is current, so Create may call this only after
    // MakeCurrent.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
        std::isdigit(static_cast<unsigned char>(version[2]))) {
        // Single digits are enough: "4.6" passes on its major number and "3.2" on both, while
        // "3.1" goes on to the extension list.
        const int major = version[0] - '0', minor = version[2] - '0';
        if (major > 3 || (major == 3 && minor >= 2))
            return true;
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_sync") != nullptr;
}

} // namespace

// Failures come back as S_FALSE, which the SUCCEEDED macro counts as success, so a caller has to
// compare with S_OK.
HRESULT CDraw::Create(long lDC) {
    const PixelFormatDescriptor request = WindowPixelFormat();
    const int format = ChoosePixelFormat(lDC, request);
    if (format == 0 || !SetPixelFormat(lDC, format))
        return S_FALSE;
    m_context = CreateContext(lDC);
    if (m_context == 0 || !MakeCurrent(lDC, m_context))
        return S_FALSE;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Lets glColor drive the material, so the lit axis icon takes its colours from SendColour;
    // BeginFrame chooses which material properties follow.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // CountSentVertices reads this before it creates a fence, so it must be settled while the
    // context is still current.
    m_canHandOver = HasFences();
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The smaller of the two limits holds for width and height alike: 16384 by 8192 gives 8192.
    m_maxViewport = std::min(viewport[0], viewport[1]);
    MakeCurrent(0, 0);
    m_created = true;
    return S_OK;
}

HRESULT CDraw::Destroy(long) {
    if (!m_created)
        return S_FALSE;
    DiscardSegments();
    ForgetPicture();
    MakeCurrent(0, 0);
    if (m_context != 0)
        DeleteContext(m_context);
    // The picture's texture and the recording went with the context.
    m_pictureTexture = 0;
    // Only the names are zeroed, with no GL delete calls, since no context is current any more to
    // receive them.
    m_recordList = 0;
    m_recording = m_recordingKept = false;
    m_textureWidth = m_textureHeight = 0;
    m_context = 0;
    m_basis.clear();
    m_basis.shrink_to_fit();
    m_splineShapes.Clear();
    m_basisKnots = 0;
    m_basisDegree = 0;
    return S_OK;
}

// The clear has to follow BeginFrame, which makes the context current.
HRESULT CDraw::Begin(long lDC) {
    if (!m_created)
        return S_FALSE;
    BeginFrame(lDC);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return S_OK;
}

// Does the frame's preparation apart from clearing. Cached knowledge of the GL state is thrown
// away here, so the first SendColour of a frame really issues its colour.
void CDraw::BeginFrame(long lDC) {
    // Segments left from a call made without a current context would land in this frame.
    DiscardSegments();
    MakeCurrent(lDC, m_context);
    // A recording a frame left open is not whole.
    if (m_recording)
        DropRecording();
    ForgetAppliedSizes();
    m_colourSent = false;
    m_frameElevation = Elevation();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

// The flush comes first so that the last segments and held-back previews are still part of the
// frame. It can also drop a recording that has grown too large, through CountSentVertices, which
// is why m_recording is tested only afterwards.
HRESULT CDraw::End(long lDC) {
    if (!m_created)
        return S_FALSE;
    FlushSegments();
    if (m_recording)
        EndRecording();
    ShowFrame(lDC);
    MakeCurrent(0, 0);
    return S_OK;
}

HRESULT CDraw::BackGround(std::int32_t) {
    if (!m_created)
        return S_FALSE;
    FlushSegments();
    // The background is opaque: blended, it would come out the same, at the cost of reading back
    // every pixel of the window.
    glDisable(GL_BLEND);
    // PlacePerspectiveEye overwrites the modelview matrix, so the caller's matrix is saved here
    // and restored after the quad.
    glPushMatrix();
    if (IsPerspective()) {
        PlacePerspectiveEye(kPerspectiveEye);
        // The quad lies at z = -500 and the eye at z = 500, so it is seen from 1000 away. With an
        // aspect of 1.5 it runs from -750 to 750 across and from -500 to 500 up.
        const double halfWidth = kPerspectiveEye * m_aspect;
        glBegin(GL_QUADS);
        Colour({0, 76, 25});
        SendColour();
        glVertex3d(-halfWidth, -kPerspectiveEye, -kPerspectiveEye);
        glVertex3d(halfWidth, -kPerspectiveEye, -kPerspectiveEye);
        // The colour changes between the vertices of one quad, and GL blends from the lower pair
        // to the upper pair. Colour only marks the new value as unsent; without SendColour the
        // quad would stay in one colour.
        Colour({0, 0, 50});
        SendColour();
        glVertex3d(halfWidth, kPerspectiveEye, -kPerspectiveEye);
        glVertex3d(-halfWidth, kPerspectiveEye, -kPerspectiveEye);
        glEnd();
    } else {
        PlanBackground(kBackgroundElevation);
    }
    glPopMatrix();
    glEnable(GL_BLEND);
    return S_OK;
}

// Relies on BackGround having turned blending off and on the matrix in force mapping drawing
// units, since the corners come straight from m_view.
void CDraw::PlanBackground(double z) {
    // One pixel wider than the window on each side, so no edge row is left uncovered.
    const double x0 = m_view.x0 - m_unitX, y0 = m_view.y0 - m_unitY;
    const double x1 = m_view.x1 + m_unitX, y1 = m_view.y1 + m_unitY;
    glBegin(GL_QUADS);
    Colour(m_bottomColour);
    SendColour();
    glVertex3d(x0, y0, z);
    glVertex3d(x1, y0, z);
    Colour(m_topColour);
    SendColour();
    glVertex3d(x1, y1, z);
    glVertex3d(x0, y1, z);
    glEnd();
}

// Replaces the current matrix instead of multiplying into it, so call it only between glPushMatrix
// and glPopMatrix. Looking down the z axis with y up, it amounts to a shift by -eyeDistance along
// z.
void CDraw::PlacePerspectiveEye(double eyeDistance) {
    glLoadIdentity();
    gluLookAt(0.0, 0.0, eyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// The plan view's icon reaches 62 pixels from its anchor along x and y and 6 across (the cones' radius);
// a rectangle clear of that box by a margin gets none of its pixels.
namespace {
constexpr double kAxisIconNear = 8.0, kAxisIconFar = 64.0;
} // namespace

// Gives left, top, right and bottom in pixels counted from the top of the window, while the anchor
// is counted from the bottom. In perspective, or without a usable pixel size, it falls back to the
// whole window.
std::array<int, 4> CDraw::AxisIconRectangle() const {
    if (IsPerspective() || !(m_unitX > 0) || !(m_unitY > 0))
        return {0, 0, static_cast<int>(m_width), static_cast<int>(m_height)};
    const double anchorX = (m_axisX - m_view.x0) / m_unitX, anchorY = (m_axisY - m_view.y0) / m_unitY;
    // Limited before the cast, because converting a double outside the range of int is undefined,
    // and a far-off anchor can be that large.
    const auto pixel = [](double value) { return static_cast<int>(std::clamp(value, -1e6, 1e6)); };
    // With the anchor at 100, 50 and a height of 600 this gives 92, 486, 164, 558. Floor and ceil
    // round outwards, so no partly covered pixel is lost.
    return {pixel(std::floor(anchorX - kAxisIconNear)), pixel(m_height - std::ceil(anchorY + kAxisIconFar)),
            pixel(std::ceil(anchorX + kAxisIconFar)), pixel(m_height - std::floor(anchorY - kAxisIconNear))};
}

// Answers true whenever it cannot tell, so the icon is then drawn rather than left out. Only the
// last entry of m_regions is tested, in pixels counted from the bottom.
bool CDraw::RegionMeetsAxisIcon() const {
    constexpr double kNear = kAxisIconNear, kFar = kAxisIconFar;
    if (IsPerspective() || m_regions.empty() || !(m_unitX > 0) || !(m_unitY > 0))
        return true;
    const auto& [x, y, width, height] = m_regions.back();
    const double anchorX = (m_axisX - m_view.x0) / m_unitX, anchorY = (m_axisY - m_view.y0) / m_unitY;
    // Edges that merely touch do not meet: with the anchor at x = 100 the box ends at 164, and a
    // region starting at 164 is clear of it.
    return !(anchorX + kFar <= x || anchorX - kNear >= x + width || anchorY + kFar <= y ||
             anchorY - kNear >= y + height);
}

void CDraw::DrawAxisIcon() {
    struct Arrow {
        Rgb colour;
        double axisX, axisY, axisZ;
        bool planOnly;
    };
    // gluCylinder builds along +z, and the 90 degree turn about the given axis aims it: blue ends
    // up along x and green along y. Red turns about z itself and so keeps pointing along z,
    // towards the viewer in plan view.
    static constexpr Arrow kArrows[] = {
        {{200, 0, 0}, 0.0, 0.0, -1.0, true},
        {{0, 200, 0}, -1.0, 0.0, 0.0, false},
        {{0, 0, 200}, 0.0, 1.0, 0.0, false},
    };
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    glEnable(GL_LIGHTING);
    for (const Arrow& arrow : kArrows) {
        // Skipped before the push, so the matrix stack stays balanced.
        if (arrow.planOnly && IsPerspective())
            continue;
        glPushMatrix();
        Colour(arrow.colour);
        SendColour();
        if (IsPerspective()) {
            PlacePerspectiveEye(kPerspectiveEntityEye);
            glTranslated(-kPerspectiveShift * m_aspect, -kPerspectiveShift, 0.0);
            glRotated(90.0, arrow.axisX, arrow.axisY, arrow.axisZ);
            gluCylinder(quadric, 1.2, 1.2, 40.0, kAxisSlices, 40);
            glTranslated(0.0, 0.0, 40.0);
            gluCylinder(quadric, 3.0, 0.0, 10.0, kAxisSlices, 10);
        } else {
            glTranslated(m_axisX, m_axisY, -50.0);
            glRotated(90.0, arrow.axisX, arrow.axisY, arrow.axisZ);
            gluCylinder(quadric, m_axisRadius, m_axisRadius, m_axisLength, kAxisSlices,
                        Stacks(m_axisLength, 50));
            // Moves to the end of the shaft, where the cone starts; the shift follows the rotation
            // and so runs along the arrow.
            glTranslated(0.0, 0.0, m_axisLength);
            gluCylinder(quadric, m_arrowRadius, 0.0, m_arrowLength, kAxisSlices, Stacks(m_arrowLength, 12));
        }
        glPopMatrix();
    }
    glDisable(GL_LIGHTING);
    gluDeleteQuadric(quadric);
}

// Pushes a matrix that EndEntities pops, so the two must be called in pairs. The icon is drawn
// before the push because it sets up its own matrices.
HRESULT CDraw::BeginEntities(std::int32_t withoutAxisIcon) {
    if (!m_created)
        return S_FALSE;
    FlushSegments();
    if (withoutAxisIcon == 0 && (!m_regionFrame || RegionMeetsAxisIcon()))
        DrawAxisIcon();
    glPushMatrix();
    if (IsPerspective()) {
        PlacePerspectiveEye(kPerspectiveEntityEye);
        glTranslated(-kPerspectiveShift * m_aspect, -kPerspectiveShift, 0.0);
    }
    // Empties the pick name stack for the entities that follow; GL ignores the call outside
    // selection mode.
    glInitNames();
    return S_OK;
}

HRESULT CDraw::EndEntities(std::int32_t) {
    if (!m_created)
        return S_FALSE;
    // Must precede the pop: waiting segments need the entity matrix when they are drawn.
    FlushSegments();
    glPopMatrix();
    return S_OK;
}

// Needs no flush, because each batched segment was stored with its own colour; only later vertices
// take the new one.
HRESULT CDraw::SetLineColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    m_lineColour = {Red, Green, Blue};
    Colour(m_lineColour);
    return S_OK;
}

// Unlike the plain setters around it, this hands the width on to ApplyLineWidth at once.
HRESULT CDraw::SetLineWidth(double dLineWidth) {
    m_lineWidth = dLineWidth;
    ApplyLineWidth(static_cast<GLfloat>(dLineWidth));
    return S_OK;
}

HRESULT CDraw::SetPointSize(double dPointSize) {
    m_pointSize = static_cast<float>(dPointSize);
    return S_OK;
}

HRESULT CDraw::SetNURBSParam(double dTolerance, double dLine, double dRadius, std::int32_t bShowSplineArc,
                             std::int32_t lType) {
    m_splineTolerance = dTolerance;
    m_splineLine = dLine;
    m_splineRadius = dRadius;
    m_showSplineArc = bShowSplineArc;
    m_splineMethod = lType;
    return S_OK;
}

// Shows at the next plan background; the perspective one has fixed colours.
HRESULT CDraw::SetBackgroundTop(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    m_topColour = {Red, Green, Blue};
    return S_OK;
}

HRESULT CDraw::SetBackgroundBottom(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    m_bottomColour = {Red, Green, Blue};
    return S_OK;
}

HRESULT CDraw::SetViewPort(std::int32_t lViewPort) {
    m_viewPort = lViewPort;
    return S_OK;
}

} // namespace kw
