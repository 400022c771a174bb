// The geometry of exploding a polyline: which LINE or ARC each of its segments becomes. Free of the
// drawing; CKwDxf's PolyLineToLineArc creates the entities (ExplodePolyline.cpp).
#pragma once

#include "kw/PlaneGeometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kw::explode {

// An ARC is written with seven decimals: an arc of a smaller radius would be written as a point.
constexpr double kSmallestWrittenRadius = 0.5e-7;

// One segment of a polyline as an entity: the arc of its bulge (always counter-clockwise, at the Z of
// its start), or when it has none the straight segment from start to end.
struct PolylinePiece {
    PlanePoint start, end;
    double startZ = 0.0, endZ = 0.0;
    std::optional<BulgeArc> arc;
};

// The pieces of a polyline's segments in order: from each vertex to the next, and when closed from the
// last back to the first. A segment with no arc that can be represented (bulge 0 or not a finite
// number, coincident ends, a radius far beyond the chord, or one too small to be written) is straight.
std::vector<PolylinePiece> PolylinePieces(const double* x, const double* y, const double* z,
                                          const double* bulge, bool closed, std::size_t count);

} // namespace kw::explode
