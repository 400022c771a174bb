/*
 * Pairs polyline vertices with their successors and turns each pair, with the first vertex's
 * bulge, into a straight or arc piece.
 */
#include "ExplodeGeometry.h"

namespace kw::explode {

std::vector<PolylinePiece> PolylinePieces(const double* x, const double* y, const double* z,
                                          const double* bulge, bool closed, std::size_t count) {
    std::vector<PolylinePiece> pieces;
    // With no vertices, the unsigned count - 1 below would wrap to a huge number.
    if (count == 0)
        return pieces;
    const std::size_t segments = closed ? count : count - 1;
    pieces.reserve(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        // In a closed polyline of 4 vertices, i = 3 gives 4 % 4 = 0.
        const std::size_t next = (i + 1) % count;
        PolylinePiece piece;
        piece.start = {x[i], y[i]};
        piece.end = {x[next], y[next]};
        piece.startZ = z[i];
        piece.endZ = z[next];
        piece.arc = ArcOfBulge(piece.start, piece.end, bulge[i]);
        // Dropping the arc makes PolyLineToLineArc add a LINE instead.
        if (piece.arc && piece.arc->radius < kSmallestWrittenRadius)
            piece.arc.reset();
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace kw::explode
