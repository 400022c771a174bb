// Picking with the selection mode: a pass around a window point records the names of what it hits.
#include "Draw.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace kw {

HRESULT CDraw::PrepareSelect(long lDC, std::int32_t lX, std::int32_t lY, std::int32_t lSizeX,
                             std::int32_t lSizeY, std::int32_t lBufferSize, std::uint32_t* pSelectBuffer) {
    FlushSegments();
    MakeCurrent(lDC, m_context);
    ForgetAppliedSizes();
    // Without a buffer the pass records nothing, rather than letting the renderer write anywhere.
    glSelectBuffer(pSelectBuffer && lBufferSize > 0 ? lBufferSize : 0, pSelectBuffer);
    // The window's own viewport: the one the frame uses may be larger (DrawView.cpp).
    GLint viewport[4] = {0, 0, static_cast<GLint>(m_width), static_cast<GLint>(m_height)};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    m_picking = true;
    glInitNames();
    glLoadIdentity();
    gluPickMatrix(lX, viewport[3] - lY, lSizeX, lSizeY, viewport);
    if (IsPerspective())
        ApplyProjection(0.0);
    else
        glOrtho(m_view.x0, m_view.x1, m_view.y0, m_view.y1, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return S_OK;
}

HRESULT CDraw::GetSelected(long, std::int32_t* pHits) {
    FlushSegments();
    const GLint hits = glRenderMode(GL_RENDER);
    m_picking = false;
    if (pHits)
        *pHits = hits;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    MakeCurrent(0, 0);
    return S_OK;
}

} // namespace kw
