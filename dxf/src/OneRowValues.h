// The values of the one-row kinds read straight from their records, for the queries and measuring
// that every entity of a drawing goes through (QueryValues.cpp) and the drawing pass (QueryDraw.cpp).
#pragma once

#include "KwDxf.h"

namespace kw::dxf {

// The thirteen first-row values of a LINE, ARC or CIRCLE asked as its own type, as the value packing
// lays them out (arrays the type does not have read 0): false, with values untouched, for any other
// entity or type, and for an entity without its kind record.
bool OneRowValues(const Entity& entity, unsigned int type, double (&values)[13]);

} // namespace kw::dxf
