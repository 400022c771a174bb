// The two forms of a circular move in the standard dialect, centre (I, J) and radius (R), with the
// checks that keep an arc a machine would refuse from being drawn as nonsense.
#pragma once

#include "NcGeometry.h"

namespace kw::nc {

// The tolerances of an arc check, in the program's units.
struct ArcTolerance {
    double absolute; // a radius difference above this is always too much
    double relative; // a difference above smallAbsolute is too much when also above this ratio
    double small;    // the smaller absolute bound, and how far a radius may fall short of a chord
};

// LinuxCNC's rule for centre-form arcs, in millimetres or inches.
ArcTolerance ArcToleranceFor(bool inches);

// The arc from start to end about start + centreOffset, running clockwise or not. An end equal to
// the start gives a full circle. False when the radius to the start is zero or differs from the
// radius to the end by more than the tolerance allows.
bool CentreFormArc(Point start, Point end, Point centreOffset, bool clockwise, const ArcTolerance& tolerance,
                   StoredArc& arc);

// The arc from start to end of the signed radius: positive for the arc of at most half a turn,
// negative for the longer one. False when the start equals the end or the radius cannot reach the
// end beyond the tolerance.
bool RadiusFormArc(Point start, Point end, double signedRadius, bool clockwise, const ArcTolerance& tolerance,
                   StoredArc& arc);

} // namespace kw::nc
