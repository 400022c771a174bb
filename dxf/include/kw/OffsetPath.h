// Offset of polylines with bulges: the tool path of a cutter of a given radius around an outline.
// A path is a list of segment records (straight or circular); the offset moves every segment, joins
// neighbours (trimming, extending, rounding, or bridging where they do not meet), cuts the result
// wherever it meets itself and keeps the pieces that stay at least the distance away from the
// outline, walked into closed and open paths. These are free functions with no
// drawing state, so that CKwDxf and the tools share one implementation.
#pragma once

#include <kw/PtrList.h>

#include <vector>

// One straight or circular piece of a path. Straight: (f1, f2) start, (f3, f4) end, radius 0, sense
// +1. Arc: (f1, f2) centre, f3 angle A and f4 angle B in degrees, radius > 0; the arc covers the
// counter-clockwise sweep from A to B, and the sense tells the travel: +1 from A to B, -1 from B to A.
struct NORMAL_PARAM {
    double f1 = 0.0;
    double f2 = 0.0;
    double f3 = 0.0;
    double f4 = 0.0;
    double radius = 0.0;
    double sense = 1.0;
    int flag = 1;
};

namespace kw::offset {

// A polyline vertex: the bulge belongs to the segment that starts here (tan of a quarter of its sweep,
// positive counter-clockwise).
struct PolylineVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

// One output path; a closed path does not repeat its first vertex.
struct OffsetPolyline {
    std::vector<PolylineVertex> vertices;
    bool closed = false;
};

using SegmentPath = std::vector<NORMAL_PARAM>;

// Travel start (which = 0) or travel end (which = 1) of a segment.
int GetStartEndPoint(double& x, double& y, double f1, double f2, double f3, double f4, double radius,
                     double sense, unsigned int which);
// Moves the travel start (which = 0) or travel end (which = 1) of a segment to (x, y).
int SetChangeNormalData(double& f1, double& f2, double& f3, double& f4, double& radius, double& sense,
                        double x, double y, unsigned int which);
// inside = 1 when angle lies strictly inside the counter-clockwise range from start to end (degrees).
int GetInArc(unsigned int& inside, double start, double end, double angle);
// Intersections of the supporting lines or full circles of two segments (index 0 and 1 of the inputs).
// Parameters: the fraction along a straight segment, the angle in degrees (atan2) on an arc. The
// result does not depend on which segment is given first, apart from the slots it lands in.
int GetCrossParam(unsigned int& count, double x[2], double y[2], double first[2], double second[2],
                  const double f1[2], const double f2[2], const double f3[2], const double f4[2],
                  const double radius[2], const double sense[2]);
// Joins the travel end of `first` to the travel start of `second`; a keep flag of 0 says that
// segment was swallowed (or, both 0, that the two do not meet at all).
int SetJoin(unsigned int& keepFirst, unsigned int& keepSecond, NORMAL_PARAM& first, NORMAL_PARAM& second);
// Crossing points of two segments strictly inside both.
int GetCrossPointInRegion(unsigned int& count, double x[2], double y[2], const NORMAL_PARAM& one,
                          const NORMAL_PARAM& two);

// Side tests: direction = +1 or -1, the side of the pick point relative to the entity's normal.
int ModifyOffset_GetDirection_LINE(double& direction, double x1, double y1, double z1, double x2, double y2,
                                   double z2, double pickX, double pickY, double pickZ);
int ModifyOffset_GetDirection_ARC(double& direction, double centerX, double centerY, double centerZ,
                                  double startAngle, double endAngle, double radius, double pickX,
                                  double pickY, double pickZ);

// The segment record of the chord from (x1, y1) to (x2, y2) with the given bulge: an arc covering
// the counter-clockwise sweep from A to B (B > A), or a straight segment for bulge 0.
NORMAL_PARAM GetChordSegment(double x1, double y1, double x2, double y2, double bulge);

// True when two points differ by no more than the rounding of their coordinates (1e-12 of them, a
// few thousand units in the last place): a line between them has no direction to offset along,
// and a path that ends there is back at its start. Drawings that store coordinates rounded
// otherwise give the same offset.
bool IsOnePoint(double x1, double y1, double x2, double y2);

// The segment records of a polyline. closedFlag is the polyline's closed flag; pathClosed tells
// whether the path is closed for joining (the flag, or first and last vertex one point).
SegmentPath GetPolylineSegments(const std::vector<PolylineVertex>& vertices, bool closedFlag,
                                bool& pathClosed);

// The offset of one polyline toward the pick point: the kept pieces as polylines, in the order they
// are found. Returns -1 for fewer than 2 vertices, else 0.
int ModifyOffset_LWPOLYLINE2(const std::vector<PolylineVertex>& vertices, bool closedFlag, double distance,
                             double pickX, double pickY, std::vector<OffsetPolyline>& result);

// The signed distance and the shifted, joined path before crossing removal (exposed for tests):
// every segment is kept; where two cannot be joined, a rounding arc or a straight bridge goes
// between them.
int GetOffsetPath(const SegmentPath& source, bool pathClosed, double distance, double pickX, double pickY,
                  double& signedDistance, SegmentPath& path);

// Cuts path wherever it meets itself, keeps the pieces that keep their clearance from source and
// appends the paths they make to pieces. closed is 0 for an open path, which has no segment from its
// last record back to its first.
int SetSeperateCrossPolyLine(const SegmentPath& source, SegmentPath path, unsigned int closed, double d,
                             std::vector<SegmentPath>& pieces);
// Empties piece when any point of it comes closer than |d| to the source outline.
int SetCutterCompensation(const SegmentPath& source, SegmentPath& piece, double d);
// The polyline of a piece (empty vertices for an empty piece).
OffsetPolyline SetLineToPolyLine(const SegmentPath& piece);
// Gives back the working memory the offsets of this thread keep for the next offset.
void ReleaseWorkingMemory();
// Deletes all records of a list.
int RemoveList_NORMAL_PARAM(kw::PtrList<NORMAL_PARAM>& list);

} // namespace kw::offset
