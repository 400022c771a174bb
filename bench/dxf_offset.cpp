// Offset of closed gear-like outlines with our polyline offset and with Clipper's mitred offset, in one
// run: times per offset, ratios to Clipper, and time per vertex (which should stay flat with size).
// Straight flanks for both; the same gears with bulged tooth tips for ours alone. Then random combs
// and stars, ours against Clipper as well.
#include "BenchReport.h"
#include "OffsetCheck.h"
#include "kw/OffsetPath.h"

#include <polyclipping/clipper.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using kw::offset::OffsetPolyline;
using kw::offset::PolylineVertex;

// Teeth of pitch 4 and depth 2 on a circle that grows with the count, so every size has the same
// tooth shape: gaps 1.2 wide at the root, which an outward offset of 3 closes.
std::vector<PolylineVertex> Gear(int vertices, double tipBulge) {
    const int teeth = vertices / 4;
    const double pitch = 4.0;
    const double depth = 2.0;
    const double radius = teeth * pitch / (2.0 * std::numbers::pi);
    std::vector<PolylineVertex> gear;
    gear.reserve(static_cast<std::size_t>(teeth) * 4);
    const double step = 2.0 * std::numbers::pi / teeth;
    for (int t = 0; t < teeth; ++t) {
        const double base = step * t;
        const double angles[4] = {base, base + 0.2 * step, base + 0.5 * step, base + 0.7 * step};
        const double radii[4] = {radius, radius + depth, radius + depth, radius};
        for (int k = 0; k < 4; ++k)
            gear.push_back(
                {radii[k] * std::cos(angles[k]), radii[k] * std::sin(angles[k]), k == 1 ? tipBulge : 0.0});
    }
    return gear;
}

// Squares of side 10 joined by chamfered bridges 1 wide, about 12 vertices per square: inward by 1
// every bridge closes, so the offset is cut once per bridge (a test of the crossing split at scale).
std::vector<PolylineVertex> ChainOfSquares(int squares) {
    std::vector<PolylineVertex> chain = {{0, 0, 0}};
    for (int i = 0; i < squares; ++i) {
        const double x0 = 20.0 * i;
        chain.push_back({x0 + 10, 0, 0});
        if (i + 1 < squares)
            for (const auto& [x, y] :
                 {std::pair{10.0, 4.0}, {11.0, 4.5}, {19.0, 4.5}, {20.0, 4.0}, {20.0, 0.0}})
                chain.push_back({x0 + x, y, 0});
    }
    chain.push_back({20.0 * (squares - 1) + 10, 10, 0});
    for (int i = squares - 1; i >= 0; --i) {
        const double x0 = 20.0 * i;
        chain.push_back({x0, 10, 0});
        if (i > 0)
            for (const auto& [x, y] :
                 {std::pair{0.0, 6.0}, {-1.0, 5.5}, {-9.0, 5.5}, {-10.0, 6.0}, {-10.0, 10.0}})
                chain.push_back({x0 + x, y, 0});
    }
    return chain;
}

template <class Work>
double BestMilliseconds(int repeats, Work&& work) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

// The random outlines of the offset checks at benchmark sizes: a comb of random teeth and a star of
// random radii, offset outward and inward by three distances, ours against Clipper's mitred offset.
void RandomOutlines(const std::vector<int>& sizes) {
    for (int size : sizes) {
        const int repeats = size >= 100000 ? 3 : 10;
        // Clipper's time grows with the square of a comb's teeth (about 1 s at 10 000 vertices), so
        // at 100 000 it runs once.
        const int clipperRepeats = size >= 100000 ? 1 : repeats;
        const std::pair<const char*, std::vector<PolylineVertex>> shapes[] = {
            {"comb", offset_check::LargeComb(1, size)}, {"star", offset_check::LargeStar(1, size)}};
        for (const auto& [shape, outline] : shapes) {
            const double scale = 1e6;
            ClipperLib::Path path;
            for (const PolylineVertex& v : outline)
                path.push_back({static_cast<ClipperLib::cInt>(std::llround(v.x * scale)),
                                static_cast<ClipperLib::cInt>(std::llround(v.y * scale))});
            for (double distance : {0.5, 2.0, 5.0}) {
                for (bool outward : {true, false}) {
                    // The outlines run counter-clockwise: inside is left of every segment.
                    double x = 0;
                    double y = 0;
                    offset_check::PickPoint({outline, true}, !outward, x, y);
                    std::size_t pieces = 0;
                    const double ours = BestMilliseconds(repeats, [&] {
                        std::vector<OffsetPolyline> result;
                        kw::offset::ModifyOffset_LWPOLYLINE2(outline, true, distance, x, y, result);
                        pieces = result.size();
                    });
                    const double clipper = BestMilliseconds(clipperRepeats, [&] {
                        ClipperLib::ClipperOffset offset(1e9);
                        offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
                        ClipperLib::Paths result;
                        offset.Execute(result, (outward ? 1.0 : -1.0) * distance * scale);
                    });
                    char name[64];
                    std::snprintf(name, sizeof name, "%s_%zu_%s%g", shape, outline.size(),
                                  outward ? "out" : "in", distance);
                    std::fprintf(stderr, "%s: %zu pieces\n", name, pieces);
                    bench::Figure(std::string("dxf_offset_ours_") + name, ours, "ms");
                    bench::Figure(std::string("dxf_offset_clipper_") + name, clipper, "ms");
                    bench::Figure(std::string("dxf_offset_vs_clipper_") + name, ours / clipper, "x");
                    bench::Figure(std::string("dxf_offset_ours_per_vertex_") + name,
                                  ours * 1e6 / outline.size(), "ns");
                }
            }
        }
    }
}

struct Case {
    const char* name;
    double distance;
    bool outward;
};

// Pick points just outside and just inside the middle of the first root segment (vertex 3 to 4).
void PickPoint(const std::vector<PolylineVertex>& gear, bool outward, double& x, double& y) {
    const PolylineVertex& a = gear[3];
    const PolylineVertex& b = gear[4];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // The gear runs counter-clockwise, so the outside is to the right of each segment.
    const double side = outward ? 1e-3 : -1e-3;
    x = (a.x + b.x) / 2 + side * (b.y - a.y) / length;
    y = (a.y + b.y) / 2 - side * (b.x - a.x) / length;
}

double OursMilliseconds(const std::vector<PolylineVertex>& gear, const Case& c, int repeats,
                        std::size_t& pieces) {
    double x = 0;
    double y = 0;
    PickPoint(gear, c.outward, x, y);
    return BestMilliseconds(repeats, [&] {
        std::vector<OffsetPolyline> result;
        kw::offset::ModifyOffset_LWPOLYLINE2(gear, true, c.distance, x, y, result);
        pieces = result.size();
    });
}

double ClipperMilliseconds(const std::vector<PolylineVertex>& gear, const Case& c, int repeats) {
    const double scale = 1e6;
    ClipperLib::Path path;
    path.reserve(gear.size());
    for (const PolylineVertex& v : gear)
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(v.x * scale)),
                        static_cast<ClipperLib::cInt>(std::llround(v.y * scale))});
    return BestMilliseconds(repeats, [&] {
        ClipperLib::ClipperOffset offset(1e9);
        offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths result;
        offset.Execute(result, (c.outward ? 1.0 : -1.0) * c.distance * scale);
    });
}

// Largest resident size of the process so far, in megabytes.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One offset of a gear of a million vertices, first in the run so that the peak resident size it
// reaches is its own: time, and the growth of the peak over what the run held before. (Clipper takes
// minutes at this size and is left out.)
void MillionVertexGear() {
    const int size = 1000000;
    const std::vector<PolylineVertex> gear = Gear(size, 0.0);
    const Case c = {"out0.5", 0.5, true};
    const double before = PeakMegabytes();
    std::size_t pieces = 0;
    const double ours = OursMilliseconds(gear, c, 1, pieces);
    const double peak = PeakMegabytes() - before;
    std::fprintf(stderr, "%d vertices, %s: %zu pieces\n", size, c.name, pieces);
    bench::Figure("dxf_offset_ours_1000000_out0.5", ours, "ms");
    bench::Figure("dxf_offset_ours_peak_memory_1000000_out0.5", peak, "MB");
    bench::Figure("dxf_offset_ours_per_vertex_1000000_out0.5", ours * 1e6 / size, "ns");
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
    std::vector<int> sizes = {1000, 10000};
    if (!quick) {
        MillionVertexGear();
        sizes.push_back(100000);
    }
    const Case cases[] = {{"out0.5", 0.5, true}, {"in0.5", 0.5, false}, {"out3", 3.0, true}};
    for (int size : sizes) {
        const int repeats = size >= 100000 ? 3 : 10;
        const std::vector<PolylineVertex> straight = Gear(size, 0.0);
        const std::vector<PolylineVertex> bulged = Gear(size, 0.3);
        for (const Case& c : cases) {
            const std::string suffix = std::to_string(size) + "_" + c.name;
            std::size_t pieces = 0;
            const double ours = OursMilliseconds(straight, c, repeats, pieces);
            const double clipper = ClipperMilliseconds(straight, c, repeats);
            std::fprintf(stderr, "%d vertices, %s: %zu pieces\n", size, c.name, pieces);
            bench::Figure("dxf_offset_ours_" + suffix, ours, "ms");
            bench::Figure("dxf_offset_clipper_" + suffix, clipper, "ms");
            bench::Figure("dxf_offset_vs_clipper_" + suffix, ours / clipper, "x");
            bench::Figure("dxf_offset_ours_per_vertex_" + suffix, ours * 1e6 / size, "ns");
            const double arcs = OursMilliseconds(bulged, c, repeats, pieces);
            std::fprintf(stderr, "%d vertices with bulged tips, %s: %zu pieces\n", size, c.name, pieces);
            bench::Figure("dxf_offset_ours_bulged_" + suffix, arcs, "ms");
            bench::Figure("dxf_offset_ours_bulged_per_vertex_" + suffix, arcs * 1e6 / size, "ns");
        }
        const std::vector<PolylineVertex> chain = ChainOfSquares(size / 12);
        std::size_t pieces = 0;
        const double cut = BestMilliseconds(repeats, [&] {
            std::vector<OffsetPolyline> result;
            kw::offset::ModifyOffset_LWPOLYLINE2(chain, true, 1.0, 5.0, 5.0, result);
            pieces = result.size();
        });
        std::fprintf(stderr, "chain of %zu vertices, inward 1: %zu pieces\n", chain.size(), pieces);
        bench::Figure("dxf_offset_ours_chain_" + std::to_string(size) + "_in1", cut, "ms");
        bench::Figure("dxf_offset_ours_chain_per_vertex_" + std::to_string(size) + "_in1",
                      cut * 1e6 / chain.size(), "ns");
    }
    RandomOutlines(sizes);
    return 0;
}
