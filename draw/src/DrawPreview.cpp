// Spline-arc previews: recorded as pieces (points, chords, arc strips) and drawn three pixels wide.
// Each width change makes the renderer flush, and a preview needs two, so in the plan view a preview is
// held back while what is drawn after it stays clear of it on screen: since pieces that do not share a
// pixel cannot hide one another, drawing it later changes nothing. Held-back previews are drawn
// together before anything that may come near one of them and before any other state change, their
// pieces grouped by kind where that moves no piece ahead of one it may share a pixel with. What may
// share a pixel is judged on a grid of cells a few pixels wide, generously.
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
// Inline: every batched segment is tested while previews are held back.
[[gnu::always_inline]] inline bool Cells(double x0, double y0, double x1, double y1, int columns, int rows,
                                         CellRange& range) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return false;
    // Clamped first, then truncated: the same cell as rounding down, without a library call.
    auto cell = [](double pixel, int count) {
        return static_cast<int>(std::clamp(pixel / kCellPixels, 0.0, static_cast<double>(count - 1)));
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

bool CDraw::PreviewPieceCells(const PreviewPiece& piece, int& column0, int& row0, int& column1,
                              int& row1) const {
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
    if (!Cells((x0 - m_view.x0) / m_unitX - kPreviewMarginPixels,
               (y0 - m_view.y0) / m_unitY - kPreviewMarginPixels,
               (x1 - m_view.x0) / m_unitX + kPreviewMarginPixels,
               (y1 - m_view.y0) / m_unitY + kPreviewMarginPixels, m_previewColumns, m_previewRows, range))
        return false;
    column0 = range.column0;
    row0 = range.row0;
    column1 = range.column1;
    row1 = range.row1;
    return true;
}

bool CDraw::PreviewCellsKnown() {
    if (IsPerspective() || !(m_unitX > 0.0 && m_unitY > 0.0 && m_width >= 1.0 && m_height >= 1.0))
        return false;
    const int columns = static_cast<int>(m_width) / kCellPixels + 1;
    const int rows = static_cast<int>(m_height) / kCellPixels + 1;
    if (columns != m_previewColumns || rows != m_previewRows) {
        m_previewColumns = columns;
        m_previewRows = rows;
        m_previewCells.assign(static_cast<std::size_t>(columns) * rows, 0);
        m_layerCells.assign(static_cast<std::size_t>(columns) * rows, LayerCell{});
    }
    return true;
}

void CDraw::EndPreview() {
    m_recordingPreview = false;
    m_previewRestoreWidth = static_cast<float>(m_lineWidth);
    if (m_previewPieces.size() == m_previewStart)
        return;
    // Held back only in the plan view, whose window coordinates are known here, and only when the width
    // it returns to is the one in use, so that nothing drawn meanwhile depends on the order.
    bool holdBack = m_appliedLineWidth == m_previewRestoreWidth &&
                    m_previewVertices.size() <= kMostPreviewValues && PreviewCellsKnown();
    m_pieceCells.resize(m_previewPieces.size());
    for (std::size_t p = m_previewStart; p < m_previewPieces.size() && holdBack; ++p) {
        const PreviewPiece& piece = m_previewPieces[p];
        if (piece.count == 0)
            continue;
        PieceCells& cells = m_pieceCells[p];
        cells.known = holdBack =
            PreviewPieceCells(piece, cells.column0, cells.row0, cells.column1, cells.row1);
        for (int row = cells.row0; holdBack && row <= cells.row1; ++row)
            std::fill_n(m_previewCells.begin() + row * m_previewColumns + cells.column0,
                        cells.column1 - cells.column0 + 1, m_previewStamp);
    }
    if (holdBack) {
        double* box = m_heldBackBox;
        const std::size_t start = static_cast<std::size_t>(m_previewPieces[m_previewStart].first) * 2;
        if (m_heldBackPreviews++ == 0 && start < m_previewVertices.size()) {
            box[0] = box[2] = m_previewVertices[start];
            box[1] = box[3] = m_previewVertices[start + 1];
        }
        for (std::size_t v = start; v < m_previewVertices.size(); v += 2) {
            box[0] = std::min(box[0], m_previewVertices[v]);
            box[1] = std::min(box[1], m_previewVertices[v + 1]);
            box[2] = std::max(box[2], m_previewVertices[v]);
            box[3] = std::max(box[3], m_previewVertices[v + 1]);
        }
        return;
    }
    FlushSegments();
}

bool CDraw::MeetsPreviews(float x0, float y0, float x1, float y1) const {
    const double margin = m_appliedLineWidth / 2.0 + kLineMarginPixels;
    // Far from every held-back vertex, the segment's cells cannot meet a preview's: the margins and
    // the rounding out to whole cells reach less far. Many segments are decided here, without the
    // conversion to window cells.
    const double reach = kPreviewMarginPixels + margin + 2 * kCellPixels;
    const double reachX = reach * m_unitX, reachY = reach * m_unitY;
    if (std::max(x0, x1) < m_heldBackBox[0] - reachX || std::min(x0, x1) > m_heldBackBox[2] + reachX ||
        std::max(y0, y1) < m_heldBackBox[1] - reachY || std::min(y0, y1) > m_heldBackBox[3] + reachY)
        return false;
    // Window pixels keep the order of drawing coordinates, so the box's corners are converted alone.
    CellRange range{};
    if (!Cells((std::min(x0, x1) - m_view.x0) / m_unitX - margin,
               (std::min(y0, y1) - m_view.y0) / m_unitY - margin,
               (std::max(x0, x1) - m_view.x0) / m_unitX + margin,
               (std::max(y0, y1) - m_view.y0) / m_unitY + margin, m_previewColumns, m_previewRows, range))
        return true;
    for (int row = range.row0; row <= range.row1; ++row) {
        const std::uint16_t* cells = m_previewCells.data() + row * m_previewColumns;
        for (int column = range.column0; column <= range.column1; ++column)
            if (cells[column] == m_previewStamp)
                return true;
    }
    return false;
}

bool CDraw::LayerPreviewPieces() {
    if (!PreviewCellsKnown())
        return false;
    // A new stamp makes every cell empty without clearing the grid.
    if (++m_layerStamp == 0) {
        std::fill(m_layerCells.begin(), m_layerCells.end(), LayerCell{});
        m_layerStamp = 1;
    }
    m_pieceGroups.assign(m_previewPieces.size(), 0);
    std::uint32_t groups = 0;
    for (std::size_t p = 0; p < m_previewPieces.size(); ++p) {
        const PreviewPiece& piece = m_previewPieces[p];
        if (piece.count == 0)
            continue;
        int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
        if (p < m_pieceCells.size() && m_pieceCells[p].known) {
            const PieceCells& cells = m_pieceCells[p];
            column0 = cells.column0;
            row0 = cells.row0;
            column1 = cells.column1;
            row1 = cells.row1;
        } else if (!PreviewPieceCells(piece, column0, row0, column1, row1)) {
            return false;
        }
        // Group 2 * layer holds lines, 2 * layer + 1 points. A piece goes into the first group that is
        // not drawn before any group holding an earlier piece it may share a pixel with.
        const std::uint32_t kind = piece.mode == GL_POINTS ? 1 : 0;
        std::uint32_t latest = 0;
        for (int row = row0; row <= row1; ++row) {
            const LayerCell* cells = m_layerCells.data() + row * m_previewColumns;
            for (int column = column0; column <= column1; ++column) {
                if (cells[column].stamp == m_layerStamp)
                    latest = std::max(latest, cells[column].group);
            }
        }
        const std::uint32_t layer = latest > kind ? (latest - kind + 1) / 2 : 0;
        const std::uint32_t group = 2 * layer + kind;
        m_pieceGroups[p] = group;
        groups = std::max(groups, group + 1);
        for (int row = row0; row <= row1; ++row) {
            LayerCell* cells = m_layerCells.data() + row * m_previewColumns;
            for (int column = column0; column <= column1; ++column) {
                LayerCell& cell = cells[column];
                if (cell.stamp != m_layerStamp)
                    cell = {m_layerStamp, group};
                else
                    cell.group = std::max(cell.group, group);
            }
        }
    }
    m_groupStarts.assign(groups + 1, 0);
    for (std::size_t p = 0; p < m_previewPieces.size(); ++p)
        m_groupStarts[m_pieceGroups[p] + 1] += PieceVertexCount(m_previewPieces[p]);
    for (std::uint32_t g = 0; g < groups; ++g)
        m_groupStarts[g + 1] += m_groupStarts[g];
    return true;
}

std::uint32_t CDraw::PieceVertexCount(const PreviewPiece& piece) {
    if (piece.mode == GL_LINE_STRIP)
        return piece.count > 1 ? 2 * (piece.count - 1) : 0;
    // A lone vertex of a line makes no segment, as in immediate mode.
    return piece.mode == GL_LINES ? piece.count & ~1u : piece.count;
}

void CDraw::DrawPreviews() {
    if (m_previewPieces.empty())
        return;
    // As vertex arrays, a strip as its segments. Points and lines alternate along a preview and each
    // change of kind costs the renderer as much as drawing the piece, so the pieces are drawn in groups
    // of one kind: a piece may move ahead of earlier ones it cannot share a pixel with (judged on the
    // cell grid), which leaves every pixel's sequence of fragments, and so the picture, as it was.
    // Where window cells are not known, every piece is its own group, in order.
    const bool layered = LayerPreviewPieces();
    std::vector<std::uint32_t>& next = m_groupNext;
    if (layered) {
        next.assign(m_groupStarts.begin(), m_groupStarts.end() - 1);
        m_segments.resize(m_groupStarts.back());
    }
    m_previewRuns.clear();
    std::size_t end = m_segments.size();
    for (std::size_t p = 0; p < m_previewPieces.size(); ++p) {
        const PreviewPiece& piece = m_previewPieces[p];
        const std::uint32_t added = PieceVertexCount(piece);
        if (added == 0)
            continue;
        std::size_t at = end;
        if (layered) {
            at = next[m_pieceGroups[p]];
            next[m_pieceGroups[p]] += added;
        } else {
            m_segments.resize(m_segments.size() + added);
            end += added;
        }
        const Rgb c = piece.colour;
        BatchVertex* out = m_segments.data() + at;
        auto add = [&](const double* v) {
            *out++ = {static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f, c.red, c.green, c.blue, 255};
        };
        const double* v = &m_previewVertices[static_cast<std::size_t>(piece.first) * 2];
        if (piece.mode == GL_LINE_STRIP) {
            for (std::uint32_t k = 1; k < piece.count; ++k) {
                add(v + (k - 1) * 2);
                add(v + k * 2);
            }
        } else {
            for (std::uint32_t k = 0; k < added; ++k)
                add(v + k * 2);
        }
        const unsigned mode = piece.mode == GL_POINTS ? GL_POINTS : GL_LINES;
        if (layered)
            continue;
        if (!m_previewRuns.empty() && m_previewRuns.back().mode == mode)
            m_previewRuns.back().count += added;
        else
            m_previewRuns.push_back({mode, {0, 0, 0}, static_cast<std::uint32_t>(at), added});
    }
    if (layered) {
        for (std::size_t g = 0; g + 1 < m_groupStarts.size(); ++g) {
            const std::uint32_t count = m_groupStarts[g + 1] - m_groupStarts[g];
            if (count > 0)
                m_previewRuns.push_back({g % 2 == 1 ? unsigned{GL_POINTS} : unsigned{GL_LINES},
                                         {0, 0, 0},
                                         m_groupStarts[g],
                                         count});
        }
    }
    ApplyRendererLineWidth(kPreviewLineWidth);
    BindBatchArrays();
    for (const PreviewPiece& run : m_previewRuns) {
        if (run.mode == GL_POINTS)
            ApplyRendererPointSize(kPreviewPointSize);
        glDrawArrays(run.mode, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    ReleaseBatchArrays();
    ApplyRendererLineWidth(m_previewRestoreWidth);
    m_previewPieces.clear();
    m_pieceCells.clear();
    m_previewVertices.clear();
    m_previewStart = 0;
    if (m_heldBackPreviews > 0)
        EmptyPreviewCells();
    m_heldBackPreviews = 0;
}

void CDraw::EmptyPreviewCells() {
    if (++m_previewStamp == 0) {
        std::fill(m_previewCells.begin(), m_previewCells.end(), std::uint16_t{0});
        m_previewStamp = 1;
    }
}

} // namespace kw
