// Independent checks of the polyline offset on generated outlines:
// - every offset: the outline run the other way gives the same pieces, area and length toward the
//   same pick; every point of every piece lies at the distance from the outline, or on a mitre (the
//   run of two straight segments' offsets on to the crossing of their lines at a corner that opens
//   toward the offset; every other corner is rounded about the source corner);
// - straight outlines: the region of our offset against Clipper's mitred offset (its miter limit so
//   high that no corner is squared): the symmetric difference is below 1e-6 of the outline's area;
// - outlines with arcs: no output point comes closer than the distance, no loop crosses itself,
//   another loop or the outline, every loop is closed, and the region agrees with Clipper's rounded
//   offset of the finely flattened outline, with the mitres of straight corners added (outward) or
//   taken away (inward), within the flattening error;
// - open paths: no output point comes closer to the path than the distance, no piece crosses
//   another or the path, and a small distance gives something.
// Each outline is offset at three distances (spread over 0.1 % to 40 % of its size) on both sides.
#pragma once

#include "OffsetCheckShapes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace offset_check {

// The distance error allowed for a point on the offset.
inline constexpr double kDistanceTolerance = 1e-6;

struct OffsetCase {
    std::uint64_t seed = 0;
    double distance = 0.0;
    // The pick point lies left of the outline's longest segment (inside a counter-clockwise outline).
    bool left = true;
};

struct Failure {
    OffsetCase offset;
    std::string what;
};

struct FamilyResult {
    int outlines = 0;
    int offsets = 0;
    std::vector<Failure> failures;
};

// The outline of a seed, with the travel direction drawn at random.
Outline CaseOutline(Family family, std::uint64_t seed);
// The three distances and two sides of a seed's outline.
std::vector<OffsetCase> CasesOf(Family family, std::uint64_t seed);
// The pick point just beside the middle of the longest segment.
void PickPoint(const Outline& outline, bool left, double& x, double& y);

// An empty text when the offset passes the checks of its kind, else what is wrong.
std::string Check(Kind kind, const Outline& outline, double distance, bool left);

// An offset of a large outline (tens of thousands of vertices, too many for Clipper's offset in a
// test): an outward offset is not empty and holds the outline, an inward one lies within it, every
// loop is closed, and the ends and middles of `samples` of its segments, spread over it, keep the
// distance. With `clipper`, also the mitred region against Clipper's (slow: minutes for a comb of
// 100 000 vertices). An empty text when it passes.
std::string CheckLarge(const Vertices& outline, double distance, bool outward, int samples, bool clipper);

// Offsets `count` outlines of a family, seeds first, first + 1, ...
FamilyResult RunFamily(Family family, int count, std::uint64_t first = 1);

// An empty text when the offset of the outline scaled by `scale` (about the origin, with the
// distance and the pick) is the offset of the outline scaled: the same pieces, area and length
// within 1e-9 of the size. RunScaled checks the offsets of `count` outlines of a family so.
std::string CheckScaled(const Outline& outline, double distance, bool left, double scale);
FamilyResult RunScaled(Family family, int count, double scale, std::uint64_t first = 1);

// The vertex list of an outline as source text, for a failure report.
std::string Describe(const Outline& outline);

} // namespace offset_check
