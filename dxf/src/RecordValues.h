// Values read straight from an entity's records, for the queries and measuring that every entity of a
// drawing goes through (QueryValues.cpp) and the drawing pass (QueryDraw.cpp).
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include "kw/Placement.h"

#include <cmath>
#include <numbers>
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

// From the entity's object coordinates to the world: the extrusion direction (210, 220, 230) of an
// ARC, CIRCLE, LWPOLYLINE or 2D POLYLINE by the arbitrary axis rule; the identity for every other kind
// (they are given in world coordinates) and for the extrusion +Z.
kw::Placement ObjectPlacementOf(const Entity& entity);

// The values of an entity given in its object coordinates answered in the world's, so that what draws,
// measures, snaps, explodes or offsets the entity finds it where it lies: exact for an extrusion
// parallel to Z (-Z mirrors X; an arc's ends swap and a bulge turns the other way); any other
// extrusion projects positions onto the XY plane and keeps radii, angles and bulges, as these values
// have no room for the ellipse such a circle shows. An ELLIPSE is given in world coordinates, but with
// the extrusion -Z its parameters run clockwise seen from +Z: they are answered counter-clockwise.
// value(array, row) is the value of an array's row; rows the entity's row count.
template <class Value>
void ValuesToWorld(const Entity& entity, unsigned int type, std::size_t rows, Value value);

} // namespace kw::dxf

template <class Value>
void kw::dxf::ValuesToWorld(const Entity& entity, unsigned int type, std::size_t rows, Value value) {
    if (type == kTypeEllipse) {
        const GroupRecord& kind = entity.m_kind;
        const int slot = FirstSlot(kind, 230);
        if (rows == 0 || slot < 0 || !kind.IsPresent(slot) || !(kind.RealValue(slot) < 0.0))
            return;
        const int slotX = FirstSlot(kind, 210), slotY = FirstSlot(kind, 220);
        if ((slotX >= 0 && kind.RealValue(slotX) != 0.0) || (slotY >= 0 && kind.RealValue(slotY) != 0.0))
            return;
        using E = kw::EllipseValues;
        const double start = value(E::kStartParameter, 0), end = value(E::kEndParameter, 0);
        // The minor axis turns the other way: the point at t is the counter-clockwise point at -t.
        const double turn = 2.0 * std::numbers::pi;
        if (std::fabs(end - start) >= turn)
            return;
        value(E::kStartParameter, 0) = -end;
        value(E::kEndParameter, 0) = -start;
        return;
    }
    if (type != kTypeArc && type != kTypeCircle && type != kTypeLWPolyLine && type != kTypePolyLine)
        return;
    // Most entities give no extrusion at all.
    const GroupRecord& kind = entity.m_kind;
    const int slotX = FirstSlot(kind, 210), slotZ = FirstSlot(kind, 230);
    if (!(slotX >= 0 && kind.IsPresent(slotX)) && !(slotZ >= 0 && kind.IsPresent(slotZ)))
        return;
    const kw::Placement placement = ObjectPlacementOf(entity);
    if (placement.IsTranslation())
        return;
    const bool round = placement.KeepsCircles();
    if (type == kTypeArc || type == kTypeCircle) {
        using A = kw::ArcValues;
        for (std::size_t i = 0; i < rows; ++i) {
            const kw::SpacePoint centre{value(A::kCentreX, i), value(A::kCentreY, i), value(A::kCentreZ, i)};
            if (!round) {
                const kw::SpacePoint p = placement.Point(centre.x, centre.y, centre.z);
                value(A::kCentreX, i) = p.x;
                value(A::kCentreY, i) = p.y;
                value(A::kCentreZ, i) = p.z;
                continue;
            }
            const kw::PlacedArc arc = kw::PlaceArc(placement, centre, value(A::kRadius, i),
                                                   value(A::kStartAngle, i), value(A::kEndAngle, i));
            value(A::kCentreX, i) = arc.centre.x;
            value(A::kCentreY, i) = arc.centre.y;
            value(A::kCentreZ, i) = arc.centre.z;
            value(A::kRadius, i) = arc.radius;
            if (type == kTypeArc) {
                value(A::kStartAngle, i) = arc.startAngle;
                value(A::kEndAngle, i) = std::fmod(arc.endAngle, 360.0);
            }
        }
        return;
    }
    using P = kw::PolylineValues;
    const bool lightweight = type == kTypeLWPolyLine;
    for (std::size_t i = 0; i < rows; ++i) {
        const kw::SpacePoint p =
            placement.Point(value(P::kX, i), value(P::kY, i), lightweight ? 0.0 : value(P::kZ, i));
        value(P::kX, i) = p.x;
        value(P::kY, i) = p.y;
        if (!lightweight)
            value(P::kZ, i) = p.z;
        if (round && placement.Mirrors())
            value(P::kBulge, i) = -value(P::kBulge, i);
    }
}
