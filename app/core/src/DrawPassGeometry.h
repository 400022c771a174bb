// A box that holds everything the drawing pass draws for one set of entity values, from the values
// themselves: block members are culled and indexed by it, as they are drawn at their insertion point.
#pragma once

#include "DrawPassIndex.h"
#include "kw/EntityValues.h"

namespace quadrel {

// False for an entity that has no finite box (a RAY, a type that is not drawn, values that are not
// numbers); otherwise the box of what the type's calls draw.
bool DrawnBox(unsigned type, unsigned count, const kw::ValueBuffers& values, PickBox& box);

} // namespace quadrel
