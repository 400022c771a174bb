// An independent check of the polyline offset: for closed outlines of straight segments, the region
// enclosed by our outward offset and the region enclosed by our inward offset must match the mitred
// offset of Clipper (its miter limit set so high that no corner is squared), within a small area.
// Every shape runs in both orientations.
#include "OffsetTestShapes.h"

#include <gtest/gtest.h>

#if __has_include(<polyclipping/clipper.hpp>)
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

using namespace kw::offset;
using namespace offset_test;

// Clipper works on integers: coordinates are scaled by this factor.
constexpr double kScale = 1e6;

ClipperLib::Path ToClipper(const std::vector<std::pair<double, double>>& points) {
    ClipperLib::Path path;
    for (const auto& [x, y] : points)
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(x * kScale)),
                        static_cast<ClipperLib::cInt>(std::llround(y * kScale))});
    return path;
}

double Area(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area / (kScale * kScale);
}

ClipperLib::Paths Union(const ClipperLib::Paths& paths) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctXor, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return std::fabs(Area(result));
}

// The region enclosed by our offset toward the pick point, as Clipper paths of positive area.
ClipperLib::Paths OurOffset(const Vertices& outline, double distance, double pickX, double pickY) {
    std::vector<OffsetPolyline> result;
    EXPECT_EQ(ModifyOffset_LWPOLYLINE2(outline, true, distance, pickX, pickY, result), 0);
    ClipperLib::Paths paths;
    for (const OffsetPolyline& polyline : result) {
        EXPECT_TRUE(polyline.closed);
        ClipperLib::Path path = ToClipper(Flatten(polyline.vertices, polyline.closed));
        if (!ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        paths.push_back(path);
    }
    return Union(paths);
}

ClipperLib::Paths ClipperOffset(const Vertices& outline, double delta) {
    std::vector<std::pair<double, double>> points;
    for (const PolylineVertex& v : outline)
        points.push_back({v.x, v.y});
    ClipperLib::Path path = ToClipper(points);
    if (!ClipperLib::Orientation(path))
        ClipperLib::ReversePath(path);
    ClipperLib::ClipperOffset offset(1e9);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, delta * kScale);
    return Union(result);
}

// Points just inside and just outside the outline next to the middle of its first edge. The side of
// an offset is that of the pick point against the line of the segment nearest to it, so the pick
// points stay close to the outline, as a user's pick does.
void PickPoints(const Vertices& outline, double& insideX, double& insideY, double& outsideX,
                double& outsideY) {
    std::size_t first = 0;
    while (outline[first].x == outline[first + 1].x && outline[first].y == outline[first + 1].y)
        ++first;
    const PolylineVertex& a = outline[first];
    const PolylineVertex& b = outline[first + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double sign = SignedArea(outline) > 0 ? 1.0 : -1.0;
    const double step = 1e-3;
    const double normalX = -sign * (b.y - a.y) / length * step;
    const double normalY = sign * (b.x - a.x) / length * step;
    insideX = (a.x + b.x) / 2 + normalX;
    insideY = (a.y + b.y) / 2 + normalY;
    outsideX = (a.x + b.x) / 2 - normalX;
    outsideY = (a.y + b.y) / 2 - normalY;
}

struct Shape {
    std::string name;
    Vertices outline;
    std::vector<double> distances;
    double tolerance = 1e-6;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    shapes.push_back({"square", FromPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {0.5, 2, 4.9}});
    Vertices hexagon;
    for (int k = 0; k < 6; ++k)
        hexagon.push_back(
            {10 * std::cos(k * std::numbers::pi / 3), 10 * std::sin(k * std::numbers::pi / 3), 0});
    shapes.push_back({"hexagon", hexagon, {0.5, 3, 8}});
    shapes.push_back({"triangle", FromPoints({{0, 0}, {20, 0}, {7, 12}}), {0.3, 2, 3.5}});
    shapes.push_back({"arrow", FromPoints({{0, 0}, {10, 5}, {0, 10}, {3, 5}}), {0.2, 0.6, 1.2}});
    shapes.push_back(
        {"L", FromPoints({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}}), {0.5, 1.2, 1.6, 2.5}});
    shapes.push_back({"comb",
                      FromPoints({{0, 0},
                                  {20, 0},
                                  {20, 10},
                                  {17, 10},
                                  {17, 3},
                                  {13, 3},
                                  {13, 10},
                                  {10, 10},
                                  {10, 3},
                                  {6, 3},
                                  {6, 10},
                                  {3, 10},
                                  {3, 3},
                                  {0, 3}}),
                      {0.3, 1.0, 1.4, 1.9}});
    // Teeth 1.5 wide: inward by 1 they vanish and the shoulders beside each tooth continue each other.
    shapes.push_back({"comb with narrow teeth", Comb(12, 1.5, 2.0, 6.0, 5.0), {0.5, 0.8, 1.0, 2.0}});
    Vertices star;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 10.0 : 4.0;
        star.push_back({r * std::cos(k * std::numbers::pi / 5), r * std::sin(k * std::numbers::pi / 5), 0});
    }
    shapes.push_back({"star", star, {0.3, 1.0, 2.0}});
    shapes.push_back(
        {"collinear", FromPoints({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}}), {0.5, 3}});
    shapes.push_back({"coincident",
                      FromPoints({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 10}}),
                      {0.5, 3}});
    shapes.push_back({"gear", Gear(30, 4.0, 2.0), {0.3, 0.5, 1.0}});
    // Outward by more than half a tooth gap, the gaps close and the tip offsets of neighbouring
    // teeth meet; the mitres at the tips reach past the flanks' offsets.
    shapes.push_back({"gear with narrow gaps", Gear(30, 4.0, 2.0), {3.0}});
    return shapes;
}

TEST(OffsetClipper, StraightOutlinesMatchTheMitredOffset) {
    for (const Shape& shape : Shapes()) {
        for (bool reversed : {false, true}) {
            const Vertices outline = reversed ? Reversed(shape.outline) : shape.outline;
            double insideX = 0;
            double insideY = 0;
            double outsideX = 0;
            double outsideY = 0;
            PickPoints(outline, insideX, insideY, outsideX, outsideY);
            const double sourceArea = std::fabs(SignedArea(outline));
            for (double distance : shape.distances) {
                SCOPED_TRACE(shape.name + (reversed ? " reversed" : "") + " distance " +
                             std::to_string(distance));
                const ClipperLib::Paths outward = OurOffset(outline, distance, outsideX, outsideY);
                const ClipperLib::Paths expectedOutward = ClipperOffset(outline, distance);
                EXPECT_LT(XorArea(outward, expectedOutward), shape.tolerance * sourceArea + 1e-6)
                    << "outward: ours " << Area(outward) << ", Clipper " << Area(expectedOutward);
                const ClipperLib::Paths inward = OurOffset(outline, distance, insideX, insideY);
                const ClipperLib::Paths expectedInward = ClipperOffset(outline, -distance);
                EXPECT_LT(XorArea(inward, expectedInward), shape.tolerance * sourceArea + 1e-6)
                    << "inward: ours " << Area(inward) << ", Clipper " << Area(expectedInward);
            }
        }
    }
}

// Star-shaped outlines with random radii about a centre inside them, offset to both sides: sharp
// spikes and notches smaller than the distance, where the segments' offsets overrun each other.
// Gentle outlines have few vertices and radii close together.
TEST(OffsetClipper, RandomStarOutlinesMatchTheMitredOffset) {
    struct Family {
        const char* name;
        int fewest, most;
        double smallest, largest;
    };
    const Family families[] = {{"star", 6, 30, 15.0, 50.0}, {"gentle", 5, 12, 38.0, 50.0}};
    std::mt19937 random(20261219);
    for (const Family& family : families) {
        for (int round = 0; round < 40; ++round) {
            std::uniform_int_distribution<int> count(family.fewest, family.most);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            // Angles in random order about the centre, every gap below a half turn so that the
            // centre stays inside.
            std::vector<double> angles;
            do {
                angles.clear();
                const int n = count(random);
                for (int k = 0; k < n; ++k)
                    angles.push_back(2.0 * std::numbers::pi * unit(random));
                std::sort(angles.begin(), angles.end());
                angles.push_back(angles.front() + 2.0 * std::numbers::pi);
            } while (std::adjacent_find(angles.begin(), angles.end(), [](double a, double b) {
                         return b - a >= std::numbers::pi;
                     }) != angles.end());
            angles.pop_back();
            Vertices outline;
            for (double angle : angles) {
                const double r = family.smallest + (family.largest - family.smallest) * unit(random);
                outline.push_back({r * std::cos(angle), r * std::sin(angle), 0.0});
            }
            double insideX = 0;
            double insideY = 0;
            double outsideX = 0;
            double outsideY = 0;
            PickPoints(outline, insideX, insideY, outsideX, outsideY);
            const double sourceArea = std::fabs(SignedArea(outline));
            for (double distance : {0.5, 2.0, 5.0}) {
                SCOPED_TRACE(std::string(family.name) + " " + std::to_string(round) + " distance " +
                             std::to_string(distance));
                EXPECT_LT(XorArea(OurOffset(outline, distance, outsideX, outsideY),
                                  ClipperOffset(outline, distance)),
                          1e-6 * sourceArea);
                EXPECT_LT(XorArea(OurOffset(outline, distance, insideX, insideY),
                                  ClipperOffset(outline, -distance)),
                          1e-6 * sourceArea);
            }
        }
    }
}

} // namespace

#else

TEST(OffsetClipper, StraightOutlinesMatchTheMitredOffset) {
    GTEST_SKIP() << "Clipper is not installed";
}

#endif
