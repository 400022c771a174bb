// Chains open pieces (lines, arcs, open polylines) whose ends meet into longer paths.
#pragma once

#include <kw/Cam.h>

#include <vector>

namespace kw::cam {

// Joins pieces end to end where two ends lie within tolerance of each other. A chain whose two ends
// meet becomes closed; a piece whose own ends meet is closed by itself. Where more than two ends
// meet, a chain goes on with the nearest free end. Chains come in the order of their first piece.
std::vector<Path> ChainPieces(std::vector<Path> pieces, double tolerance);

} // namespace kw::cam
