// Cutting the offset path where it meets itself and keeping what keeps its distance from the outline.
//
// Every point where two segments of the path meet (crossings, touching points, ends of overlaps, a
// segment end lying on another segment) is found through a grid of segment boxes, and the segments
// are cut there into pieces. Between two such points the distance from the outline does not pass
// the offset distance, so each piece as a whole is either kept (no point of it closer to the
// outline than the distance) or thrown away. An open path is also cut where it meets the places at
// the distance on the outline's other side and round its vertices, which it can reach without
// meeting itself; so are the arcs of a closed path shrunk through their centre, which can come too
// near without meeting it. Their pieces, and those of straight connectors, are measured one by one.
//
// The kept pieces are then walked into paths: where a piece ends, the walk goes on with a kept piece
// that starts at the same point, preferring one of another segment (the path turns at a crossing,
// so that paths touch but never cross).
// Pieces of one segment that follow each other become one segment again. A walk that comes back to
// its start is a closed path; on an open path a walk starts where no kept piece arrives. Paths come
// out in the order of their first piece along the path, and start there.
#include "CutterCompensationIndex.h"
#include "OffsetCorners.h"
#include "OffsetGeometry.h"
#include "OffsetWorkingMemory.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <utility>

namespace kw::offset {

namespace {

// Two segments meeting this close to their common joint do not cross there, relative to the largest
// coordinate of the path: 1e-5 at 10 000.
constexpr double kJointGap = 1e-9;
// A closed path whose area is no more than this width, relative to the largest coordinate of the
// path, times its length is a sliver.
constexpr double kSliverWidth = 1e-9;
// Points closer than this, relative to the size of the path, are one point. A piece ends where a
// cut this close to its end was, so its clearance has this much slack: at 1e-9 a comb 70 000 long
// kept no piece at all where pieces ended 7e-5 inside the distance.
constexpr double kRelativeTolerance = 1e-11;

// The segment moved by d to the left of its travel (the other side of a right-hand offset by d); an
// arc shrunk through its centre reaches the far side of its centre. False where nothing is left.
bool OtherSide(const NORMAL_PARAM& s, double d, NORMAL_PARAM& other) {
    other = s;
    if (s.radius <= 0.0) {
        const double dx = s.f3 - s.f1;
        const double dy = s.f4 - s.f2;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0.0))
            return false;
        const double moveX = -d * dy / length;
        const double moveY = d * dx / length;
        other.f1 += moveX;
        other.f2 += moveY;
        other.f3 += moveX;
        other.f4 += moveY;
        return true;
    }
    other.radius = s.radius - s.sense * d;
    if (other.radius < 0.0) {
        other.radius = -other.radius;
        const double turn = other.f3 >= 0.0 ? -180.0 : 180.0;
        other.f3 += turn;
        other.f4 += turn;
    }
    return other.radius > 0.0;
}

class PointSets {
public:
    int Add() {
        parent_.push_back(static_cast<int>(parent_.size()));
        return parent_.back();
    }
    void Resize(int count) {
        while (static_cast<int>(parent_.size()) < count)
            Add();
    }
    int Find(int id) {
        while (parent_[id] != id) {
            parent_[id] = parent_[parent_[id]];
            id = parent_[id];
        }
        return id;
    }
    void Clear() { parent_.clear(); }
    std::size_t HeldBytes() const { return parent_.capacity() * sizeof(int); }
    void Unite(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a != b)
            parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

// A cut inside a segment, at a travel fraction, with the point it makes.
struct Cut {
    int segment = 0;
    double fraction = 0.0;
    int point = 0;
};

// The travel fractions first, so that the piece takes 32 bytes.
struct Piece {
    double from = 0.0;
    double to = 1.0;
    int segment = 0;
    int start = 0;
    int end = 0;
    bool kept = false;
    bool used = false;
};

// Kept between runs (see CutAndKeep): every run starts by emptying its vectors and fills them in the
// memory the last run left them.
// The corner regions of the outline's offset, with their boxes in a grid.
struct CornerRegions {
    std::vector<CornerRegion> regions;
    std::vector<SegmentBox> boxes;
    SegmentGrid grid;
    std::size_t HeldBytes() const {
        return regions.capacity() * sizeof(CornerRegion) + boxes.capacity() * sizeof(SegmentBox) +
               grid.HeldBytes();
    }
};

class PathCutter {
public:
    void Run(const SegmentPath& source, const SegmentPath& path, bool closed, double d,
             const std::vector<PathJoin>* joins, std::vector<KeptPath>& out) {
        Reset(source, path, closed, d);
        joins_ = joins;
        FindMeetings();
        CutWhereClearancePasses();
        MakePieces();
        Walk(out);
    }

    // The bytes the vectors hold.
    std::size_t HeldBytes() const {
        return Bytes(boxes_) + Bytes(lengths_) + points_.HeldBytes() + Bytes(cuts_) + Bytes(pieces_) +
               Bytes(firstLeaving_) + Bytes(leaving_) + Bytes(arriving_) + Bytes(visited_);
    }

private:
    template <class T>
    static std::size_t Bytes(const std::vector<T>& v) {
        return v.capacity() * sizeof(T);
    }

    void Reset(const SegmentPath& source, const SegmentPath& path, bool closed, double d) {
        source_ = &source;
        path_ = &path;
        closed_ = closed;
        d_ = d;
        size_ = static_cast<int>(path.size());
        double largest = 0.0;
        boxes_.clear();
        lengths_.clear();
        boxes_.reserve(path.size());
        lengths_.reserve(path.size());
        for (const NORMAL_PARAM& segment : path) {
            boxes_.push_back(GetSegmentBox(segment));
            lengths_.push_back(SegmentLength(segment));
            const SegmentBox& b = boxes_.back();
            if (std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
                std::isfinite(b.maxY))
                largest = std::max(
                    {largest, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        }
        tolerance_ = kRelativeTolerance * std::max(1.0, largest);
        jointGap_ = kJointGap * largest;
        sliverWidth_ = kSliverWidth * largest;
        points_.Clear();
        points_.Resize(2 * size_);
        for (int i = 0; i + 1 < size_; ++i)
            points_.Unite(2 * i + 1, 2 * (i + 1));
        if (closed_ && size_ >= 2)
            points_.Unite(2 * (size_ - 1) + 1, 0);
        cuts_.clear();
        pieces_.clear();
    }

    bool Adjacent(int i, int j) const {
        return j == i + 1 || (closed_ && i == 0 && j == size_ - 1 && size_ > 2);
    }

    // The point of a segment at a fraction: one of its ends, or a new cut.
    int PointAt(int segment, double fraction) {
        const double length = lengths_[segment];
        if (fraction * length <= tolerance_)
            return 2 * segment;
        if ((1.0 - fraction) * length <= tolerance_)
            return 2 * segment + 1;
        const int point = points_.Add();
        cuts_.push_back({segment, fraction, point});
        return point;
    }

    void FindMeetings() {
        Meeting meetings[4];
        KeptObject<SegmentGrid, kMostKeptBytes, struct MeetingGrid> grid;
        grid->Build(boxes_);
        grid->ForEachOverlap(boxes_, [&](int i, int j) {
            const int count = kw::offset::FindMeetings((*path_)[i], (*path_)[j], tolerance_, meetings);
            for (int k = 0; k < count; ++k) {
                const Meeting& m = meetings[k];
                if (Adjacent(i, j)) {
                    // The joint itself, where one ends and the other starts.
                    const bool forward = j == i + 1;
                    const double endOfFirst = forward ? (1.0 - m.first) * lengths_[i] : m.first * lengths_[i];
                    const double startOfSecond =
                        forward ? m.second * lengths_[j] : (1.0 - m.second) * lengths_[j];
                    if (endOfFirst <= jointGap_ && startOfSecond <= jointGap_)
                        continue;
                }
                points_.Unite(PointAt(i, m.first), PointAt(j, m.second));
            }
        });
    }

    bool Unsure(int segment) const { return (*path_)[segment].flag == kUnsureSegment; }
    // An unsure arc (shrunk through its centre) can be partly kept; a straight connector joins two
    // offsets that do not meet and is never part of the offset, so measuring it is enough.
    bool CutWhereItPasses(int segment) const {
        return !closed_ || (Unsure(segment) && (*path_)[segment].radius > 0.0);
    }

    // An open path has no offset on the outline's other side and round its ends; where it comes
    // there, its distance from the outline passes the offset distance without the path meeting
    // itself. It is cut where it meets the other side's shifted segments and the circles of the
    // distance about the outline's vertices. So is every arc of a closed path shrunk through its centre.
    void CutWhereClearancePasses() {
        const double distance = std::fabs(d_);
        if (!(distance > 0.0))
            return;
        bool any = false;
        for (int i = 0; i < size_ && !any; ++i)
            any = CutWhereItPasses(i);
        if (!any)
            return;
        std::vector<NORMAL_PARAM> others;
        std::vector<SegmentBox> otherBoxes;
        if (!closed_)
            for (const NORMAL_PARAM& s : *source_) {
                NORMAL_PARAM other;
                if (OtherSide(s, d_, other)) {
                    others.push_back(other);
                    otherBoxes.push_back(GetSegmentBox(other));
                }
            }
        SegmentGrid otherGrid(otherBoxes);
        std::vector<SegmentBox> vertexBoxes;
        std::vector<PathPoint> vertices;
        for (const NORMAL_PARAM& s : *source_)
            for (double end : {0.0, 1.0}) {
                const PathPoint p = PointAtFraction(s, end);
                vertices.push_back(p);
                vertexBoxes.push_back(SegmentBox{p.x, p.y, p.x, p.y}.Grown(distance));
            }
        SegmentGrid vertexGrid(vertexBoxes);
        Meeting meetings[4];
        std::vector<double> fractions;
        for (int i = 0; i < size_; ++i) {
            if (!CutWhereItPasses(i))
                continue;
            fractions.clear();
            otherGrid.Query(boxes_[i], [&](int j) {
                if (!boxes_[i].Overlaps(otherBoxes[j]))
                    return;
                const int count = kw::offset::FindMeetings((*path_)[i], others[j], tolerance_, meetings);
                for (int k = 0; k < count; ++k)
                    fractions.push_back(meetings[k].first);
            });
            vertexGrid.Query(boxes_[i], [&](int j) {
                if (boxes_[i].Overlaps(vertexBoxes[j]))
                    FindCircleMeetings((*path_)[i], vertices[j].x, vertices[j].y, distance, tolerance_,
                                       fractions);
            });
            for (double fraction : fractions)
                PointAt(i, fraction);
        }
    }

    void FindCornerRegions(CornerRegions& found) const {
        if (joins_)
            GetCornerRegions(*source_, *path_, *joins_, d_, found.regions);
        else
            GetCornerRegions(*source_, closed_, d_, found.regions);
        found.boxes.clear();
        found.boxes.reserve(found.regions.size());
        for (const CornerRegion& region : found.regions) {
            SegmentBox box = GetSegmentBox(region.firstRun);
            const SegmentBox second = GetSegmentBox(region.secondRun);
            box = {std::min({box.minX, second.minX, region.corner.x}),
                   std::min({box.minY, second.minY, region.corner.y}),
                   std::max({box.maxX, second.maxX, region.corner.x}),
                   std::max({box.maxY, second.maxY, region.corner.y})};
            found.boxes.push_back(box);
        }
    }

    // A piece inside a corner region lies inside the offset region.
    bool InsideCornerRegion(const NORMAL_PARAM& piece, CornerRegions& found) const {
        const PathPoint middle = PointAtFraction(piece, 0.5);
        const SegmentBox box{middle.x, middle.y, middle.x, middle.y};
        bool inside = false;
        found.grid.Query(box, [&](int k) {
            if (!inside && found.boxes[k].Overlaps(box) &&
                found.regions[k].StrictlyContains(middle, tolerance_))
                inside = true;
        });
        return inside;
    }

    // The cuts in order along the path: counted into their segments, then sorted along each (a
    // segment holds few).
    void SortCuts() {
        KeptVector<int, struct CutsOfSegments> keptFirst;
        std::vector<int>& first = *keptFirst;
        first.assign(static_cast<std::size_t>(size_) + 1, 0);
        for (const Cut& cut : cuts_)
            ++first[static_cast<std::size_t>(cut.segment) + 1];
        std::partial_sum(first.begin(), first.end(), first.begin());
        KeptVector<int, struct CutFill> keptFill;
        std::vector<int>& fill = *keptFill;
        fill.assign(first.begin(), first.end() - 1);
        KeptVector<Cut, struct SortedCuts> keptSorted;
        std::vector<Cut>& sorted = *keptSorted;
        sorted.resize(cuts_.size());
        for (const Cut& cut : cuts_)
            sorted[static_cast<std::size_t>(fill[static_cast<std::size_t>(cut.segment)]++)] = cut;
        for (int i = 0; i < size_; ++i)
            std::sort(sorted.begin() + first[static_cast<std::size_t>(i)],
                      sorted.begin() + first[static_cast<std::size_t>(i) + 1],
                      [](const Cut& a, const Cut& b) { return a.fraction < b.fraction; });
        cuts_.swap(sorted);
    }

    void MakePieces() {
        SortCuts();
        // A piece may end up to the tolerance beyond a cut merged into its end.
        KeptObject<ClearanceTest> keptClearance;
        ClearanceTest& clearance = *keptClearance;
        clearance.Reset(*source_, d_, tolerance_);
        pieces_.reserve(path_->size() + cuts_.size());
        std::size_t next = 0;
        for (int i = 0; i < size_; ++i) {
            double from = 0.0;
            int start = 2 * i;
            for (; next < cuts_.size() && cuts_[next].segment == i; ++next) {
                const Cut& cut = cuts_[next];
                // Cuts this close together are one point.
                if ((cut.fraction - from) * lengths_[i] <= tolerance_) {
                    points_.Unite(start, cut.point);
                    continue;
                }
                pieces_.push_back({from, cut.fraction, i, start, cut.point});
                from = cut.fraction;
                start = cut.point;
            }
            if ((1.0 - from) * lengths_[i] <= tolerance_ && from > 0.0) {
                points_.Unite(start, 2 * i + 1);
                pieces_.back().end = 2 * i + 1;
                continue;
            }
            pieces_.push_back({from, 1.0, i, start, 2 * i + 1});
        }
        KeptVector<int, struct PointDegrees> keptDegree;
        std::vector<int>& degree = *keptDegree;
        degree.assign(2 * path_->size() + cuts_.size() + 1, 0);
        for (Piece& piece : pieces_) {
            piece.start = points_.Find(piece.start);
            piece.end = points_.Find(piece.end);
            ++degree[piece.start];
            ++degree[piece.end];
        }
        // A path that never meets itself has no piece inside a corner region: the region's edges
        // are the path's own segments and sides closer to the outline than the distance.
        const bool meets =
            !cuts_.empty() || std::any_of(degree.begin(), degree.end(), [](int n) { return n > 2; });
        KeptObject<CornerRegions> regions;
        regions->regions.clear();
        regions->boxes.clear();
        if (meets)
            FindCornerRegions(*regions);
        regions->grid.Build(regions->boxes);
        auto keep = [&](const Piece& piece) {
            const NORMAL_PARAM segment = SegmentPiece((*path_)[piece.segment], piece.from, piece.to);
            return clearance.KeepsClearance(segment) && !(meets && InsideCornerRegion(segment, *regions));
        };
        // Along a run of pieces from one meeting to the next the distance from the outline does not
        // pass the offset distance, so the run is kept or thrown away as a whole: its first, middle
        // and last piece decide, and every piece is measured only where they disagree.
        for (std::size_t first = 0; first < pieces_.size();) {
            std::size_t last = first;
            while (last + 1 < pieces_.size() && pieces_[last + 1].from == 0.0 &&
                   degree[pieces_[last + 1].start] <= 2 && !Unsure(pieces_[last].segment) &&
                   !Unsure(pieces_[last + 1].segment))
                ++last;
            const bool kept = keep(pieces_[first]);
            if (last - first >= 3 && keep(pieces_[(first + last) / 2]) == kept &&
                keep(pieces_[last]) == kept) {
                for (std::size_t k = first; k <= last; ++k)
                    pieces_[k].kept = kept;
            } else {
                pieces_[first].kept = kept;
                for (std::size_t k = first + 1; k <= last; ++k)
                    pieces_[k].kept = keep(pieces_[k]);
            }
            first = last + 1;
        }
    }

    // The kept pieces leaving each point, and how many kept pieces arrive there.
    void IndexPoints() {
        const std::size_t count = 2 * path_->size() + cuts_.size() + 1;
        firstLeaving_.assign(count + 1, 0);
        arriving_.assign(count, 0);
        for (const Piece& piece : pieces_)
            if (piece.kept) {
                ++firstLeaving_[piece.start + 1];
                ++arriving_[piece.end];
            }
        std::partial_sum(firstLeaving_.begin(), firstLeaving_.end(), firstLeaving_.begin());
        leaving_.assign(firstLeaving_.back(), 0);
        visited_.assign(count, -1);
        KeptVector<int, struct LeavingFill> keptFill;
        std::vector<int>& fill = *keptFill;
        fill.assign(firstLeaving_.begin(), firstLeaving_.end() - 1);
        for (std::size_t p = 0; p < pieces_.size(); ++p)
            if (pieces_[p].kept)
                leaving_[fill[pieces_[p].start]++] = static_cast<int>(p);
    }

    bool Continues(int previous, int next) const {
        const Piece& a = pieces_[previous];
        const Piece& b = pieces_[next];
        if (a.segment == b.segment)
            return true;
        const bool lastOfSegment = a.to == 1.0;
        const bool firstOfSegment = b.from == 0.0;
        const bool following =
            b.segment == a.segment + 1 || (closed_ && a.segment == size_ - 1 && b.segment == 0);
        return lastOfSegment && firstOfSegment && following;
    }

    // The unused kept piece to go on with after `piece`. Where the path crosses itself and both ways
    // on are kept, the walk turns onto the other segment: going straight on would give a path that
    // crosses itself, turning gives paths that only touch. Elsewhere it takes the piece that
    // continues its segment or the path.
    int NextPiece(int piece) const {
        const int point = pieces_[piece].end;
        int straightOn = -1;
        int turn = -1;
        for (int k = firstLeaving_[point]; k < firstLeaving_[point + 1]; ++k) {
            const int candidate = leaving_[k];
            if (pieces_[candidate].used)
                continue;
            if (Continues(piece, candidate)) {
                if (straightOn < 0)
                    straightOn = candidate;
            } else if (turn < 0) {
                turn = candidate;
            }
        }
        return turn >= 0 ? turn : straightOn;
    }

    // Follows kept pieces from `first` until the walk is back at its start or none is left. A
    // walk left without a piece at a point it passed before closes there instead: it started on
    // pieces that belong to another walk, and leaves those unused.
    std::vector<int> Follow(int first, bool& closedWalk) {
        std::vector<int> walk{first};
        pieces_[first].used = true;
        const int origin = pieces_[first].start;
        std::vector<int> touched{origin};
        visited_[origin] = 0;
        closedWalk = false;
        while (true) {
            const int end = pieces_[walk.back()].end;
            if (end == origin) {
                closedWalk = true;
                break;
            }
            const int next = NextPiece(walk.back());
            if (next < 0) {
                const int seen = visited_[end];
                if (seen >= 0) {
                    for (int k = 0; k < seen; ++k)
                        pieces_[walk[k]].used = false;
                    walk.erase(walk.begin(), walk.begin() + seen);
                    closedWalk = true;
                }
                break;
            }
            if (visited_[end] < 0) {
                visited_[end] = static_cast<int>(walk.size());
                touched.push_back(end);
            }
            pieces_[next].used = true;
            walk.push_back(next);
        }
        for (int point : touched)
            visited_[point] = -1;
        return walk;
    }

    // The segments of a walk, pieces of one segment that follow each other joined again.
    SegmentPath Segments(const std::vector<int>& walk) const {
        SegmentPath segments;
        segments.reserve(walk.size());
        for (std::size_t k = 0; k < walk.size();) {
            const Piece& first = pieces_[walk[k]];
            double to = first.to;
            std::size_t after = k + 1;
            while (after < walk.size() && pieces_[walk[after]].segment == first.segment &&
                   pieces_[walk[after]].from == to) {
                to = pieces_[walk[after]].to;
                ++after;
            }
            segments.push_back(SegmentPiece((*path_)[first.segment], first.from, to));
            k = after;
        }
        return segments;
    }

    // A closed path enclosing no more than a sliver around its length encloses nothing: the offsets of
    // the two walls of a slot exactly twice the distance wide, for one.
    bool EnclosesSomething(const SegmentPath& segments) const {
        double area = 0.0;
        double length = 0.0;
        for (const NORMAL_PARAM& s : segments) {
            const PathPoint a = PointAtFraction(s, 0.0);
            const PathPoint b = PointAtFraction(s, 1.0);
            area += 0.5 * (a.x * b.y - b.x * a.y);
            if (s.radius > 0.0) {
                const double sweep = ArcSweep(s) * kw::kRadiansPerDegree;
                area += s.sense * 0.5 * s.radius * s.radius * (sweep - std::sin(sweep));
            }
            length += SegmentLength(s);
        }
        return std::fabs(area) > sliverWidth_ * length;
    }

    void Walk(std::vector<KeptPath>& out) {
        IndexPoints();
        // (order, segments) of every path found. A closed path starts at its first piece along the
        // path; paths come in the order of those pieces, except that the one from the path's start
        // comes last.
        std::vector<std::pair<long long, KeptPath>> found;
        const long long last = static_cast<long long>(pieces_.size());
        if (!closed_) {
            for (std::size_t p = 0; p < pieces_.size(); ++p) {
                const Piece& piece = pieces_[p];
                const int leavingCount = firstLeaving_[piece.start + 1] - firstLeaving_[piece.start];
                if (!piece.kept || piece.used || arriving_[piece.start] >= leavingCount)
                    continue;
                bool closedWalk = false;
                const std::vector<int> walk = Follow(static_cast<int>(p), closedWalk);
                if (closedWalk) {
                    // A walk from a place where more pieces leave than arrive can still end in a
                    // loop; its pieces are taken up below.
                    for (int w : walk)
                        pieces_[w].used = false;
                    continue;
                }
                found.emplace_back(p == 0 ? last : walk.front(), KeptPath{Segments(walk), false});
            }
        }
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            if (!pieces_[p].kept || pieces_[p].used)
                continue;
            bool closedWalk = false;
            std::vector<int> walk = Follow(static_cast<int>(p), closedWalk);
            // A walk that does not come back is a piece that lost its way at a point where the
            // rounding of two meetings disagreed; a closed path drops it.
            if (!closedWalk && closed_)
                continue;
            if (closedWalk)
                std::rotate(walk.begin(), std::min_element(walk.begin(), walk.end()), walk.end());
            SegmentPath segments = Segments(walk);
            if (closedWalk && !EnclosesSomething(segments))
                continue;
            found.emplace_back(walk.front() == 0 ? last : walk.front(),
                               KeptPath{std::move(segments), closedWalk});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [order, kept] : found)
            out.push_back(std::move(kept));
    }

    const SegmentPath* source_ = nullptr;
    const SegmentPath* path_ = nullptr;
    const std::vector<PathJoin>* joins_ = nullptr;
    bool closed_ = false;
    double d_ = 0.0;
    int size_ = 0;
    double tolerance_ = 0.0;
    double jointGap_ = 0.0;
    double sliverWidth_ = 0.0;
    std::vector<SegmentBox> boxes_;
    std::vector<double> lengths_;
    PointSets points_;
    std::vector<Cut> cuts_;
    std::vector<Piece> pieces_;
    std::vector<int> firstLeaving_;
    std::vector<int> leaving_;
    std::vector<int> arriving_;
    // Per point: its place in the walk being followed, or -1.
    std::vector<int> visited_;
};

} // namespace

std::vector<KeptPath> CutAndKeep(const SegmentPath& source, const SegmentPath& path, bool closed, double d,
                                 const std::vector<PathJoin>* joins) {
    std::vector<KeptPath> kept;
    if (path.empty())
        return kept;
    // Kept for the thread, so that repeated offsets reuse the memory the first one filled.
    const NothingKept huge(path.size() > kMostSegmentsKept);
    KeptObject<PathCutter, kMostKeptCutterBytes> cutter;
    cutter->Run(source, path, closed, d, joins, kept);
    return kept;
}

int SetSeperateCrossPolyLine(const SegmentPath& source, SegmentPath path, unsigned int closed, double d,
                             std::vector<SegmentPath>& pieces) {
    for (KeptPath& kept : CutAndKeep(source, path, closed != 0, d))
        pieces.push_back(std::move(kept.segments));
    return 0;
}

} // namespace kw::offset
