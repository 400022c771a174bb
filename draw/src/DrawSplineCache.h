// The spline shape cache of the Draw control: the curve's vertices and the recorded preview of each
// spline drawn at the current scale and spline parameters, found again by the spline's definition, so
// a repaint replays them instead of evaluating the curve again.
#pragma once

#include "DrawPreviewHoldBack.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

struct SplineShape {
    std::uint64_t hash;
    std::uint32_t keyFirst, keyCount;         // in the cache's values
    std::uint32_t curveFirst, curveCount;     // x and y values in the cache's values
    std::uint32_t previewFirst, previewCount; // x and y values in the cache's values
    std::uint32_t pieceFirst, pieceCount;     // in the cache's pieces
    std::uint32_t drawnSpans;
};

class SplineShapeCache {
public:
    // What the shapes depend on besides the spline: the scale and the spline parameters. Shapes made
    // with other parameters are forgotten.
    static constexpr std::size_t kParameters = 5;

    void Clear();
    // The shape of the spline so defined (weights null for a plain spline), or null; the definition is
    // kept for Store.
    const SplineShape* Find(const std::array<double, kParameters>& parameters, std::size_t degree,
                            std::size_t knotCount, const double* knots, std::size_t controlCount,
                            const double* x, const double* y, const double* weights);
    // The curve of the spline being drawn, x and y values, filled by the caller for Store.
    std::vector<double>& Curve() { return m_curve; }
    const double* CurveOf(const SplineShape& shape) const { return m_values.data() + shape.curveFirst; }
    // Keeps the curve and the preview the hold-back is recording, for the spline Find was last asked about.
    void Store(std::uint32_t drawnSpans, const PreviewHoldBack& previews);
    // Adds a shape's preview to the preview being recorded.
    void ReplayPreview(const SplineShape& shape, PreviewHoldBack& previews) const;

private:
    std::vector<SplineShape> m_shapes;
    std::vector<double> m_values;
    std::vector<PreviewPiece> m_pieces;
    std::vector<std::uint32_t> m_table; // open addressing: shape number + 1, or 0 when free
    std::vector<double> m_key;          // the definition last looked up
    std::uint64_t m_hash = 0;
    std::vector<double> m_curve;
    double m_parameters[kParameters] = {0, 0, 0, 0, 0};
};

} // namespace kw
