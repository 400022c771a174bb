// Cutting an offset path at its self-crossings. The rule: find the first crossing pair (A, B) in list
// order (A as early as possible, then B as early as possible), cut the loop A..B off at the crossing
// point as one piece and the rest B..tail, head..A as the other, and treat each piece the same way,
// the loop first. Pieces without crossings are checked for clearance and kept.
//
// Searching every pair of every piece is quadratic per cut and a long outline with many loops would
// need as many cuts. The same pieces come out of this instead:
// - Every crossing pair of the path is found once through a grid of segment boxes and kept as an edge
//   between the two segments. The crossing test gives the same answer in either order, so the first
//   pair of a piece is its earliest segment with any edge, paired with that segment's earliest partner.
// - A piece is a subset of the path's segments in the path's cyclic order, starting at a head; each
//   segment appears at most once in a piece. The position of a segment in a piece therefore follows
//   from its index in the path and the piece's head, so ordered sets of indices answer "earliest".
// - A cut replaces A and B by shortened copies (tested again through the grid) and moves the smaller
//   of the two interiors to a new piece, dropping the edges that now run between pieces. Each segment
//   moves O(log n) times, so all cuts together stay near linear.
// - Pieces wait on an explicit stack, loop first, so the output order is that of the recursive rule
//   and no outline is deep enough to exhaust the call stack.
#include "CutterCompensationIndex.h"

#include <map>
#include <set>
#include <utility>

namespace kw::offset {

namespace {

// An edge partner: its index in the path, and the node holding its current copy.
using Partner = std::pair<int, int>;

struct Node {
    NORMAL_PARAM segment;
    SegmentBox box;
    int label = 0;
    int piece = 0;
    bool alive = true;
    std::set<Partner> partners;
};

struct Piece {
    std::map<int, int> members; // path index -> node
    std::set<int> active;       // path indices of members with at least one edge
    int head = 0;
};

bool Crosses(const NORMAL_PARAM& one, const NORMAL_PARAM& two) {
    unsigned int count = 0;
    double x[2];
    double y[2];
    GetCrossPointInRegion(count, x, y, one, two);
    return count == 1 || count == 2;
}

using CrossingPairs = std::vector<std::pair<int, int>>;

// Every crossing pair of the path, each once with the earlier segment first.
CrossingPairs FindCrossings(const SegmentPath& path, const std::vector<SegmentBox>& boxes,
                            SegmentGrid& grid) {
    CrossingPairs pairs;
    const int size = static_cast<int>(path.size());
    for (int i = 0; i < size; ++i) {
        grid.Query(boxes[i], [&](int j) {
            if (j > i && boxes[i].Overlaps(boxes[j]) && Crosses(path[i], path[j]))
                pairs.push_back({i, j});
        });
    }
    return pairs;
}

class CrossingSplitter {
public:
    CrossingSplitter(const SegmentPath& path, bool open, std::vector<SegmentBox> boxes, SegmentGrid& grid,
                     const CrossingPairs& pairs, ClearanceTest& clearance, std::vector<SegmentPath>& pieces)
        : size_(static_cast<int>(path.size())), open_(open), clearance_(clearance), output_(pieces),
          rootBoxes_(std::move(boxes)), grid_(grid), copiesOfRoot_(path.size()) {
        nodes_.reserve(path.size() + 4 * pairs.size() + 16);
        for (int i = 0; i < size_; ++i) {
            nodes_.push_back({path[i], rootBoxes_[i], i, 0, true, {}});
            copiesOfRoot_[i].push_back(i);
        }
        for (const auto& [one, two] : pairs)
            AddEdge(one, two);
    }

    void Run() {
        Piece whole;
        for (int i = 0; i < size_; ++i) {
            whole.members.emplace_hint(whole.members.end(), i, i);
            if (!nodes_[i].partners.empty())
                whole.active.insert(whole.active.end(), i);
        }
        pieces_.push_back(std::move(whole));
        std::vector<int> pending{0};
        // Every cut removes a crossing, but rounding could in principle make a cut re-create one; the
        // budget keeps such a path from cutting forever, the pieces left then count as finished.
        std::size_t cutsLeft = 16 * (nodes_.size() + 64);
        while (!pending.empty()) {
            const int current = pending.back();
            pending.pop_back();
            if (pieces_[current].active.empty() || cutsLeft-- == 0) {
                Finish(current);
                continue;
            }
            const auto [loop, rest] = Cut(current);
            if (rest >= 0)
                pending.push_back(rest);
            pending.push_back(loop);
        }
    }

private:
    // The member of a set that comes first in a piece starting at head.
    static int Earliest(const std::set<int>& labels, int head) {
        auto it = labels.lower_bound(head);
        return it != labels.end() ? *it : *labels.begin();
    }
    static Partner EarliestPartner(const std::set<Partner>& partners, int head) {
        auto it = partners.lower_bound({head, -1});
        return it != partners.end() ? *it : *partners.begin();
    }

    void AddEdge(int one, int two) {
        nodes_[one].partners.insert({nodes_[two].label, two});
        nodes_[two].partners.insert({nodes_[one].label, one});
    }

    // Removes every edge of a node, keeping the active sets of its partners' pieces current.
    void DropEdges(int node) {
        for (const Partner& partner : nodes_[node].partners) {
            Node& other = nodes_[partner.second];
            other.partners.erase({nodes_[node].label, node});
            if (other.partners.empty())
                pieces_[other.piece].active.erase(other.label);
        }
        nodes_[node].partners.clear();
    }

    // A new node for a shortened copy of a segment, with its edges inside its piece.
    void AddCopy(int piece, const NORMAL_PARAM& segment, int label) {
        const int node = static_cast<int>(nodes_.size());
        nodes_.push_back({segment, GetSegmentBox(segment), label, piece, true, {}});
        copiesOfRoot_[label].push_back(node);
        if (!rootBoxes_[label].Contains(nodes_[node].box))
            grid_.AddEverywhere(label);
        pieces_[piece].members[label] = node;
        grid_.Query(nodes_[node].box, [&](int root) {
            auto& copies = copiesOfRoot_[root];
            for (std::size_t k = 0; k < copies.size();) {
                const int other = copies[k];
                if (!nodes_[other].alive) {
                    copies[k] = copies.back();
                    copies.pop_back();
                    continue;
                }
                ++k;
                if (other == node || nodes_[other].piece != piece)
                    continue;
                if (nodes_[node].box.Overlaps(nodes_[other].box) &&
                    Crosses(nodes_[node].segment, nodes_[other].segment)) {
                    if (nodes_[other].partners.empty())
                        pieces_[piece].active.insert(nodes_[other].label);
                    AddEdge(node, other);
                }
            }
        });
        if (!nodes_[node].partners.empty())
            pieces_[piece].active.insert(label);
    }

    // Splits a piece at its first crossing pair; returns the loop's piece and the rest's.
    std::pair<int, int> Cut(int current) {
        Piece& piece = pieces_[current];
        const int labelA = Earliest(piece.active, piece.head);
        const int nodeA = piece.members.at(labelA);
        const auto [labelB, nodeB] = EarliestPartner(nodes_[nodeA].partners, piece.head);
        NORMAL_PARAM a = nodes_[nodeA].segment;
        NORMAL_PARAM b = nodes_[nodeB].segment;

        unsigned int count = 0;
        double x[2];
        double y[2];
        GetCrossPointInRegion(count, x, y, a, b);
        if (count == 0) {
            // The test disagreed with itself; drop the edge rather than cut at no point.
            nodes_[nodeA].partners.erase({labelB, nodeB});
            nodes_[nodeB].partners.erase({labelA, nodeA});
            if (nodes_[nodeA].partners.empty())
                piece.active.erase(labelA);
            if (nodes_[nodeB].partners.empty())
                piece.active.erase(labelB);
            return {current, -1};
        }
        int k = 0;
        if (count == 2) {
            double startX = 0.0;
            double startY = 0.0;
            GetStartEndPoint(startX, startY, a.f1, a.f2, a.f3, a.f4, a.radius, a.sense, 0);
            const double d0 = (x[0] - startX) * (x[0] - startX) + (y[0] - startY) * (y[0] - startY);
            const double d1 = (x[1] - startX) * (x[1] - startX) + (y[1] - startY) * (y[1] - startY);
            k = d0 < d1 ? 0 : 1;
        }
        NORMAL_PARAM loopA = a;
        NORMAL_PARAM loopB = b;
        NORMAL_PARAM restA = a;
        NORMAL_PARAM restB = b;
        SetChangeNormalData(loopA.f1, loopA.f2, loopA.f3, loopA.f4, loopA.radius, loopA.sense, x[k], y[k], 0);
        SetChangeNormalData(loopB.f1, loopB.f2, loopB.f3, loopB.f4, loopB.radius, loopB.sense, x[k], y[k], 1);
        SetChangeNormalData(restA.f1, restA.f2, restA.f3, restA.f4, restA.radius, restA.sense, x[k], y[k], 1);
        SetChangeNormalData(restB.f1, restB.f2, restB.f3, restB.f4, restB.radius, restB.sense, x[k], y[k], 0);

        for (int node : {nodeA, nodeB}) {
            DropEdges(node);
            nodes_[node].alive = false;
            piece.members.erase(nodes_[node].label);
            piece.active.erase(nodes_[node].label);
        }
        bool movingLoop = true;
        const std::vector<int> moved = SmallerInterior(piece, labelA, labelB, movingLoop);

        const int created = static_cast<int>(pieces_.size());
        pieces_.emplace_back();
        Piece& target = pieces_[created];
        Piece& source = pieces_[current];
        for (int label : moved) {
            const int node = source.members.at(label);
            source.members.erase(label);
            if (source.active.erase(label) > 0)
                target.active.insert(label);
            target.members.emplace(label, node);
            nodes_[node].piece = created;
        }
        for (int label : moved) {
            const int node = target.members.at(label);
            for (auto it = nodes_[node].partners.begin(); it != nodes_[node].partners.end();) {
                Node& other = nodes_[it->second];
                if (other.piece == created) {
                    ++it;
                    continue;
                }
                other.partners.erase({label, node});
                if (other.partners.empty())
                    source.active.erase(other.label);
                it = nodes_[node].partners.erase(it);
            }
            if (nodes_[node].partners.empty())
                target.active.erase(label);
        }
        const int loop = movingLoop ? created : current;
        const int rest = movingLoop ? current : created;
        pieces_[loop].head = labelA;
        pieces_[rest].head = labelB;
        AddCopy(loop, loopA, labelA);
        AddCopy(loop, loopB, labelB);
        AddCopy(rest, restB, labelB);
        AddCopy(rest, restA, labelA);
        return {loop, rest};
    }

    // Walks the members strictly between two labels in the piece's cyclic order.
    class InteriorCursor {
    public:
        InteriorCursor(const Piece& piece, int from, int to, int size)
            : piece_(piece), from_(from), size_(size), span_((to - from + size) % size),
              it_(piece.members.upper_bound(from)) {}
        bool Next(int& label) {
            if (piece_.members.empty())
                return false;
            if (it_ == piece_.members.end())
                it_ = piece_.members.begin();
            const int offset = (it_->first - from_ + size_) % size_;
            if (offset == 0 || offset >= span_)
                return false;
            label = it_->first;
            ++it_;
            return true;
        }

    private:
        const Piece& piece_;
        int from_;
        int size_;
        int span_;
        std::map<int, int>::const_iterator it_;
    };

    // The smaller of the loop's interior (after A, before B) and the rest's (after B, before A),
    // found by walking both in turns, so that the cost is that of the smaller.
    std::vector<int> SmallerInterior(const Piece& piece, int labelA, int labelB, bool& isLoop) const {
        InteriorCursor loop(piece, labelA, labelB, size_);
        InteriorCursor rest(piece, labelB, labelA, size_);
        std::vector<int> loopLabels;
        std::vector<int> restLabels;
        int label = 0;
        while (true) {
            if (!loop.Next(label)) {
                isLoop = true;
                return loopLabels;
            }
            loopLabels.push_back(label);
            if (!rest.Next(label)) {
                isLoop = false;
                return restLabels;
            }
            restLabels.push_back(label);
        }
    }

    void Finish(int current) {
        Piece& piece = pieces_[current];
        SegmentPath segments;
        segments.reserve(piece.members.size());
        auto it = piece.members.lower_bound(piece.head);
        int previous = -1;
        for (std::size_t steps = 0; steps < piece.members.size(); ++steps, ++it) {
            if (it == piece.members.end())
                it = piece.members.begin();
            // An open path has no segment from its last record back to its first: a piece that runs
            // across that gap is two open pieces.
            if (open_ && previous == size_ - 1 && it->first == 0) {
                Keep(std::move(segments));
                segments.clear();
            }
            previous = it->first;
            segments.push_back(nodes_[it->second].segment);
            nodes_[it->second].alive = false;
        }
        piece.members.clear();
        Keep(std::move(segments));
    }

    void Keep(SegmentPath segments) {
        if (!segments.empty() && clearance_.KeepsClearance(segments))
            output_.push_back(std::move(segments));
    }

    int size_;
    bool open_ = false;
    ClearanceTest& clearance_;
    std::vector<SegmentPath>& output_;
    std::vector<SegmentBox> rootBoxes_;
    SegmentGrid& grid_;
    std::vector<std::vector<int>> copiesOfRoot_;
    std::vector<Node> nodes_;
    std::vector<Piece> pieces_;
};

} // namespace

int SetSeperateCrossPolyLine(const SegmentPath& source, SegmentPath path, unsigned int closed, double d,
                             std::vector<SegmentPath>& pieces) {
    if (path.empty())
        return 0;
    ClearanceTest clearance(source, d);
    std::vector<SegmentBox> boxes;
    boxes.reserve(path.size());
    for (const NORMAL_PARAM& segment : path)
        boxes.push_back(GetSegmentBox(segment));
    SegmentGrid grid(boxes);
    const CrossingPairs pairs = FindCrossings(path, boxes, grid);
    if (pairs.empty()) {
        if (clearance.KeepsClearance(path))
            pieces.push_back(std::move(path));
        return 0;
    }
    CrossingSplitter splitter(path, closed == 0, std::move(boxes), grid, pairs, clearance, pieces);
    splitter.Run();
    return 0;
}

} // namespace kw::offset
