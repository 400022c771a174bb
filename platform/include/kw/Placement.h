// Where a block reference puts its block's entities, and where an entity drawn in its own object
// coordinate system (extrusion direction other than +Z) lies in the world: one affine map of positions
// that the drawing, its explode, its extents, its object snap and the view all apply the same way.
// Results are read in the XY plane: an extrusion that is not parallel to Z projects onto it.
#pragma once

#include "kw/EntityValues.h"

#include <cstddef>

namespace kw {

struct SpacePoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

// p' = linear · p + offset.
struct Placement {
    double linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SpacePoint offset;

    static Placement Translation(double x, double y, double z);

    SpacePoint Point(double x, double y, double z) const;
    SpacePoint Direction(double x, double y, double z) const;

    // The linear part is the identity: only the offset moves.
    bool IsTranslation() const;
    // The XY part maps circles to circles (a rotation and a uniform scale, maybe mirrored), and the
    // plane of the drawing to itself (Z does not enter X and Y).
    bool KeepsCircles() const;
    // The XY part reverses the sense of turning (its determinant is negative).
    bool Mirrors() const;
    // The XY part takes the plane to a line or a point (a scale of 0), or is not a finite map.
    bool Flattens() const;
    // For a placement that keeps circles: how much it scales lengths, and where it turns the X axis
    // (degrees, counter-clockwise).
    double Scale() const;
    double AngleOfXAxis() const;
    // How much the XY part lengthens the vector it lengthens most.
    double LargestStretch() const;
};

// The placement of inner followed by outer.
Placement Compose(const Placement& outer, const Placement& inner);

// From an entity's object coordinate system, given by its extrusion direction (groups 210, 220,
// 230), to the world: the arbitrary axis rule. The identity for +Z and for a direction of no length.
Placement FromObjectCoordinates(double x, double y, double z);

// The values of one block reference that place its block.
struct InsertPlacing {
    SpacePoint base;                              // the block's base point (BLOCK 10, 20, 30)
    SpacePoint insertion;                         // 10, 20, 30, in the reference's object coordinates
    SpacePoint scale{1.0, 1.0, 1.0};              // 41, 42, 43
    double rotation = 0.0;                        // 50, degrees
    SpacePoint extrusion{0, 0, 1.0};              // 210, 220, 230
    int columns = 1, rows = 1;                    // 70, 71 of an array reference
    double columnSpacing = 0.0, rowSpacing = 0.0; // 44, 45
};

// The cells an array reference places its block at, at most this many; a reference that asks for
// more places the first ones (row by row). Cells that coincide (a spacing of 0) are placed once.
inline constexpr std::size_t kMostInsertCells = 100000;
std::size_t InsertCellCount(const InsertPlacing& placing);
// The placement of cell index (0 ≤ index < InsertCellCount): the block's base point to the insertion
// point, scaled, rotated, moved by the cell's offset (rotated, not scaled) and taken to the world.
Placement InsertCellPlacement(const InsertPlacing& placing, std::size_t index);

// A placed ellipse, as the values of an ELLIPSE: centre, end of the major axis relative to it, ratio of
// the axes, parameters in radians counter-clockwise.
struct PlacedEllipse {
    SpacePoint centre, major;
    double ratio = 1.0, startParameter = 0.0, endParameter = 0.0;
};
// The image of the ellipse c + M cos t + m sin t (m the minor axis: ratio times M turned a quarter
// counter-clockwise), t from start to end; a whole ellipse stays whole.
PlacedEllipse PlaceEllipse(const Placement& placement, SpacePoint centre, SpacePoint major, double ratio,
                           double startParameter, double endParameter);
// The image of an arc (angles in degrees, counter-clockwise) as an ellipse, for placements that do
// not keep circles.
PlacedEllipse PlaceArcAsEllipse(const Placement& placement, SpacePoint centre, double radius,
                                double startAngle, double endAngle);

// The counter-clockwise sweep of an arc from startAngle to endAngle, degrees, more than 0 and at most a
// turn (equal angles: a whole turn), whatever turns the angles are given in.
double ArcSweepDegrees(double startAngle, double endAngle);

// An arc placed by a placement that keeps circles: centre, radius and angles in degrees,
// counter-clockwise (a mirror swaps the ends), the start in [0, 360) and the end the start plus the
// arc's sweep; a translation moves the centre only and keeps the angles as given.
struct PlacedArc {
    SpacePoint centre;
    double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
};
PlacedArc PlaceArc(const Placement& placement, SpacePoint centre, double radius, double startAngle,
                   double endAngle);

// Bulged segments of a polyline placed by a placement that does not keep circles are drawn as chords,
// this many to a whole turn.
inline constexpr int kChordsPerTurn = 128;

// Places the packed values of one entity of type with count rows (a polyline's vertices) in buffers
// filled as the queries fill them. Returns the type the values have afterwards: an ARC or CIRCLE that
// the placement does not keep round is an ELLIPSE; a polyline's bulged segments under such a placement
// become chords (count then grows; the buffers are refitted). An INSERT's values are left as they are:
// its members are placed by the composed placement instead.
unsigned int PlaceValues(const Placement& placement, unsigned int type, unsigned int& count, ValueBuffers& b);

} // namespace kw
