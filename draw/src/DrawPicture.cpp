// The kept picture: each frame's pixels kept, so that a later frame can start from them and redraw only
// rectangles of the window (a hover highlight that moved, an exposed window). Where the surface shows a
// frame by copying the back buffer into the window, the back buffer itself keeps the picture and a region
// frame draws straight over it. Elsewhere the swap leaves the back buffer undefined, so the frame is
// copied into a texture before it (the copy stays inside the renderer), and a region frame starts by
// drawing that texture over the window, texel for pixel. A region frame clears its rectangles and clips
// everything to them: the pixels inside come out as a whole frame would draw them, provided everything
// that reaches them is drawn again.
#include "Draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kw {

namespace {

// A moved picture's background lies deeper than this share of the depth range, its entities (at
// elevations within kFlatestElevation of 0) shallower, in both the ranges a plan view uses (1000 and
// 100000): the background at 0.0005 or more, the entities at 0.00025 or less, the range's middle 0.
constexpr double kScrollDepthThreshold = 0.0007;
constexpr double kFlatestElevation = 0.5;

// Texture sides are powers of two, which every renderer takes.
int TextureSide(int pixels) {
    int side = 1;
    while (side < pixels)
        side *= 2;
    return side;
}

} // namespace

HRESULT CDraw::KeepPicture(std::int32_t bKeep) {
    m_keepPicture = bKeep != 0;
    if (!m_keepPicture)
        ForgetPicture();
    return S_OK;
}

// The texture itself goes with the context; a context may not be current here.
void CDraw::ForgetPicture() {
    m_pictureWidth = m_pictureHeight = 0;
    m_pictureInBackBuffer = false;
    m_regionFrame = false;
}

HRESULT CDraw::BeginRecording() {
    if (!m_created)
        return S_FALSE;
    FlushSegments();
    if (m_recording)
        glEndList();
    if (m_recordList == 0)
        m_recordList = glGenLists(1);
    m_recordingKept = false;
    if (m_recordList == 0)
        return S_FALSE;
    // What the recording draws first sets its own sizes and colour, whatever a replay follows.
    ForgetAppliedSizes();
    m_colourSent = false;
    m_recordedVertices = 0;
    glNewList(m_recordList, GL_COMPILE_AND_EXECUTE);
    m_recording = true;
    return S_OK;
}

HRESULT CDraw::EndRecording() {
    if (!m_created || !m_recording)
        return S_FALSE;
    FlushSegments();
    if (!m_recording)
        return S_FALSE;
    glEndList();
    m_recording = false;
    m_recordingKept = true;
    m_recordElevation = m_frameElevation;
    return S_OK;
}

void CDraw::DropRecording() {
    glEndList();
    // An empty list frees what the renderer held for the recording.
    glNewList(m_recordList, GL_COMPILE);
    glEndList();
    m_recording = false;
    m_recordingKept = false;
}

HRESULT CDraw::Replay() {
    if (!m_created || !m_recordingKept || m_recording)
        return S_FALSE;
    FlushSegments();
    glCallList(m_recordList);
    m_frameElevation.Merge(m_recordElevation);
    // The recording left its own sizes and colour.
    ForgetAppliedSizes();
    m_colourSent = false;
    return S_OK;
}

HRESULT CDraw::BeginRegion(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1) {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    if (!m_created || !m_keepPicture || m_pictureWidth == 0 || m_pictureWidth != width ||
        m_pictureHeight != height)
        return S_FALSE;
    BeginFrame(lDC);
    if (!m_pictureInBackBuffer)
        RestorePicture();
    m_regions.clear();
    m_regionFrame = true;
    glEnable(GL_SCISSOR_TEST);
    ClearRegion(lX0, lY0, lX1, lY1);
    return S_OK;
}

HRESULT CDraw::NextRegion(std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1) {
    if (!m_created || !m_regionFrame)
        return S_FALSE;
    FlushSegments();
    ForgetAppliedSizes();
    m_colourSent = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ClearRegion(lX0, lY0, lX1, lY1);
    return S_OK;
}

// Clips to the window rectangle (client pixels from the top-left corner) and clears it.
void CDraw::ClearRegion(std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1) {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    const int x0 = std::clamp(std::min(lX0, lX1), 0, width), x1 = std::clamp(std::max(lX0, lX1), 0, width);
    const int y0 = std::clamp(std::min(lY0, lY1), 0, height), y1 = std::clamp(std::max(lY0, lY1), 0, height);
    // Window rows count from the top, the renderer's from the bottom.
    const std::array<int, 4> region{x0, height - y1, x1 - x0, y1 - y0};
    m_regions.push_back(region);
    glScissor(region[0], region[1], region[2], region[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The kept picture over the whole window, pixel for pixel: the texture replaces the colour (no blending,
// depth or lighting), sampled at the nearest texel in a projection of window pixels.
void CDraw::RestorePicture() {
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, m_pictureWidth, m_pictureHeight);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_pictureTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, m_pictureWidth, 0, m_pictureHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const double s = static_cast<double>(m_pictureWidth) / m_textureWidth;
    const double t = static_cast<double>(m_pictureHeight) / m_textureHeight;
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2i(0, 0);
    glTexCoord2d(s, 0);
    glVertex2i(m_pictureWidth, 0);
    glTexCoord2d(s, t);
    glVertex2i(m_pictureWidth, m_pictureHeight);
    glTexCoord2d(0, t);
    glVertex2i(0, m_pictureHeight);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
}

HRESULT CDraw::BeginScroll(long lDC, std::int32_t* pDX, std::int32_t* pDY, std::int32_t* pIcon) {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    if (!m_created || !m_keepPicture || !m_pictureInBackBuffer || m_pictureWidth != width ||
        m_pictureHeight != height || !m_anchored || m_pictureAnchor != m_anchorGeneration ||
        !m_pictureElevation.flat || std::fabs(m_pictureElevation.z) > kFlatestElevation || IsPerspective())
        return S_FALSE;
    // Window pixels move right as the pan from the anchor falls, and up as it grows.
    const int dx = m_picturePanX - m_panX, up = m_picturePanY - m_panY;
    if (std::abs(dx) >= width || std::abs(up) >= height)
        return S_FALSE;
    BeginFrame(lDC);
    ShiftPicture(dx, up);
    m_regions.clear();
    m_regionFrame = true;
    glEnable(GL_SCISSOR_TEST);
    if (pDX)
        *pDX = dx;
    if (pDY)
        *pDY = -up;
    if (pIcon) {
        const std::array<int, 4> now = AxisIconRectangle();
        const std::array<int, 8> icons{m_pictureIcon[0] + dx,
                                       m_pictureIcon[1] - up,
                                       m_pictureIcon[2] + dx,
                                       m_pictureIcon[3] - up,
                                       now[0],
                                       now[1],
                                       now[2],
                                       now[3]};
        std::copy(icons.begin(), icons.end(), pIcon);
    }
    return S_OK;
}

void CDraw::ShiftPicture(int dx, int dy) {
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    const int w = width - std::abs(dx), h = height - std::abs(dy);
    const int fromX = std::max(-dx, 0), fromY = std::max(-dy, 0), toX = std::max(dx, 0),
              toY = std::max(dy, 0);
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glViewport(0, 0, width, height);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(toX, toY);
    // The colour without the depth test (which then writes no depth), the depth with a test that always
    // passes and no colour.
    glDisable(GL_DEPTH_TEST);
    glCopyPixels(fromX, fromY, w, h, GL_COLOR);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCopyPixels(fromX, fromY, w, h, GL_DEPTH);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    // The background is fixed to the window: drawn again where the moved picture shows it, the pixels
    // deeper than every entity of the picture (all at one elevation near 0), whichever of the two depth
    // ranges drew them. The depths stay as they are.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(toX, toY, w, h);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    PlanBackground(-kScrollDepthThreshold * m_depth);
    glPopMatrix();
    glPopAttrib();
}

// At End. While pictures are kept, a surface that can copy the frame into the window keeps it in the back
// buffer; else the frame goes into the texture before the swap: a region frame's rectangles where the
// texture holds the rest, the whole window otherwise.
void CDraw::ShowFrame(long lDC) {
    const bool regionFrame = m_regionFrame;
    if (m_regionFrame) {
        m_regionFrame = false;
        glDisable(GL_SCISSOR_TEST);
    }
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    if (regionFrame)
        m_pictureElevation.Merge(m_frameElevation);
    else
        m_pictureElevation = m_frameElevation;
    m_pictureAnchor = m_anchored ? m_anchorGeneration : 0;
    m_picturePanX = m_panX;
    m_picturePanY = m_panY;
    m_pictureIcon = AxisIconRectangle();
    if (m_keepPicture && kw::CopyToFront(lDC, 0, 0, width, height)) {
        m_pictureInBackBuffer = true;
        m_pictureWidth = width;
        m_pictureHeight = height;
        m_regions.clear();
        return;
    }
    StorePicture(regionFrame && !m_pictureInBackBuffer);
    m_pictureInBackBuffer = false;
    glFlush();
    kw::SwapBuffers(lDC);
}

void CDraw::StorePicture(bool regionsOnly) {
    if (regionsOnly) {
        glBindTexture(GL_TEXTURE_2D, m_pictureTexture);
        for (const auto& region : m_regions)
            if (region[2] > 0 && region[3] > 0)
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, region[0], region[1], region[0], region[1], region[2],
                                    region[3]);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_regions.clear();
        return;
    }
    m_regions.clear();
    if (!m_keepPicture)
        return;
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    const int textureWidth = TextureSide(width), textureHeight = TextureSide(height);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (textureWidth > largest || textureHeight > largest) {
        ForgetPicture();
        return;
    }
    if (m_pictureTexture == 0)
        glGenTextures(1, &m_pictureTexture);
    glBindTexture(GL_TEXTURE_2D, m_pictureTexture);
    if (textureWidth != m_textureWidth || textureHeight != m_textureHeight) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        m_textureWidth = textureWidth;
        m_textureHeight = textureHeight;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pictureWidth = width;
    m_pictureHeight = height;
}

} // namespace kw
