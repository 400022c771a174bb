// Spline-arc previews on the Draw control's side: recording them into the hold-back, holding back or
// drawing what was recorded (DrawPreviewHoldBack.h), and the renderer's line width and point size.
#include "Draw.h"

#include <GL/gl.h>

namespace kw {

void CDraw::ApplyRendererLineWidth(float width) {
    if (width != m_appliedLineWidth) {
        glLineWidth(width);
        m_appliedLineWidth = width;
    }
}

void CDraw::ApplyRendererPointSize(float size) {
    if (size != m_appliedPointSize) {
        glPointSize(size);
        m_appliedPointSize = size;
    }
}

void CDraw::EndPreview() {
    m_recordingPreview = false;
    m_previewRestoreWidth = static_cast<float>(m_lineWidth);
    if (m_previews.PreviewEmpty())
        return;
    // Held back only in the plan view, whose window coordinates are known here, and only when the width
    // it returns to is the one in use, so that nothing drawn meanwhile depends on the order.
    if (m_appliedLineWidth == m_previewRestoreWidth && m_previews.HoldBack(PreviewWindowOf()))
        return;
    FlushSegments();
}

void CDraw::DrawPreviews() {
    if (m_previews.Empty())
        return;
    const std::vector<PreviewPiece>& runs = m_previews.Arrange(PreviewWindowOf(), m_batch);
    ApplyRendererLineWidth(kPreviewLineWidth);
    BindBatchArrays();
    for (const PreviewPiece& run : runs) {
        if (run.mode == GL_POINTS)
            ApplyRendererPointSize(kPreviewPointSize);
        glDrawArrays(run.mode, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    ReleaseBatchArrays();
    ApplyRendererLineWidth(m_previewRestoreWidth);
    m_previews.Clear();
}

} // namespace kw
