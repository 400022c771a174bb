// Large drawings shaped like the ones a cutting shop loads: an R2000 (AC1015) ASCII DXF file with
// HEADER, TABLES, BLOCKS, ENTITIES and OBJECTS as CAD programs write them, whose entities are mostly
// LINE and ARC, with some CIRCLE, LWPOLYLINE with bulged corners, cubic SPLINE and INSERT of a few
// blocks (one of which nests another). The same count and seed always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kwbench {

struct CamDrawingCounts {
    std::size_t lines = 0;
    std::size_t arcs = 0;
    std::size_t circles = 0;
    std::size_t polylines = 0;
    std::size_t splines = 0;
    std::size_t inserts = 0;
    std::size_t others = 0; // hatches and dimensions (mixed drawings)

    std::size_t Total() const { return lines + arcs + circles + polylines + splines + inserts + others; }
};

struct CamDrawing {
    std::uint64_t bytes = 0;
    // Top-level entities of the ENTITIES section; the blocks hold a handful more.
    CamDrawingCounts counts;
};

// Writes a drawing with `entityCount` top-level entities to `path` (replacing it); throws
// std::runtime_error when the file cannot be written completely.
CamDrawing WriteCamDrawing(const std::string& path, std::size_t entityCount, std::uint64_t seed = 1);

// The same drawing as a design program exports it: every third entity a hatch with a boundary path or
// a dimension (kinds without queries), and every entity with groups outside the templates (an
// extension dictionary and application data).
CamDrawing WriteMixedDrawing(const std::string& path, std::size_t entityCount, std::uint64_t seed = 1);

} // namespace kwbench
