// Spline shapes kept between frames: evaluating a B-spline and its arc preview costs far more than
// drawing the result, and a repaint at the same scale gives the same vertices. A shape is found by the
// spline's exact definition (degree, knots, control points), so a changed spline is evaluated anew;
// any change of scale or spline parameters forgets them all.
#include "DrawSplineCache.h"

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

void SplineShapeCache::Clear() {
    m_shapes.clear();
    m_values.clear();
    m_pieces.clear();
    m_table.clear();
}

const SplineShape* SplineShapeCache::Find(const std::array<double, kParameters>& parameters,
                                          std::size_t degree, std::size_t knotCount, const double* knots,
                                          std::size_t controlCount, const double* x, const double* y,
                                          const double* weights) {
    if (!SameValues(parameters.data(), m_parameters, kParameters)) {
        Clear();
        std::memcpy(m_parameters, parameters.data(), sizeof m_parameters);
    }
    m_key.clear();
    m_key.push_back(static_cast<double>(degree));
    m_key.push_back(static_cast<double>(knotCount));
    m_key.push_back(static_cast<double>(controlCount));
    m_key.insert(m_key.end(), knots, knots + knotCount);
    m_key.insert(m_key.end(), x, x + controlCount);
    m_key.insert(m_key.end(), y, y + controlCount);
    // A rational spline's key is longer by its weights, so it never meets a plain one's.
    if (weights)
        m_key.insert(m_key.end(), weights, weights + controlCount);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (double value : m_key)
        hash = Mix(hash, value);
    m_hash = hash;
    if (m_table.empty())
        return nullptr;
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_table[slot];
        if (entry == 0)
            return nullptr;
        const SplineShape& shape = m_shapes[entry - 1];
        if (shape.hash == hash && shape.keyCount == m_key.size() &&
            SameValues(&m_values[shape.keyFirst], m_key.data(), m_key.size()))
            return &shape;
    }
}

void SplineShapeCache::Store(std::uint32_t drawnSpans, const PreviewHoldBack& previews) {
    const std::vector<PreviewPiece>& pieces = previews.Pieces();
    std::size_t previewValues = 0;
    for (std::size_t p = previews.PreviewStart(); p < pieces.size(); ++p)
        previewValues += 2 * static_cast<std::size_t>(pieces[p].count);
    if (m_values.size() + m_key.size() + m_curve.size() + previewValues > kMostShapeValues)
        return;
    // Kept at most half full, so that a search ends soon at a free slot.
    if (2 * (m_shapes.size() + 1) > m_table.size()) {
        m_table.assign(m_table.empty() ? 1024 : 2 * m_table.size(), 0);
        for (std::size_t s = 0; s < m_shapes.size(); ++s)
            PlaceInTable(m_table, m_shapes[s].hash, static_cast<std::uint32_t>(s + 1));
    }
    SplineShape shape{};
    shape.hash = m_hash;
    shape.keyFirst = static_cast<std::uint32_t>(m_values.size());
    shape.keyCount = static_cast<std::uint32_t>(m_key.size());
    m_values.insert(m_values.end(), m_key.begin(), m_key.end());
    shape.curveFirst = static_cast<std::uint32_t>(m_values.size());
    shape.curveCount = static_cast<std::uint32_t>(m_curve.size());
    m_values.insert(m_values.end(), m_curve.begin(), m_curve.end());
    shape.previewFirst = static_cast<std::uint32_t>(m_values.size());
    shape.pieceFirst = static_cast<std::uint32_t>(m_pieces.size());
    for (std::size_t p = previews.PreviewStart(); p < pieces.size(); ++p) {
        PreviewPiece piece = pieces[p];
        const double* vertices = previews.VerticesOf(piece);
        piece.first = static_cast<std::uint32_t>((m_values.size() - shape.previewFirst) / 2);
        m_values.insert(m_values.end(), vertices, vertices + 2 * static_cast<std::size_t>(piece.count));
        m_pieces.push_back(piece);
    }
    shape.previewCount = static_cast<std::uint32_t>(m_values.size() - shape.previewFirst);
    shape.pieceCount = static_cast<std::uint32_t>(m_pieces.size() - shape.pieceFirst);
    shape.drawnSpans = drawnSpans;
    m_shapes.push_back(shape);
    PlaceInTable(m_table, shape.hash, static_cast<std::uint32_t>(m_shapes.size()));
}

void SplineShapeCache::ReplayPreview(const SplineShape& shape, PreviewHoldBack& previews) const {
    previews.AddPieces(m_pieces.data() + shape.pieceFirst, shape.pieceCount,
                       m_values.data() + shape.previewFirst, shape.previewCount);
}

} // namespace kw
