// A box that holds everything the drawing pass draws for one set of entity values, from the values
// themselves: block members are culled and indexed by it, as they are drawn at their insertion point.
#pragma once

#include "DrawPassIndex.h"
#include "kw/EntityValues.h"

#include <cstddef>
#include <vector>

namespace quadrel {

// False for an entity that has no finite box (a RAY, a type that is not drawn, values that are not
// numbers); otherwise the box of what the type's calls draw.
bool DrawnBox(unsigned type, unsigned count, const kw::ValueBuffers& values, PickBox& box);

// Boxes that together hold what a line or polyline draws within the box `within`: per straight segment,
// pieces no larger than pieceLength both ways; per bulged segment, its arc's box. Nothing within gives
// no boxes. False for other types, for values that are not numbers and for more than maxBoxes boxes;
// DrawnBox then gives the one box there is.
bool StrokeBoxes(unsigned type, unsigned count, const kw::ValueBuffers& values, double pieceLength,
                 const PickBox& within, std::size_t maxBoxes, std::vector<PickBox>& boxes);

} // namespace quadrel
