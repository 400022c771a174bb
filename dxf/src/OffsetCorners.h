// The corner regions a join adds beyond the rounded offset: where two segments' offsets are run on
// to meet at a convex corner (a mitre of two straight segments), the region between
// the source corner, the two ends the shift gave them and their meeting point. Such a region belongs
// to the offset region; a piece of the offset path inside it is not on the region's edge.
#pragma once

#include "OffsetGeometry.h"

#include <cstdint>
#include <vector>

namespace kw::offset {

struct CornerRegion {
    PathPoint corner;
    PathPoint firstEnd;
    PathPoint secondStart;
    // The first segment's offset from its shifted end on to the meeting point, and the second
    // one's from the meeting point on to its shifted start.
    NORMAL_PARAM firstRun;
    NORMAL_PARAM secondRun;

    // True when p lies inside the region, farther than margin from its edges.
    bool StrictlyContains(PathPoint p, double margin) const;
};

// The corner regions of an outline's offset by the signed distance d, in place of those in regions.
void GetCornerRegions(const SegmentPath& source, bool closed, double d, std::vector<CornerRegion>& regions);

// A join of two neighbours of the offset path made without a bridge: the place of the first in the
// path (the second follows it, or is the first of a closed path), and the source segments of both.
struct PathJoin {
    std::uint32_t firstAt = 0;
    std::uint32_t firstSource = 0;
    std::uint32_t secondSource = 0;
};

// GetOffsetPath, with the joins made without a bridge in joins.
void GetOffsetPath(const SegmentPath& source, bool pathClosed, double distance, double pickX, double pickY,
                   double& signedDistance, SegmentPath& path, std::vector<PathJoin>* joins);

// The same corner regions from the path and the joins the offset made, without joining anew.
void GetCornerRegions(const SegmentPath& source, const SegmentPath& path, const std::vector<PathJoin>& joins,
                      double d, std::vector<CornerRegion>& regions);

} // namespace kw::offset
