// Spline-arc previews: recorded as pieces (points, chords, arc strips) and drawn three pixels wide.
// Each width change makes the renderer flush, and a preview needs two, so in the plan view a preview is
// held back while what is drawn after it stays clear of it on screen: since pieces that do not share a
// pixel cannot hide one another, drawing it later changes nothing. Held-back previews are drawn
// together, in their order, before anything that may come near one of them and before any other state
// change. What stays clear is judged on a grid of cells a few pixels wide, generously.
#include "Draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace kw {

namespace {

constexpr int kCellPixels = 8;
// Preview pieces reach two pixels beyond their vertices (three-pixel lines, four-pixel points); the rest
// covers the rounding between drawing and window coordinates.
constexpr double kPreviewMarginPixels = 4.0;
// A line of width w reaches w / 2 beyond its vertices.
constexpr double kLineMarginPixels = 2.0;
constexpr std::size_t kMostPreviewValues = 1u << 17;

struct CellRange {
    int column0, row0, column1, row1;
};

// The cells a window-pixel rectangle touches, clamped to the grid; false when a corner is not finite.
bool Cells(double x0, double y0, double x1, double y1, int columns, int rows, CellRange& range) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return false;
    auto cell = [](double pixel, int count) {
        const double index = std::floor(pixel / kCellPixels);
        return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
    };
    range = {cell(std::min(x0, x1), columns), cell(std::min(y0, y1), rows), cell(std::max(x0, x1), columns),
             cell(std::max(y0, y1), rows)};
    return true;
}

} // namespace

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

void CDraw::BeginPreviewPiece(unsigned mode, Rgb colour) {
    m_previewPieces.push_back({mode, colour, static_cast<std::uint32_t>(m_previewVertices.size() / 2), 0});
}

void CDraw::PreviewVertex(double x, double y) {
    m_previewVertices.push_back(x);
    m_previewVertices.push_back(y);
    ++m_previewPieces.back().count;
}

void CDraw::EndPreview() {
    m_recordingPreview = false;
    m_previewRestoreWidth = static_cast<float>(m_dLineWidth);
    if (m_previewPieces.size() == m_previewStart)
        return;
    // Held back only in the plan view, whose window coordinates are known here, and only when the width
    // it returns to is the one in use, so that nothing drawn meanwhile depends on the order.
    bool holdBack = !IsPerspective() && m_appliedLineWidth == m_previewRestoreWidth && m_dUnitX > 0.0 &&
                    m_dUnitY > 0.0 && m_dWidth >= 1.0 && m_dHeight >= 1.0 &&
                    m_previewVertices.size() <= kMostPreviewValues;
    if (holdBack) {
        const int columns = static_cast<int>(m_dWidth) / kCellPixels + 1;
        const int rows = static_cast<int>(m_dHeight) / kCellPixels + 1;
        if (columns != m_previewColumns || rows != m_previewRows) {
            m_previewColumns = columns;
            m_previewRows = rows;
            m_previewCells.assign(static_cast<std::size_t>(columns) * rows, 0);
        }
        for (std::size_t p = m_previewStart; p < m_previewPieces.size() && holdBack; ++p) {
            const PreviewPiece& piece = m_previewPieces[p];
            if (piece.count == 0)
                continue;
            double x0 = m_previewVertices[piece.first * 2], y0 = m_previewVertices[piece.first * 2 + 1];
            double x1 = x0, y1 = y0;
            for (std::uint32_t v = piece.first; v < piece.first + piece.count; ++v) {
                const double x = m_previewVertices[v * 2], y = m_previewVertices[v * 2 + 1];
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            CellRange range{};
            holdBack = Cells((x0 - m_dView.x0) / m_dUnitX - kPreviewMarginPixels,
                             (y0 - m_dView.y0) / m_dUnitY - kPreviewMarginPixels,
                             (x1 - m_dView.x0) / m_dUnitX + kPreviewMarginPixels,
                             (y1 - m_dView.y0) / m_dUnitY + kPreviewMarginPixels, m_previewColumns,
                             m_previewRows, range);
            for (int row = range.row0; holdBack && row <= range.row1; ++row)
                std::fill_n(m_previewCells.begin() + row * m_previewColumns + range.column0,
                            range.column1 - range.column0 + 1, std::uint8_t{1});
        }
    }
    if (holdBack) {
        ++m_heldBackPreviews;
        return;
    }
    FlushSegments();
}

bool CDraw::MeetsPreviews(float x0, float y0, float x1, float y1) const {
    const double margin = m_appliedLineWidth / 2.0 + kLineMarginPixels;
    const double wx0 = (x0 - m_dView.x0) / m_dUnitX, wy0 = (y0 - m_dView.y0) / m_dUnitY;
    const double wx1 = (x1 - m_dView.x0) / m_dUnitX, wy1 = (y1 - m_dView.y0) / m_dUnitY;
    CellRange range{};
    if (!Cells(std::min(wx0, wx1) - margin, std::min(wy0, wy1) - margin, std::max(wx0, wx1) + margin,
               std::max(wy0, wy1) + margin, m_previewColumns, m_previewRows, range))
        return true;
    for (int row = range.row0; row <= range.row1; ++row) {
        const std::uint8_t* cells = m_previewCells.data() + row * m_previewColumns;
        for (int column = range.column0; column <= range.column1; ++column)
            if (cells[column])
                return true;
    }
    return false;
}

void CDraw::DrawPreviews() {
    if (m_previewPieces.empty())
        return;
    // As vertex arrays too, one call per run of points or of lines (a strip becomes its segments), in
    // the recorded order: immediate-mode pieces of alternating kinds cost the renderer far more.
    m_previewRuns.clear();
    auto add = [&](double x, double y, const RenderColour& c) {
        const float vertex[7] = {
            static_cast<float>(x), static_cast<float>(y), 0.0f, c.red, c.green, c.blue, c.alpha};
        m_segments.insert(m_segments.end(), vertex, vertex + 7);
    };
    for (const PreviewPiece& piece : m_previewPieces) {
        const unsigned mode = piece.mode == GL_POINTS ? GL_POINTS : GL_LINES;
        const std::size_t before = m_segments.size() / 7;
        const RenderColour colour = Converted(piece.colour);
        const double* v = &m_previewVertices[static_cast<std::size_t>(piece.first) * 2];
        if (piece.mode == GL_LINE_STRIP) {
            for (std::uint32_t k = 1; k < piece.count; ++k) {
                add(v[(k - 1) * 2], v[(k - 1) * 2 + 1], colour);
                add(v[k * 2], v[k * 2 + 1], colour);
            }
        } else {
            // A lone vertex of a line makes no segment, as in immediate mode.
            const std::uint32_t used = mode == GL_LINES ? piece.count & ~1u : piece.count;
            for (std::uint32_t k = 0; k < used; ++k)
                add(v[k * 2], v[k * 2 + 1], colour);
        }
        const std::size_t added = m_segments.size() / 7 - before;
        if (added == 0)
            continue;
        if (!m_previewRuns.empty() && m_previewRuns.back().mode == mode)
            m_previewRuns.back().count += static_cast<std::uint32_t>(added);
        else
            m_previewRuns.push_back(
                {mode, {0, 0, 0}, static_cast<std::uint32_t>(before), static_cast<std::uint32_t>(added)});
    }
    ApplyRendererLineWidth(kPreviewLineWidth);
    constexpr GLsizei stride = 7 * sizeof(float);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, m_segments.data());
    glColorPointer(4, GL_FLOAT, stride, m_segments.data() + 3);
    for (const PreviewPiece& run : m_previewRuns) {
        if (run.mode == GL_POINTS)
            ApplyRendererPointSize(kPreviewPointSize);
        glDrawArrays(run.mode, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    m_segments.clear();
    ApplyRendererLineWidth(m_previewRestoreWidth);
    m_previewPieces.clear();
    m_previewVertices.clear();
    m_previewStart = 0;
    if (m_heldBackPreviews > 0)
        std::fill(m_previewCells.begin(), m_previewCells.end(), std::uint8_t{0});
    m_heldBackPreviews = 0;
}

} // namespace kw
