#include "ContourChain.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace kw::cam {

namespace {

// The ends of all pieces in a hash grid of cells one tolerance wide, so that the ends near a point
// are found among the nine cells around it.
class EndIndex {
public:
    EndIndex(const std::vector<Path>& pieces, double tolerance) : cell_(std::max(tolerance, 1e-12)) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Add(VertexPoint(pieces[i].vertices.front()), 2 * i);
            Add(VertexPoint(pieces[i].vertices.back()), 2 * i + 1);
        }
    }

    // The free end (2 * piece + which) nearest point within tolerance, or -1.
    template <class IsFree>
    long long Nearest(Point point, double tolerance, const std::vector<Path>& pieces, IsFree isFree) const {
        long long best = -1;
        double bestDistance = tolerance;
        const long long cx = Cell(point.x), cy = Cell(point.y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto found = cells_.find(Key(cx + dx, cy + dy));
                if (found == cells_.end())
                    continue;
                for (std::size_t end : found->second) {
                    if (!isFree(end / 2))
                        continue;
                    const Path& piece = pieces[end / 2];
                    const Point at =
                        VertexPoint(end % 2 == 0 ? piece.vertices.front() : piece.vertices.back());
                    const double distance = Distance(point, at);
                    if (distance <= bestDistance) {
                        bestDistance = distance;
                        best = static_cast<long long>(end);
                    }
                }
            }
        return best;
    }

private:
    long long Cell(double value) const {
        const double cell = std::floor(value / cell_);
        return std::isfinite(cell) ? static_cast<long long>(std::clamp(cell, -4e18, 4e18)) : 0;
    }
    static std::uint64_t Key(long long x, long long y) {
        return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y);
    }
    void Add(Point point, std::size_t end) { cells_[Key(Cell(point.x), Cell(point.y))].push_back(end); }

    double cell_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

// Appends piece to chain, the piece's start at the chain's end; the joint is the chain's end point.
void Append(Path& chain, const Path& piece) {
    chain.vertices.back().bulge = piece.vertices.front().bulge;
    chain.vertices.insert(chain.vertices.end(), piece.vertices.begin() + 1, piece.vertices.end());
}

} // namespace

std::vector<Path> ChainPieces(std::vector<Path> pieces, double tolerance) {
    const EndIndex index(pieces, tolerance);
    std::vector<bool> used(pieces.size(), false);
    auto isFree = [&](std::size_t piece) { return !used[piece]; };
    std::vector<Path> chains;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        Path chain = pieces[first];
        // Forward from the chain's end, then backward from its start (by growing the reversed chain).
        for (int direction = 0; direction < 2; ++direction) {
            for (;;) {
                const Point end = VertexPoint(chain.vertices.back());
                if (Distance(end, VertexPoint(chain.vertices.front())) <= tolerance &&
                    chain.vertices.size() > 2)
                    break;
                const long long next = index.Nearest(end, tolerance, pieces, isFree);
                if (next < 0)
                    break;
                const std::size_t piece = static_cast<std::size_t>(next / 2);
                used[piece] = true;
                Append(chain, next % 2 == 0 ? pieces[piece] : Reversed(pieces[piece]));
            }
            chain = Reversed(chain);
        }
        // Back in its first direction after two reversals.
        if (chain.vertices.size() > 2 &&
            Distance(VertexPoint(chain.vertices.back()), VertexPoint(chain.vertices.front())) <= tolerance) {
            // The last vertex repeats the first: the closing segment is the one that ends there.
            chain.vertices.pop_back();
            chain.closed = true;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace kw::cam
