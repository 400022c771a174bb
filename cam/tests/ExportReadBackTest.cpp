// Programs written from drawings are read back with the NC reader in the dialect they were written
// in: the tool path it sees must be the planned cuts, segment for segment, within the written
// precision, with no arc the reader finds bad.
#include <kw/Cam.h>

#include <KwDxf.h>
#include <KwNC.h>
#include <kwtest/CorpusFiles.h>
#include <kwtest/Messages.h>
#include <kwtest/ScratchDirectory.h>

#include <gtest/gtest.h>

#include "PathDistance.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using kw::cam::Cut;
using kw::cam::Dialect;
using kw::cam::Path;

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Four decimals are written. A written point lies within 0.71 units of the last place of the planned
// one; an arc read back runs about a written centre (0.71 units off) with the radius of the written
// offset, so its points may lie up to about 2.1 units off.
constexpr double kPointTolerance = 2.5e-4;

struct Point {
    double x, y;
};

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A segment as the reader's entities describe it: start, end and the point halfway along.
struct Travel {
    Point start, middle, end;
};

Point ArcPoint(Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(degrees * kRadiansPerDegree),
            centre.y + radius * std::sin(degrees * kRadiansPerDegree)};
}

std::string Text(const Travel& travel) {
    std::ostringstream text;
    text.precision(9);
    text << "(" << travel.start.x << ", " << travel.start.y << ") via (" << travel.middle.x << ", "
         << travel.middle.y << ") to (" << travel.end.x << ", " << travel.end.y << ")";
    return text.str();
}

std::vector<Travel> ReadBack(const std::string& path, Dialect dialect, int& badArcs) {
    CKwNC program;
    program.OpenWithDialect(path.c_str(),
                            dialect == Dialect::Machine ? kKwNcDialectMachine : kKwNcDialectStandard);
    badArcs = program.GetBadArcCount();
    std::vector<Travel> travels;
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        char name[64];
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        program.GetDataParams(*name, type, id, count, selected);
        double a[13] = {};
        program.GetDataValue(type, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], nullptr, nullptr,
                             nullptr, nullptr, nullptr);
        if (type == 1) {
            const Point start{a[0], a[1]}, end{a[3], a[4]};
            travels.push_back({start, {(start.x + end.x) / 2, (start.y + end.y) / 2}, end});
            continue;
        }
        const Point centre{a[0], a[1]};
        double from = a[3], to = a[4];
        while (to <= from)
            to += 360.0;
        Travel travel{ArcPoint(centre, a[6], from), ArcPoint(centre, a[6], (from + to) / 2),
                      ArcPoint(centre, a[6], to)};
        if (program.IsCurrentDataClockwise())
            std::swap(travel.start, travel.end);
        travels.push_back(travel);
    }
    return travels;
}

// The arc's middle lies the sagitta (bulge times half the chord) right of the chord's middle.
Point ArcMiddle(Point a, Point b, double bulge) {
    return {(a.x + b.x) / 2 + bulge * (b.y - a.y) / 2, (a.y + b.y) / 2 - bulge * (b.x - a.x) / 2};
}

// The planned cuts as travels, leaving out moves shorter than the written precision; an arc over half
// a turn is written as its two halves.
std::vector<Travel> Planned(const std::vector<Cut>& cuts) {
    std::vector<Travel> travels;
    for (const Cut& cut : cuts) {
        const auto& v = cut.path.vertices;
        const std::size_t segments = cut.path.closed ? v.size() : v.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const Point a{v[i].x, v[i].y};
            const Point b{v[(i + 1) % v.size()].x, v[(i + 1) % v.size()].y};
            if (std::round(a.x * 1e4) == std::round(b.x * 1e4) &&
                std::round(a.y * 1e4) == std::round(b.y * 1e4))
                continue;
            const double bulge = v[i].bulge;
            const Point middle = ArcMiddle(a, b, bulge);
            if (std::fabs(bulge) <= 1.0) {
                travels.push_back({a, middle, b});
                continue;
            }
            const double half = std::tan(std::atan(bulge) / 2.0);
            travels.push_back({a, ArcMiddle(a, middle, half), middle});
            travels.push_back({middle, ArcMiddle(middle, b, half), b});
        }
    }
    return travels;
}

struct Export {
    std::vector<kw::cam::Contour> contours;
    std::vector<Cut> cuts;
    kw::cam::ExportSummary summary;
};

Export Plan(const std::string& drawingPath, double toolRadius) {
    CKwDxf drawing;
    drawing.Open(drawingPath.c_str());
    kw::cam::ProgramOptions options;
    options.toolRadius = toolRadius;
    Export result;
    result.contours = kw::cam::ReadContours(drawing, {});
    result.cuts = kw::cam::PlanCuts(result.contours, options, result.summary);
    return result;
}

// Writes the cuts in the dialect, reads them back and compares; returns the number of travels.
std::size_t CheckReadBack(const std::vector<Cut>& cuts, Dialect dialect,
                          const kwtest::ScratchDirectory& folder, const std::string& what) {
    kw::cam::ProgramOptions options;
    options.dialect = dialect;
    options.feed = dialect == Dialect::Standard ? 1200 : 0;
    const std::string path = (folder / "program.nc").string();
    std::ofstream(path) << kw::cam::WriteProgram(cuts, options);
    int badArcs = 0;
    const std::vector<Travel> read = ReadBack(path, dialect, badArcs);
    const std::vector<Travel> planned = Planned(cuts);
    EXPECT_EQ(badArcs, 0) << what;
    EXPECT_EQ(read.size(), planned.size()) << what;
    for (std::size_t i = 0; i < std::min(read.size(), planned.size()); ++i) {
        const double off =
            std::max({Distance(read[i].start, planned[i].start), Distance(read[i].end, planned[i].end),
                      Distance(read[i].middle, planned[i].middle)});
        if (off > kPointTolerance) {
            ADD_FAILURE() << what << ": travel " << i << " of " << planned.size() << " is " << off
                          << " off: planned " << Text(planned[i]) << ", read " << Text(read[i]);
            break;
        }
    }
    // Rapid moves only between cuts: within a cut every travel starts where the last one ended.
    std::size_t jumps = 0;
    for (std::size_t i = 1; i < read.size(); ++i)
        jumps += Distance(read[i - 1].end, read[i].start) > kPointTolerance;
    EXPECT_LT(jumps, std::max<std::size_t>(cuts.size(), 1)) << what;
    return read.size();
}

// No vertex of a compensated cut lies nearer its closed contour than the tool radius (mitred corners
// lie farther); leads and open paths, cut as drawn, are not compensated.
// Returns false, and says where, when one lies nearer.
bool KeepsClearance(const Export& plan, double radius, const std::string& what) {
    for (const Cut& cut : plan.cuts) {
        const auto& contour = plan.contours[static_cast<std::size_t>(cut.contour)];
        if (!contour.path.closed)
            continue;
        for (const auto& vertex : cut.path.vertices) {
            const double distance = DistanceToPath(contour.path, vertex.x, vertex.y);
            if (distance < radius - 1e-6) {
                std::cout << what << ": a vertex of contour " << cut.contour << "'s cut lies " << distance
                          << " from it\n";
                return false;
            }
        }
    }
    return true;
}

// Each drawing cut as drawn and with a tool that is wide compared with small holes; returns how many
// have contours, and how many lose some to the tool.
std::pair<std::size_t, std::size_t> CheckDrawings(const std::vector<std::filesystem::path>& drawings,
                                                  std::set<std::string>& tooClose) {
    const kwtest::QuietMessages quiet;
    const kwtest::ScratchDirectory folder("kwcam");
    std::size_t withContours = 0, compensatedAway = 0;
    for (const auto& drawing : drawings) {
        // Cut as drawn, and with a tool that is wide compared with small holes.
        for (double radius : {0.0, 1.5}) {
            const Export plan = Plan(drawing.string(), radius);
            if (plan.cuts.empty())
                continue;
            withContours += radius == 0.0;
            compensatedAway += radius > 0.0 && plan.summary.skipped > 0;
            const std::string what = drawing.filename().string() + " r=" + std::to_string(radius);
            CheckReadBack(plan.cuts, Dialect::Machine, folder, what + " machine");
            CheckReadBack(plan.cuts, Dialect::Standard, folder, what + " standard");
            if (radius > 0.0 && !KeepsClearance(plan, radius, what))
                tooClose.insert(drawing.filename().string());
        }
    }
    return {withContours, compensatedAway};
}

// A bulge that makes no arc a drawing can hold (kw::ArcOfBulge answers none: a radius beyond 1e8
// chords) is cut as its chord, the others as their arc (over half a turn in two halves). Every point
// read back lies on the contour, in both dialects.
TEST(ExportReadBack, BulgesThatMakeNoArcAreCutAsTheirChord) {
    struct Case {
        double bulge;
        bool arc;
    };
    const Case cases[] = {{1e-12, false}, {1e-10, false}, {0.5, true},    {-3.0, true},
                          {1e9, false},   {1e12, false},  {-1e300, false}};
    const kwtest::ScratchDirectory folder("kwcam");
    for (const Case& c : cases) {
        Path square;
        square.closed = true;
        square.vertices = {{0.0, 0.0, c.bulge}, {10.0, 0.0, 0.0}, {10.0, 10.0, 0.0}, {0.0, 10.0, 0.0}};
        Path drawn = square;
        drawn.vertices[0].bulge = c.arc ? c.bulge : 0.0;
        for (Dialect dialect : {Dialect::Machine, Dialect::Standard}) {
            kw::cam::ProgramOptions options;
            options.dialect = dialect;
            const std::string path = (folder / "program.nc").string();
            std::ofstream(path) << kw::cam::WriteProgram({{square, 0}}, options);
            int badArcs = 0;
            const std::vector<Travel> read = ReadBack(path, dialect, badArcs);
            const std::string what =
                "bulge " + std::to_string(c.bulge) + (dialect == Dialect::Machine ? " machine" : " standard");
            EXPECT_EQ(badArcs, 0) << what;
            EXPECT_EQ(read.size(), c.arc && std::fabs(c.bulge) > 1.0 ? 5u : 4u) << what;
            for (const Travel& travel : read)
                for (Point point : {travel.start, travel.middle, travel.end})
                    EXPECT_LT(DistanceToPath(drawn, point.x, point.y), kPointTolerance)
                        << what << ": (" << point.x << ", " << point.y << ")";
        }
    }
}

TEST(ExportReadBack, CorpusDrawingsReadBackAsPlannedInBothDialects) {
    const auto drawings = kwtest::CorpusDrawings();
    if (drawings.empty())
        GTEST_SKIP() << "the shared corpus is not beside the repository";
    std::set<std::string> tooClose;
    const auto [withContours, compensatedAway] = CheckDrawings(drawings, tooClose);
    EXPECT_GT(withContours, 40u);
    EXPECT_GT(compensatedAway, 0u);
    EXPECT_TRUE(tooClose.empty());
}

TEST(ExportReadBack, ExamplesReadBackAsPlannedInBothDialects) {
    const auto drawings = kwtest::FilesBelow(KW_EXAMPLES_DIR, ".dxf");
    ASSERT_FALSE(drawings.empty());
    std::set<std::string> tooClose;
    const auto [withContours, compensatedAway] = CheckDrawings(drawings, tooClose);
    EXPECT_EQ(withContours, drawings.size());
    EXPECT_TRUE(tooClose.empty());
}

} // namespace
