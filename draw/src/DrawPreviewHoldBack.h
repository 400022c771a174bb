// The preview hold-back of the Draw control. A spline-arc preview is drawn three pixels wide and each
// width change makes the renderer flush, twice per spline. So a preview is recorded as pieces (points,
// chords, arc strips), and in the plan view held back while what follows stays clear of it on screen:
// pieces that do not share a pixel cannot hide one another, so drawing it later changes nothing. The
// held-back previews are drawn together before anything that may come near one of them and before any
// other state change, their pieces grouped by kind where that moves no piece ahead of one it may share
// a pixel with. What may share a pixel is judged on a grid of cells a few pixels wide, generously.
#pragma once

#include "DrawSegmentBatch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

// A recorded piece of a preview: its GL mode, its colour and its vertices.
struct PreviewPiece {
    unsigned mode;
    Rgb colour;
    std::uint32_t first, count; // vertices in the recorded values, two values each
};

// How the view maps drawing coordinates to window pixels, as the cells are judged.
struct PreviewWindow {
    double x0 = 0, y0 = 0;       // the drawing point at the window's lower left corner
    double unitX = 0, unitY = 0; // drawing units per pixel
    double width = 0, height = 0;
    bool plan = false; // the plan view: window coordinates known from the above
};

class PreviewHoldBack {
public:
    // Recording (DrawPreview.cpp).
    void BeginPreview() { m_start = m_pieces.size(); }
    void BeginPiece(unsigned mode, Rgb colour) {
        m_pieces.push_back({mode, colour, static_cast<std::uint32_t>(m_vertices.size() / 2), 0});
    }
    void Vertex(double x, double y) {
        m_vertices.push_back(x);
        m_vertices.push_back(y);
        ++m_pieces.back().count;
    }
    // Pieces recorded elsewhere (a kept spline shape's) added to the preview being recorded: vertices
    // holds two values per vertex, the pieces' first vertices counted from its start.
    void AddPieces(const PreviewPiece* pieces, std::size_t count, const double* vertices, std::size_t values);
    // The preview being recorded: its pieces, from PreviewStart on.
    std::size_t PreviewStart() const { return m_start; }
    bool PreviewEmpty() const { return m_pieces.size() == m_start; }
    const std::vector<PreviewPiece>& Pieces() const { return m_pieces; }
    const double* VerticesOf(const PreviewPiece& piece) const {
        return m_vertices.data() + static_cast<std::size_t>(piece.first) * 2;
    }

    // Holds the preview just recorded back, when its window cells can be judged; false when it has to
    // be drawn now.
    bool HoldBack(const PreviewWindow& window);
    bool AnyHeldBack() const { return m_heldBack > 0; }
    // Whether a segment drawn with lines of that width may share a pixel with a held-back preview.
    bool Meets(float x0, float y0, float x1, float y1, float lineWidth, const PreviewWindow& window) const;

    bool Empty() const { return m_pieces.empty(); }
    // Writes the pieces into the (empty) batch and answers the runs of one mode to draw it with: pieces
    // of one kind grouped where the cells allow, else each piece in its order.
    const std::vector<PreviewPiece>& Arrange(const PreviewWindow& window, SegmentBatch& batch);
    // Forgets every piece, drawn or not.
    void Clear();

private:
    // True when window cells can be judged (the plan view with a known scale); sizes the cell grids.
    bool CellsKnown(const PreviewWindow& window);
    // The cells a recorded piece may cover; false when a coordinate is not finite.
    bool PieceCells(const PreviewPiece& piece, const PreviewWindow& window, int& column0, int& row0,
                    int& column1, int& row1) const;
    // Puts each recorded piece in a group of one kind (m_pieceGroups) and counts the vertices before
    // each group (m_groupStarts); false when the pieces must be drawn one by one in their order.
    bool Layer(const PreviewWindow& window);
    void EmptyCells();
    // The vertices a piece adds to the arrays: a strip as its segments, a line's lone vertex left out.
    static std::uint32_t VertexCount(const PreviewPiece& piece);

    std::vector<PreviewPiece> m_pieces;
    std::vector<double> m_vertices;
    std::size_t m_start = 0; // the first piece of the preview being recorded
    // The cells of each held-back piece, found when it was held back and used again to group the pieces.
    struct Cells {
        int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
        bool known = false;
    };
    std::vector<Cells> m_pieceCells;
    std::vector<PreviewPiece> m_runs; // runs of one mode while drawing previews
    // Cells of a few pixels each that held-back previews may cover, row by row.
    // A cell is covered when it holds the current stamp, so that drawing the held-back previews empties
    // every cell by taking a new stamp instead of clearing the grid.
    std::vector<std::uint16_t> m_cells;
    std::uint16_t m_stamp = 1;
    int m_columns = 0, m_rows = 0;
    // For each cell, the latest group holding a piece that may cover it, valid for the current stamp only,
    // so that a new drawing of previews starts from empty cells without clearing the grid.
    struct LayerCell {
        std::uint32_t stamp = 0, group = 0;
    };
    std::vector<LayerCell> m_layerCells;
    std::uint32_t m_layerStamp = 0;
    std::vector<std::uint32_t> m_pieceGroups;
    std::vector<std::uint32_t> m_groupStarts;
    std::vector<std::uint32_t> m_groupNext;
    int m_heldBack = 0;
    // The box, in drawing coordinates, of every vertex of the held-back previews (valid while any is).
    double m_heldBackBox[4] = {0, 0, 0, 0};
};

} // namespace kw
