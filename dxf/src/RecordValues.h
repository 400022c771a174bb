// Values read straight from an entity's records, for the queries and measuring that every entity of a
// drawing goes through (QueryValues.cpp) and the drawing pass (QueryDraw.cpp).
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include <span>

namespace kw::dxf {

// A group of an entity's kind record and the value array its number goes into (kw/EntityValues.h).
struct ValueCode {
    int array;
    int code;
};

// The groups of a LINE, RAY, ARC, CIRCLE, POINT or ELLIPSE, each into the first element of its array,
// in their template's slot order (so that reading them walks the record once); empty for other types.
std::span<const ValueCode> OneRowCodes(unsigned int type);

// The first slot with the code in the record's template, or -1.
inline int FirstSlot(const GroupRecord& record, int code) {
    const GroupTemplate* kind = record.Template();
    return kind ? kind->FindSlotFrom(code, 0) : -1;
}

// The thirteen first-row values of a LINE, ARC or CIRCLE asked as its own type, as the value packing
// lays them out (arrays the type does not have read 0): false, with values untouched, for any other
// entity or type, and for an entity without its kind record.
bool OneRowValues(const Entity& entity, unsigned int type, double (&values)[kw::kValueArrays]);

// The vertices of a polyline's kind record: x, y, z (left alone when z is null; zero for a
// lightweight polyline, which has no Z) and bulge, one element per vertex. Returns the vertex count.
std::size_t PolylineVertexValues(const GroupRecord& kind, bool lightweight, double* x, double* y, double* z,
                                 double* bulge);

} // namespace kw::dxf
