// Spline shapes kept between frames: evaluating a B-spline and its arc preview costs far more than
// drawing the result, and a repaint at the same scale gives the same vertices. A shape is found by the
// spline's exact definition (degree, knots, control points), so a changed spline is evaluated anew;
// any change of scale or spline parameters forgets them all.
#include "Draw.h"

#include <cstring>
#include <vector>

namespace kw {

namespace {

// About 32 MB of values; past that further splines are evaluated on every frame.
constexpr std::size_t kMostShapeValues = 1u << 22;

std::uint64_t Mix(std::uint64_t hash, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    hash ^= bits;
    hash *= 0x100000001B3ull;
    return hash ^ (hash >> 29);
}

bool SameValues(const double* a, const double* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(double)) == 0;
}

// Puts entry (shape number + 1) in the first free slot from its hash on; the table has a free slot.
void PlaceInTable(std::vector<std::uint32_t>& table, std::uint64_t hash, std::uint32_t entry) {
    const std::size_t mask = table.size() - 1;
    std::size_t slot = hash & mask;
    while (table[slot] != 0)
        slot = (slot + 1) & mask;
    table[slot] = entry;
}

} // namespace

void CDraw::ClearSplineShapes() {
    m_shapes.clear();
    m_shapeValues.clear();
    m_shapePieces.clear();
    m_shapeTable.clear();
}

const CDraw::SplineShape* CDraw::FindSplineShape(std::size_t degree, std::size_t knotCount,
                                                 const double* knots, std::size_t controlCount,
                                                 const double* x, const double* y) {
    const double parameters[5] = {m_unit, m_splineLine, m_splineTolerance, m_splineRadius,
                                  static_cast<double>(m_showSplineArc)};
    if (!SameValues(parameters, m_shapeParameters, 5)) {
        ClearSplineShapes();
        std::memcpy(m_shapeParameters, parameters, sizeof parameters);
    }
    m_shapeKey.clear();
    m_shapeKey.push_back(static_cast<double>(degree));
    m_shapeKey.push_back(static_cast<double>(knotCount));
    m_shapeKey.push_back(static_cast<double>(controlCount));
    m_shapeKey.insert(m_shapeKey.end(), knots, knots + knotCount);
    m_shapeKey.insert(m_shapeKey.end(), x, x + controlCount);
    m_shapeKey.insert(m_shapeKey.end(), y, y + controlCount);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (double value : m_shapeKey)
        hash = Mix(hash, value);
    m_shapeHash = hash;
    if (m_shapeTable.empty())
        return nullptr;
    const std::size_t mask = m_shapeTable.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_shapeTable[slot];
        if (entry == 0)
            return nullptr;
        const SplineShape& shape = m_shapes[entry - 1];
        if (shape.hash == hash && shape.keyCount == m_shapeKey.size() &&
            SameValues(&m_shapeValues[shape.keyFirst], m_shapeKey.data(), m_shapeKey.size()))
            return &shape;
    }
}

void CDraw::StoreSplineShape(std::uint32_t drawnSpans) {
    std::size_t previewValues = 0;
    for (std::size_t p = m_previewStart; p < m_previewPieces.size(); ++p)
        previewValues += 2 * static_cast<std::size_t>(m_previewPieces[p].count);
    if (m_shapeValues.size() + m_shapeKey.size() + m_shapeCurve.size() + previewValues > kMostShapeValues)
        return;
    // Kept at most half full, so that a search ends soon at a free slot.
    if (2 * (m_shapes.size() + 1) > m_shapeTable.size()) {
        m_shapeTable.assign(m_shapeTable.empty() ? 1024 : 2 * m_shapeTable.size(), 0);
        for (std::size_t s = 0; s < m_shapes.size(); ++s)
            PlaceInTable(m_shapeTable, m_shapes[s].hash, static_cast<std::uint32_t>(s + 1));
    }
    SplineShape shape{};
    shape.hash = m_shapeHash;
    shape.keyFirst = static_cast<std::uint32_t>(m_shapeValues.size());
    shape.keyCount = static_cast<std::uint32_t>(m_shapeKey.size());
    m_shapeValues.insert(m_shapeValues.end(), m_shapeKey.begin(), m_shapeKey.end());
    shape.curveFirst = static_cast<std::uint32_t>(m_shapeValues.size());
    shape.curveCount = static_cast<std::uint32_t>(m_shapeCurve.size());
    m_shapeValues.insert(m_shapeValues.end(), m_shapeCurve.begin(), m_shapeCurve.end());
    shape.previewFirst = static_cast<std::uint32_t>(m_shapeValues.size());
    shape.pieceFirst = static_cast<std::uint32_t>(m_shapePieces.size());
    for (std::size_t p = m_previewStart; p < m_previewPieces.size(); ++p) {
        PreviewPiece piece = m_previewPieces[p];
        const double* vertices = &m_previewVertices[static_cast<std::size_t>(piece.first) * 2];
        piece.first = static_cast<std::uint32_t>((m_shapeValues.size() - shape.previewFirst) / 2);
        m_shapeValues.insert(m_shapeValues.end(), vertices,
                             vertices + 2 * static_cast<std::size_t>(piece.count));
        m_shapePieces.push_back(piece);
    }
    shape.previewCount = static_cast<std::uint32_t>(m_shapeValues.size() - shape.previewFirst);
    shape.pieceCount = static_cast<std::uint32_t>(m_shapePieces.size() - shape.pieceFirst);
    shape.drawnSpans = drawnSpans;
    m_shapes.push_back(shape);
    PlaceInTable(m_shapeTable, shape.hash, static_cast<std::uint32_t>(m_shapes.size()));
}

void CDraw::ReplayShapePreview(const SplineShape& shape) {
    const std::uint32_t base = static_cast<std::uint32_t>(m_previewVertices.size() / 2);
    m_previewVertices.insert(m_previewVertices.end(), m_shapeValues.begin() + shape.previewFirst,
                             m_shapeValues.begin() + shape.previewFirst + shape.previewCount);
    for (std::uint32_t p = shape.pieceFirst; p < shape.pieceFirst + shape.pieceCount; ++p) {
        PreviewPiece piece = m_shapePieces[p];
        piece.first += base;
        m_previewPieces.push_back(piece);
    }
}

} // namespace kw
