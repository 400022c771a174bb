// The independent offset checks of the tests on many more seeds: for every family of generated
// outlines, the number of offsets that fail, and on standard error the first failures with their
// outlines. Options: --quick (a tenth of the outlines), --outlines N (per family), --first SEED,
// --family NAME (one family only), --show K (failures listed per family, the smallest outlines first, 3
// unless told), --large (the large outlines of the tests against Clipper's offset as well: minutes),
// --scale S (in place of the checks: whether every offset of the outlines scaled by S is their offset
// scaled).
#include "BenchReport.h"
#include "OffsetCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    int outlines = 2000;
    std::uint64_t first = 1000001;
    int show = 3;
    std::string only;
    bool large = false;
    double scale = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--quick")
            outlines = 200;
        else if (argument == "--outlines" && hasValue)
            outlines = std::atoi(argv[++i]);
        else if (argument == "--first" && hasValue)
            first = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--family" && hasValue)
            only = argv[++i];
        else if (argument == "--show" && hasValue)
            show = std::atoi(argv[++i]);
        else if (argument == "--large")
            large = true;
        else if (argument == "--scale" && hasValue)
            scale = std::atof(argv[++i]);
    }
    using namespace offset_check;
    if (large) {
        const std::pair<Vertices, double> cases[] = {{LargeStar(1, 100000), 0.5},
                                                     {LargeStar(3, 2800), 5.0},
                                                     {LargeComb(1, 40000), 5.0},
                                                     {LargeComb(1, 100000), 2.0},
                                                     {LargeComb(1, 100000), 5.0}};
        for (const auto& [outline, distance] : cases)
            for (bool outward : {true, false}) {
                const auto start = std::chrono::steady_clock::now();
                const std::string what = CheckLarge(outline, distance, outward, 2000, true);
                std::fprintf(stderr, "%zu vertices, %s by %g: %s (%.1f s)\n", outline.size(),
                             outward ? "outward" : "inward", distance, what.empty() ? "agrees" : what.c_str(),
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
        return 0;
    }
    for (Family family : kFamilies) {
        const std::string name = FamilyName(family);
        if (!only.empty() && only != name)
            continue;
        // The rounded outlines cost more to check (fine flattening); they run a quarter as many.
        const int count = KindOf(family) == Kind::Rounded ? std::max(1, outlines / 4) : outlines;
        FamilyResult result;
        double seconds = 0.0;
        double slowest = 0.0;
        std::uint64_t slowestSeed = first;
        for (int i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
            FamilyResult one = scale > 0.0 ? RunScaled(family, 1, scale, seed) : RunFamily(family, 1, seed);
            const double time =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds += time;
            if (time > slowest) {
                slowest = time;
                slowestSeed = first + static_cast<std::uint64_t>(i);
            }
            result.outlines += one.outlines;
            result.offsets += one.offsets;
            for (Failure& failure : one.failures)
                result.failures.push_back(std::move(failure));
        }
        std::fprintf(stderr, "%s: %zu of %d offsets of %d outlines fail (%.1f s, slowest seed %llu %.2f s)\n",
                     name.c_str(), result.failures.size(), result.offsets, result.outlines, seconds,
                     static_cast<unsigned long long>(slowestSeed), slowest);
        // The smallest outlines first: they are the easiest to follow.
        std::stable_sort(result.failures.begin(), result.failures.end(),
                         [&](const Failure& a, const Failure& b) {
                             return CaseOutline(family, a.offset.seed).vertices.size() <
                                    CaseOutline(family, b.offset.seed).vertices.size();
                         });
        for (int k = 0; k < show && k < static_cast<int>(result.failures.size()); ++k) {
            const Failure& failure = result.failures[k];
            std::fprintf(stderr, "  seed %llu, distance %.17g, %s: %s\n    %s\n",
                         static_cast<unsigned long long>(failure.offset.seed), failure.offset.distance,
                         failure.offset.left ? "left" : "right", failure.what.c_str(),
                         Describe(CaseOutline(family, failure.offset.seed)).c_str());
        }
        const std::string figure = scale > 0.0 ? "dxf_offset_check_scaled_" : "dxf_offset_check_";
        bench::Figure(figure + "failures_" + name, static_cast<double>(result.failures.size()), "count");
        bench::Figure(figure + "failing_share_" + name,
                      static_cast<double>(result.failures.size()) / result.offsets, "x");
    }
    return 0;
}
