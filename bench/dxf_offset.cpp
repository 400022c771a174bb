// Offset of closed outlines with our polyline offset and with Clipper's mitred offset, in one run:
// gears (straight flanks; the same gears with bulged tooth tips for ours alone), random combs and
// random stars, outward and inward, at 1 000, 10 000 and 100 000 vertices (--quick: the first two).
// Per offset: both times, their ratio and our time per vertex; per case, how our time per vertex
// grew from the smallest size to the largest; per shape and size, the worst ratio. Then a gear of a
// million vertices, ours alone: time and peak memory.
//
// Times are the processor time of the thread that does the work, the best of several runs (the
// first run of ours, which starts without kept working memory, is shown beside it).
// Clipper runs in a child process stopped after a time limit: its offset of a comb grows with the
// square of the teeth (a quarter of an hour at 100 000 vertices). A stopped run gives "at_least" and
// "at_most" figures in place of the time and the ratio.
#include "BenchReport.h"
#include "OffsetCheck.h"
#include "kw/OffsetPath.h"

#include <poll.h>
#include <polyclipping/clipper.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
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

// Pick points just outside and just inside the middle of the gear's first root segment (vertex 3
// to 4). The gear runs counter-clockwise, so the outside is to the right of each segment.
void GearPickPoint(const std::vector<PolylineVertex>& gear, bool outward, double& x, double& y) {
    const PolylineVertex& a = gear[3];
    const PolylineVertex& b = gear[4];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double side = outward ? 1e-3 : -1e-3;
    x = (a.x + b.x) / 2 + side * (b.y - a.y) / length;
    y = (a.y + b.y) / 2 - side * (b.x - a.x) / length;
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

// The processor time of the calling thread (its own work and the kernel's on its behalf, such as
// page faults), in milliseconds: on a machine shared with other work, the time a thread waits for
// a processor would make wall-clock figures of one program against another meaningless.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

template <class Work>
double BestMilliseconds(int repeats, Work&& work, double* first = nullptr) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const double start = ThreadMilliseconds();
        work();
        const double time = ThreadMilliseconds() - start;
        if (r == 0 && first)
            *first = time;
        best = std::min(best, time);
    }
    return best;
}

// The best of the runs; first, when given, gets the time of the first run, which starts without the
// working memory the offset keeps for the next one (as a single OFFSET does).
double OursMilliseconds(const std::vector<PolylineVertex>& outline, double distance, double pickX,
                        double pickY, int repeats, std::size_t& pieces, double* first = nullptr) {
    kw::offset::ReleaseWorkingMemory();
    return BestMilliseconds(
        repeats,
        [&] {
            std::vector<OffsetPolyline> result;
            kw::offset::ModifyOffset_LWPOLYLINE2(outline, true, distance, pickX, pickY, result);
            pieces = result.size();
        },
        first);
}

// Clipper's best time of up to `repeats` mitred offsets (miter limit so high that no corner is
// squared), in a child process that reports each run's time and is stopped at the limit. False
// when not one run finished by then.
bool ClipperMilliseconds(const std::vector<PolylineVertex>& outline, double distance, bool outward,
                         int repeats, double limitMilliseconds, double& best) {
    const double scale = 1e6;
    ClipperLib::Path path;
    path.reserve(outline.size());
    for (const PolylineVertex& v : outline)
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(v.x * scale)),
                        static_cast<ClipperLib::cInt>(std::llround(v.y * scale))});
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        for (int r = 0; r < repeats; ++r) {
            const double time = BestMilliseconds(1, [&] {
                ClipperLib::ClipperOffset offset(1e9);
                offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
                ClipperLib::Paths result;
                offset.Execute(result, (outward ? 1.0 : -1.0) * distance * scale);
            });
            if (write(pipeEnds[1], &time, sizeof time) != static_cast<ssize_t>(sizeof time))
                break;
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    bool finished = false;
    best = 1e300;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(limitMilliseconds);
    while (child > 0) {
        const double left =
            std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left <= 0.0 || poll(&readable, 1, static_cast<int>(std::ceil(left))) <= 0)
            break;
        double time = 0.0;
        if (read(pipeEnds[0], &time, sizeof time) != static_cast<ssize_t>(sizeof time))
            break;
        best = std::min(best, time);
        finished = true;
    }
    close(pipeEnds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return finished;
}

// The figures of one shape family through the sizes: the worst ratio per size, and our time per
// vertex per case at each size.
struct Family {
    std::map<int, double> worstRatio;
    std::map<int, bool> worstIsBound;
    std::map<std::string, std::map<int, double>> perVertex;
};

std::map<std::string, Family> families;

// One offset, ours against Clipper's, with its figures.
void Compare(const std::string& shape, const std::vector<PolylineVertex>& outline, double distance,
             bool outward, double pickX, double pickY, int repeats, double clipperLimitMilliseconds) {
    char caseName[32];
    std::snprintf(caseName, sizeof caseName, "%s%g", outward ? "out" : "in", distance);
    const int size = static_cast<int>(outline.size());
    const std::string prefix = shape.empty() ? "" : shape + "_";
    const std::string name = prefix + std::to_string(size) + "_" + caseName;
    std::size_t pieces = 0;
    double first = 0.0;
    const double ours = OursMilliseconds(outline, distance, pickX, pickY, repeats, pieces, &first);
    double clipper = 0.0;
    const bool finished =
        ClipperMilliseconds(outline, distance, outward, repeats, clipperLimitMilliseconds, clipper);
    std::fprintf(stderr, "%s: %zu pieces%s\n", name.c_str(), pieces,
                 finished ? "" : ", Clipper stopped at the time limit");
    if (!finished)
        clipper = clipperLimitMilliseconds;
    const double ratio = ours / clipper;
    bench::Figure("dxf_offset_ours_" + name, ours, "ms");
    bench::Figure("dxf_offset_ours_first_run_" + name, first, "ms");
    bench::Figure(std::string("dxf_offset_clipper_") + (finished ? "" : "at_least_") + name, clipper, "ms");
    bench::Figure(std::string("dxf_offset_vs_clipper_") + (finished ? "" : "at_most_") + name, ratio, "x");
    bench::Figure("dxf_offset_ours_per_vertex_" + name, ours * 1e6 / size, "ns");
    Family& family = families[shape.empty() ? "gear" : shape];
    if (ratio > family.worstRatio[size]) {
        family.worstRatio[size] = ratio;
        family.worstIsBound[size] = !finished;
    }
    family.perVertex[caseName][size] = ours * 1e6 / size;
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
    double x = 0;
    double y = 0;
    GearPickPoint(gear, true, x, y);
    const double before = PeakMegabytes();
    std::size_t pieces = 0;
    const double ours = OursMilliseconds(gear, 0.5, x, y, 1, pieces);
    const double peak = PeakMegabytes() - before;
    std::fprintf(stderr, "%d vertices, out0.5: %zu pieces\n", size, pieces);
    bench::Figure("dxf_offset_ours_1000000_out0.5", ours, "ms");
    bench::Figure("dxf_offset_ours_peak_memory_1000000_out0.5", peak, "MB");
    bench::Figure("dxf_offset_ours_per_vertex_1000000_out0.5", ours * 1e6 / size, "ns");
}

void Gears(int size, int repeats, double clipperLimit) {
    const std::vector<PolylineVertex> straight = Gear(size, 0.0);
    const std::vector<PolylineVertex> bulged = Gear(size, 0.3);
    for (double distance : {0.5, 3.0})
        for (bool outward : {true, false}) {
            double x = 0;
            double y = 0;
            GearPickPoint(straight, outward, x, y);
            Compare("", straight, distance, outward, x, y, repeats, clipperLimit);
            std::size_t pieces = 0;
            const double arcs = OursMilliseconds(bulged, distance, x, y, repeats, pieces);
            char name[64];
            std::snprintf(name, sizeof name, "%d_%s%g", size, outward ? "out" : "in", distance);
            std::fprintf(stderr, "%s with bulged tips: %zu pieces\n", name, pieces);
            bench::Figure(std::string("dxf_offset_ours_bulged_") + name, arcs, "ms");
            bench::Figure(std::string("dxf_offset_ours_bulged_per_vertex_") + name, arcs * 1e6 / size, "ns");
        }
    const std::vector<PolylineVertex> chain = ChainOfSquares(size / 12);
    std::size_t pieces = 0;
    const double cut = OursMilliseconds(chain, 1.0, 5.0, 5.0, repeats, pieces);
    std::fprintf(stderr, "chain of %zu vertices, inward 1: %zu pieces\n", chain.size(), pieces);
    bench::Figure("dxf_offset_ours_chain_" + std::to_string(size) + "_in1", cut, "ms");
    bench::Figure("dxf_offset_ours_chain_per_vertex_" + std::to_string(size) + "_in1",
                  cut * 1e6 / chain.size(), "ns");
}

// The random outlines of the offset checks at benchmark sizes: a comb of random teeth and a star of
// random radii (both counter-clockwise: inside is left of every segment).
void RandomOutlines(int size, int repeats, double clipperLimit) {
    const std::pair<const char*, std::vector<PolylineVertex>> shapes[] = {
        {"comb", offset_check::LargeComb(1, size)}, {"star", offset_check::LargeStar(1, size)}};
    for (const auto& [shape, outline] : shapes)
        for (double distance : {0.5, 2.0, 5.0})
            for (bool outward : {true, false}) {
                double x = 0;
                double y = 0;
                offset_check::PickPoint({outline, true}, !outward, x, y);
                Compare(shape, outline, distance, outward, x, y, repeats, clipperLimit);
            }
}

// The worst ratio of each shape and size, and how much our time per vertex grew from the smallest
// size to the largest (the worst case of each shape).
void Summary() {
    for (const auto& [shape, family] : families) {
        for (const auto& [size, ratio] : family.worstRatio) {
            const bool bound = family.worstIsBound.at(size);
            bench::Figure("dxf_offset_worst_vs_clipper_" + std::string(bound ? "at_most_" : "") + shape +
                              "_" + std::to_string(size),
                          ratio, "x");
        }
        double worstGrowth = 0.0;
        for (const auto& [caseName, perVertex] : family.perVertex) {
            if (perVertex.size() < 2)
                continue;
            const double growth = perVertex.rbegin()->second / perVertex.begin()->second;
            bench::Figure("dxf_offset_per_vertex_growth_" + shape + "_" + caseName, growth, "x");
            worstGrowth = std::max(worstGrowth, growth);
        }
        bench::Figure("dxf_offset_worst_per_vertex_growth_" + shape, worstGrowth, "x");
    }
    std::fprintf(stderr, "goals: ours <= 0.5 x Clipper at 10000 vertices and <= 0.1 x at 100000; time per "
                         "vertex about constant from 1000 to 100000 (growth near 1 x)\n");
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    std::vector<int> sizes = {1000, 10000};
    if (!quick) {
        MillionVertexGear();
        sizes.push_back(100000);
    }
    for (int size : sizes) {
        const int repeats = size >= 100000 ? 3 : 10;
        // Long enough for Clipper's every offset of the gears and stars, and of the combs up to
        // 10 000 vertices (about 1 s each).
        const double clipperLimit = 60000.0;
        Gears(size, repeats, clipperLimit);
        RandomOutlines(size, repeats, clipperLimit);
    }
    Summary();
    return 0;
}
