// Segment batching (DrawSegmentBatch.h): the batch's arrays, and the Draw control's runs of vertices,
// which go into the batch, into a recorded preview, or straight to the renderer.
#include "Draw.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace kw {

namespace {

// The software renderer rasterizes what it has collected only when told to flush; told every so many
// vertices, its threads draw the first part of a large frame while the rest is still being sent.
constexpr std::size_t kVerticesPerHandOver = 1u << 13;
// Bounds a recording's memory in the renderer (it keeps about 32 bytes a vertex).
constexpr std::size_t kMostRecordedVertices = 1u << 23;

} // namespace

void CDraw::Colour(Rgb colour) {
    ColourWithAlpha(colour, 255);
}

void CDraw::ColourWithAlpha(Rgb colour, std::uint8_t alpha) {
    m_colour = colour;
    m_colourAlpha = alpha;
    m_colourSent = false;
}

void CDraw::SendColour() {
    if (m_colourSent)
        return;
    glColor4ub(m_colour.red, m_colour.green, m_colour.blue, m_colourAlpha);
    m_colourSent = true;
}

void SegmentBatch::Bind() const {
    constexpr GLsizei stride = sizeof(BatchVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &m_vertices.data()->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &m_vertices.data()->red);
}

void SegmentBatch::Release() {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    m_vertices.clear();
}

// Inline in RunVertex, its only caller: it runs for every batched segment.
[[gnu::always_inline]] inline void CDraw::BatchSegment(float x0, float y0, float z0, float x1, float y1,
                                                       float z1) {
    // A segment that may share a pixel with a held-back preview must come after it.
    if (m_previews.AnyHeldBack() && m_previews.Meets(x0, y0, x1, y1, m_appliedLineWidth, PreviewWindowOf()))
        FlushSegments();
    m_batch.Add(x0, y0, z0, x1, y1, z1, m_colour, m_colourAlpha);
    if (m_batch.Full())
        DrawSegments();
}

void CDraw::BindBatchArrays() {
    m_batch.Bind();
}

void CDraw::ReleaseBatchArrays() {
    CountSentVertices(m_batch.Size());
    m_batch.Release();
}

void CDraw::DrawSegments() {
    if (m_batch.Empty())
        return;
    BindBatchArrays();
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_batch.Size()));
    ReleaseBatchArrays();
    // A colour array leaves the renderer's current colour undefined.
    m_colourSent = false;
}

void CDraw::CountSentVertices(std::size_t vertices) {
    if (m_recording) {
        m_recordedVertices += vertices;
        if (m_recordedVertices > kMostRecordedVertices)
            DropRecording();
    }
    m_verticesSinceHandOver += vertices;
    if (m_verticesSinceHandOver < kVerticesPerHandOver)
        return;
    m_verticesSinceHandOver = 0;
    // A fence makes the renderer start on what it holds without waiting for it, unlike glFlush,
    // which on the offscreen surface also waits and copies the whole window out.
    if (m_canHandOver) {
        if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
            glDeleteSync(fence);
    }
}

void CDraw::FlushSegments() {
    DrawSegments();
    if (!m_recordingPreview && !m_previews.Empty()) {
        DrawPreviews();
        m_colourSent = false;
    }
}

void CDraw::DiscardSegments() {
    m_batch.Clear();
    m_previews.Clear();
    m_recordingPreview = false;
}

void CDraw::BeginRun() {
    if (m_recordingPreview)
        return;
    m_runOpen = true;
    m_runHasVertex = false;
    m_runImmediate = !Batching();
    if (m_runImmediate) {
        FlushSegments();
        SendColour();
        if (m_picking)
            m_pickRun.clear();
        else
            glBegin(GL_LINE_STRIP);
    }
}

void CDraw::RunVertex(double x, double y, double z) {
    if (m_recordingPreview) {
        NoteElevation(0.0);
        m_previews.Vertex(x, y);
        return;
    }
    NoteElevation(z);
    if (m_runImmediate) {
        if (m_picking)
            m_pickRun.insert(m_pickRun.end(), {x, y, z});
        else
            glVertex3d(x, y, z);
        return;
    }
    const float vertex[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    if (m_runHasVertex)
        BatchSegment(m_runLast[0], m_runLast[1], m_runLast[2], vertex[0], vertex[1], vertex[2]);
    m_runLast[0] = vertex[0];
    m_runLast[1] = vertex[1];
    m_runLast[2] = vertex[2];
    m_runHasVertex = true;
}

void CDraw::EndRun() {
    if (m_recordingPreview)
        return;
    if (m_runOpen && m_runImmediate) {
        if (m_picking) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_DOUBLE, 0, m_pickRun.data());
            glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(m_pickRun.size() / 3));
            glDisableClientState(GL_VERTEX_ARRAY);
        } else {
            glEnd();
        }
    }
    m_runOpen = false;
    m_runHasVertex = false;
}

} // namespace kw
