// The indexed crossing split must give exactly the pieces of the plain rule: search every pair in list
// order, cut at the first crossing, treat the loop and then the rest the same way. The plain rule is
// written out here, recursive and quadratic, and both are run on outlines with many crossings.
#include "OffsetTestShapes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace kw::offset;
using namespace offset_test;

void MoveEnd(NORMAL_PARAM& s, double x, double y, unsigned int which) {
    SetChangeNormalData(s.f1, s.f2, s.f3, s.f4, s.radius, s.sense, x, y, which);
}

// labels: each record's index in the whole path, so that a piece of an open path can be cut where it
// runs from the last record on to the first.
void PlainSplit(const SegmentPath& source, const SegmentPath& path, const std::vector<int>& labels, int size,
                bool open, double d, std::vector<SegmentPath>& out) {
    if (path.empty())
        return;
    for (std::size_t a = 0; a < path.size(); ++a)
        for (std::size_t b = a + 1; b < path.size(); ++b) {
            unsigned int count = 0;
            double x[2];
            double y[2];
            GetCrossPointInRegion(count, x, y, path[a], path[b]);
            if (count != 1 && count != 2)
                continue;
            int k = 0;
            if (count == 2) {
                double sx = 0;
                double sy = 0;
                const NORMAL_PARAM& s = path[a];
                GetStartEndPoint(sx, sy, s.f1, s.f2, s.f3, s.f4, s.radius, s.sense, 0);
                k = std::hypot(x[0] - sx, y[0] - sy) < std::hypot(x[1] - sx, y[1] - sy) ? 0 : 1;
            }
            SegmentPath loop(path.begin() + a, path.begin() + b + 1);
            std::vector<int> loopLabels(labels.begin() + a, labels.begin() + b + 1);
            MoveEnd(loop.front(), x[k], y[k], 0);
            MoveEnd(loop.back(), x[k], y[k], 1);
            PlainSplit(source, loop, loopLabels, size, open, d, out);
            SegmentPath rest(path.begin() + b, path.end());
            rest.insert(rest.end(), path.begin(), path.begin() + a + 1);
            std::vector<int> restLabels(labels.begin() + b, labels.end());
            restLabels.insert(restLabels.end(), labels.begin(), labels.begin() + a + 1);
            MoveEnd(rest.front(), x[k], y[k], 0);
            MoveEnd(rest.back(), x[k], y[k], 1);
            PlainSplit(source, rest, restLabels, size, open, d, out);
            return;
        }
    SegmentPath piece;
    auto keep = [&]() {
        SetCutterCompensation(source, piece, d);
        if (!piece.empty())
            out.push_back(piece);
        piece.clear();
    };
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (open && k > 0 && labels[k - 1] == size - 1 && labels[k] == 0)
            keep();
        piece.push_back(path[k]);
    }
    keep();
}

bool Same(const NORMAL_PARAM& a, const NORMAL_PARAM& b) {
    return a.f1 == b.f1 && a.f2 == b.f2 && a.f3 == b.f3 && a.f4 == b.f4 && a.radius == b.radius &&
           a.sense == b.sense;
}

struct Outcome {
    std::size_t pieces = 0;
    std::size_t plainPieces = 0;
};

// Runs both splits on the joined offset of an outline; with keepAll the clearance is off (distance 0)
// so that every piece of the cut is compared, not only the kept ones.
Outcome Compare(const Vertices& outline, bool closedFlag, double distance, double pickX, double pickY,
                bool keepAll) {
    bool closed = false;
    const SegmentPath source = GetPolylineSegments(outline, closedFlag, closed);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, closed, distance, pickX, pickY, d, path);
    const double clearance = keepAll ? 0.0 : d;
    std::vector<SegmentPath> indexed;
    SetSeperateCrossPolyLine(source, path, closed, clearance, indexed);
    std::vector<SegmentPath> plain;
    std::vector<int> labels(path.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = static_cast<int>(i);
    PlainSplit(source, path, labels, static_cast<int>(path.size()), !closed, clearance, plain);
    EXPECT_EQ(indexed.size(), plain.size());
    for (std::size_t p = 0; p < std::min(indexed.size(), plain.size()); ++p) {
        EXPECT_EQ(indexed[p].size(), plain[p].size()) << "piece " << p;
        if (indexed[p].size() != plain[p].size())
            continue;
        for (std::size_t s = 0; s < plain[p].size(); ++s)
            EXPECT_TRUE(Same(indexed[p][s], plain[p][s])) << "piece " << p << " segment " << s;
    }
    return {indexed.size(), plain.size()};
}

Vertices RandomStar(std::mt19937& random, int points, double bulgeChance) {
    std::uniform_real_distribution<double> radius(2.0, 10.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> bulge(-0.6, 0.6);
    Vertices vertices;
    for (int k = 0; k < points; ++k) {
        const double angle = 2.0 * std::numbers::pi * (k + 0.8 * unit(random)) / points;
        const double r = radius(random);
        vertices.push_back(
            {r * std::cos(angle), r * std::sin(angle), unit(random) < bulgeChance ? bulge(random) : 0});
    }
    return vertices;
}

TEST(CutterCompensationSplit, GearOutwardCutsTheSamePiecesAsThePlainRule) {
    for (double tip : {0.0, 0.4}) {
        const Vertices gear = Gear(24, 4.0, 3.0, tip);
        Compare(gear, true, 3.0, 1000.0, 0.0, true);
        Compare(gear, true, 3.0, 1000.0, 0.0, false);
        Compare(Reversed(gear), true, 3.0, 1000.0, 0.0, false);
    }
}

TEST(CutterCompensationSplit, RandomStarsCutTheSamePiecesAsThePlainRule) {
    std::mt19937 random(20261218);
    std::size_t cuts = 0;
    for (int round = 0; round < 60; ++round) {
        const Vertices star = RandomStar(random, 8 + round % 30, round % 2 == 0 ? 0.0 : 0.5);
        for (double distance : {0.7, 1.6, 3.1}) {
            cuts += Compare(star, true, distance, 0.1, 0.05, true).pieces;
            Compare(star, true, distance, 0.1, 0.05, false);
            Compare(star, true, distance, 40.0, 1.0, false);
            Compare(star, false, distance, 0.1, 0.05, true);
        }
    }
    EXPECT_GT(cuts, 500u);
}

TEST(CutterCompensationSplit, PathWithoutCrossingsIsOnePiece) {
    const Vertices gear = Gear(40, 8.0, 2.0);
    const Outcome outcome = Compare(gear, true, 0.5, 1000.0, 0.0, false);
    EXPECT_EQ(outcome.pieces, 1u);
}

// Many cuts on one long outline: every bridge of the chain closes, each cut splits one square off the
// rest, and the pieces come out one after another without deep recursion.
TEST(CutterCompensationSplit, LongChainComesApartIntoItsSquares) {
    const int squares = 3000;
    std::vector<OffsetPolyline> result;
    ASSERT_EQ(ModifyOffset_LWPOLYLINE2(ChainOfSquares(squares), true, 1.0, 5.0, 5.0, result), 0);
    ASSERT_EQ(result.size(), static_cast<std::size_t>(squares));
    const double wedge = 0.5 * std::pow(3.0 - std::sqrt(5.0), 2.0);
    double area = 0.0;
    for (const OffsetPolyline& piece : result) {
        EXPECT_TRUE(piece.closed);
        area += SignedArea(piece.vertices);
    }
    EXPECT_NEAR(area, squares * 64.0 + 2.0 * (squares - 1) * wedge, 1e-6 * squares);
}

TEST(CutterCompensationSplit, ChainCutsTheSamePiecesAsThePlainRule) {
    const Outcome outcome = Compare(ChainOfSquares(12), true, 1.0, 5.0, 5.0, false);
    EXPECT_EQ(outcome.pieces, 12u);
    Compare(ChainOfSquares(12), true, 1.0, 5.0, 5.0, true);
}

} // namespace
