// The preview hold-back: which recorded preview pieces may share a pixel with what is drawn after them,
// judged on a grid of window cells, and the grouping of the held-back pieces by kind.
#include "DrawPreviewHoldBack.h"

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
[[gnu::always_inline]] inline bool CellsOf(double x0, double y0, double x1, double y1, int columns, int rows,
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

void PreviewHoldBack::AddPieces(const PreviewPiece* pieces, std::size_t count, const double* vertices,
                                std::size_t values) {
    const std::uint32_t base = static_cast<std::uint32_t>(m_vertices.size() / 2);
    m_vertices.insert(m_vertices.end(), vertices, vertices + values);
    for (std::size_t p = 0; p < count; ++p) {
        PreviewPiece piece = pieces[p];
        piece.first += base;
        m_pieces.push_back(piece);
    }
}

bool PreviewHoldBack::PieceCells(const PreviewPiece& piece, const PreviewWindow& window, int& column0,
                                 int& row0, int& column1, int& row1) const {
    double x0 = m_vertices[piece.first * 2], y0 = m_vertices[piece.first * 2 + 1];
    double x1 = x0, y1 = y0;
    for (std::uint32_t v = piece.first; v < piece.first + piece.count; ++v) {
        const double x = m_vertices[v * 2], y = m_vertices[v * 2 + 1];
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    CellRange range{};
    if (!CellsOf((x0 - window.x0) / window.unitX - kPreviewMarginPixels,
                 (y0 - window.y0) / window.unitY - kPreviewMarginPixels,
                 (x1 - window.x0) / window.unitX + kPreviewMarginPixels,
                 (y1 - window.y0) / window.unitY + kPreviewMarginPixels, m_columns, m_rows, range))
        return false;
    column0 = range.column0;
    row0 = range.row0;
    column1 = range.column1;
    row1 = range.row1;
    return true;
}

bool PreviewHoldBack::CellsKnown(const PreviewWindow& window) {
    if (!window.plan ||
        !(window.unitX > 0.0 && window.unitY > 0.0 && window.width >= 1.0 && window.height >= 1.0))
        return false;
    const int columns = static_cast<int>(window.width) / kCellPixels + 1;
    const int rows = static_cast<int>(window.height) / kCellPixels + 1;
    if (columns != m_columns || rows != m_rows) {
        m_columns = columns;
        m_rows = rows;
        m_cells.assign(static_cast<std::size_t>(columns) * rows, 0);
        m_layerCells.assign(static_cast<std::size_t>(columns) * rows, LayerCell{});
    }
    return true;
}

bool PreviewHoldBack::HoldBack(const PreviewWindow& window) {
    bool holdBack = m_vertices.size() <= kMostPreviewValues && CellsKnown(window);
    m_pieceCells.resize(m_pieces.size());
    for (std::size_t p = m_start; p < m_pieces.size() && holdBack; ++p) {
        const PreviewPiece& piece = m_pieces[p];
        if (piece.count == 0)
            continue;
        Cells& cells = m_pieceCells[p];
        cells.known = holdBack =
            PieceCells(piece, window, cells.column0, cells.row0, cells.column1, cells.row1);
        for (int row = cells.row0; holdBack && row <= cells.row1; ++row)
            std::fill_n(m_cells.begin() + row * m_columns + cells.column0, cells.column1 - cells.column0 + 1,
                        m_stamp);
    }
    if (!holdBack)
        return false;
    double* box = m_heldBackBox;
    const std::size_t start = static_cast<std::size_t>(m_pieces[m_start].first) * 2;
    if (m_heldBack++ == 0 && start < m_vertices.size()) {
        box[0] = box[2] = m_vertices[start];
        box[1] = box[3] = m_vertices[start + 1];
    }
    for (std::size_t v = start; v < m_vertices.size(); v += 2) {
        box[0] = std::min(box[0], m_vertices[v]);
        box[1] = std::min(box[1], m_vertices[v + 1]);
        box[2] = std::max(box[2], m_vertices[v]);
        box[3] = std::max(box[3], m_vertices[v + 1]);
    }
    return true;
}

bool PreviewHoldBack::Meets(float x0, float y0, float x1, float y1, float lineWidth,
                            const PreviewWindow& window) const {
    const double margin = lineWidth / 2.0 + kLineMarginPixels;
    // Far from every held-back vertex, the segment's cells cannot meet a preview's: the margins and
    // the rounding out to whole cells reach less far. Many segments are decided here, without the
    // conversion to window cells.
    const double reach = kPreviewMarginPixels + margin + 2 * kCellPixels;
    const double reachX = reach * window.unitX, reachY = reach * window.unitY;
    if (std::max(x0, x1) < m_heldBackBox[0] - reachX || std::min(x0, x1) > m_heldBackBox[2] + reachX ||
        std::max(y0, y1) < m_heldBackBox[1] - reachY || std::min(y0, y1) > m_heldBackBox[3] + reachY)
        return false;
    // Window pixels keep the order of drawing coordinates, so the box's corners are converted alone.
    CellRange range{};
    if (!CellsOf((std::min(x0, x1) - window.x0) / window.unitX - margin,
                 (std::min(y0, y1) - window.y0) / window.unitY - margin,
                 (std::max(x0, x1) - window.x0) / window.unitX + margin,
                 (std::max(y0, y1) - window.y0) / window.unitY + margin, m_columns, m_rows, range))
        return true;
    for (int row = range.row0; row <= range.row1; ++row) {
        const std::uint16_t* cells = m_cells.data() + row * m_columns;
        for (int column = range.column0; column <= range.column1; ++column)
            if (cells[column] == m_stamp)
                return true;
    }
    return false;
}

bool PreviewHoldBack::Layer(const PreviewWindow& window) {
    if (!CellsKnown(window))
        return false;
    // A new stamp makes every cell empty without clearing the grid.
    if (++m_layerStamp == 0) {
        std::fill(m_layerCells.begin(), m_layerCells.end(), LayerCell{});
        m_layerStamp = 1;
    }
    m_pieceGroups.assign(m_pieces.size(), 0);
    std::uint32_t groups = 0;
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        const PreviewPiece& piece = m_pieces[p];
        if (piece.count == 0)
            continue;
        int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
        if (p < m_pieceCells.size() && m_pieceCells[p].known) {
            const Cells& cells = m_pieceCells[p];
            column0 = cells.column0;
            row0 = cells.row0;
            column1 = cells.column1;
            row1 = cells.row1;
        } else if (!PieceCells(piece, window, column0, row0, column1, row1)) {
            return false;
        }
        // Group 2 * layer holds lines, 2 * layer + 1 points. A piece goes into the first group that is
        // not drawn before any group holding an earlier piece it may share a pixel with.
        const std::uint32_t kind = piece.mode == GL_POINTS ? 1 : 0;
        std::uint32_t latest = 0;
        for (int row = row0; row <= row1; ++row) {
            const LayerCell* cells = m_layerCells.data() + row * m_columns;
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
            LayerCell* cells = m_layerCells.data() + row * m_columns;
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
    for (std::size_t p = 0; p < m_pieces.size(); ++p)
        m_groupStarts[m_pieceGroups[p] + 1] += VertexCount(m_pieces[p]);
    for (std::uint32_t g = 0; g < groups; ++g)
        m_groupStarts[g + 1] += m_groupStarts[g];
    return true;
}

std::uint32_t PreviewHoldBack::VertexCount(const PreviewPiece& piece) {
    if (piece.mode == GL_LINE_STRIP)
        return piece.count > 1 ? 2 * (piece.count - 1) : 0;
    // A lone vertex of a line makes no segment, as in immediate mode.
    return piece.mode == GL_LINES ? piece.count & ~1u : piece.count;
}

const std::vector<PreviewPiece>& PreviewHoldBack::Arrange(const PreviewWindow& window, SegmentBatch& batch) {
    // As vertex arrays, a strip as its segments. Points and lines alternate along a preview and each
    // change of kind costs the renderer as much as drawing the piece, so the pieces are drawn in groups
    // of one kind: a piece may move ahead of earlier ones it cannot share a pixel with (judged on the
    // cell grid), which leaves every pixel's sequence of fragments, and so the picture, as it was.
    // Where window cells are not known, every piece is its own group, in order.
    const bool layered = Layer(window);
    std::vector<std::uint32_t>& next = m_groupNext;
    if (layered) {
        next.assign(m_groupStarts.begin(), m_groupStarts.end() - 1);
        batch.Resize(m_groupStarts.back());
    }
    m_runs.clear();
    std::size_t end = batch.Size();
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        const PreviewPiece& piece = m_pieces[p];
        const std::uint32_t added = VertexCount(piece);
        if (added == 0)
            continue;
        std::size_t at = end;
        if (layered) {
            at = next[m_pieceGroups[p]];
            next[m_pieceGroups[p]] += added;
        } else {
            batch.Resize(batch.Size() + added);
            end += added;
        }
        const Rgb c = piece.colour;
        BatchVertex* out = batch.Data() + at;
        auto add = [&](const double* v) {
            *out++ = {static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f, c.red, c.green, c.blue, 255};
        };
        const double* v = VerticesOf(piece);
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
        if (!m_runs.empty() && m_runs.back().mode == mode)
            m_runs.back().count += added;
        else
            m_runs.push_back({mode, {0, 0, 0}, static_cast<std::uint32_t>(at), added});
    }
    if (layered) {
        for (std::size_t g = 0; g + 1 < m_groupStarts.size(); ++g) {
            const std::uint32_t count = m_groupStarts[g + 1] - m_groupStarts[g];
            if (count > 0)
                m_runs.push_back({g % 2 == 1 ? unsigned{GL_POINTS} : unsigned{GL_LINES},
                                  {0, 0, 0},
                                  m_groupStarts[g],
                                  count});
        }
    }
    return m_runs;
}

void PreviewHoldBack::Clear() {
    m_pieces.clear();
    m_pieceCells.clear();
    m_vertices.clear();
    m_start = 0;
    if (m_heldBack > 0)
        EmptyCells();
    m_heldBack = 0;
}

void PreviewHoldBack::EmptyCells() {
    if (++m_stamp == 0) {
        std::fill(m_cells.begin(), m_cells.end(), std::uint16_t{0});
        m_stamp = 1;
    }
}

} // namespace kw
