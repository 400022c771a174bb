// The entity walk of a drawing view: culling against the visible window, colours and highlighting,
// and the IDraw calls of each entity type, block members placed where their reference puts them. One walk
// serves the paint pass and the picking pass.
#include "DrawPassColours.h"
#include "DrawPassGeometry.h"
#include "DrawPassIndex.h"
#include "DrawPassPlacing.h"
#include "DrawPassRequests.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/EntityValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace quadrel {

namespace {

// A block that inserts itself, directly or through others, would otherwise recurse without end.
constexpr int kMaximumBlockNesting = 16;
constexpr std::size_t kNameSize = 260;

// Corners in thousandths, held wider than 32 bits so that widening by one never overflows (a corner
// outside the 32-bit range is already the most negative value).
struct IntegerRectangle {
    std::int64_t left, top, right, bottom;
};

// Thousandths of a drawing unit, truncated toward zero; a value outside 32 bits becomes the most
// negative integer.
std::int32_t Thousandths(double value) {
    const double scaled = value * 1000.0;
    if (!(scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

bool Inside(const IntegerRectangle& r, std::int64_t x, std::int64_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Closed rectangles, so a box of zero width or height (a horizontal line, a point) is tested as the
// segment or point it is, and touching the border counts.
bool Touches(const IntegerRectangle& a, const IntegerRectangle& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The calls of one entity's type, from its thirteen value arrays; false when the control reported a
// failure.
bool DrawValues(kw::IDraw& draw, unsigned type, unsigned count, double* const* a, std::int32_t selected,
                std::uint32_t id) {
    kw::HRESULT result = kw::S_OK;
    auto check = [&](kw::HRESULT r) {
        if (kw::Failed(r))
            result = r;
    };
    auto countArgument = [](double value) { return static_cast<std::int32_t>(kw::CountOfValue(value)); };
    switch (type) {
    case kw::kTypeLine:
    case kw::kTypeRay: {
        using V = kw::LineValues;
        auto call = type == kw::kTypeLine ? &kw::IDraw::Line : &kw::IDraw::Ray;
        for (unsigned i = 0; i < count; ++i)
            check((draw.*call)(a[V::kStartX][i], a[V::kStartY][i], a[V::kStartZ][i], a[V::kEndX][i],
                               a[V::kEndY][i], a[V::kEndZ][i], selected, id));
        break;
    }
    case kw::kTypeArc:
    case kw::kTypeCircle: {
        using V = kw::ArcValues;
        for (unsigned i = 0; i < count; ++i) {
            if (a[V::kEndAngle][i] < a[V::kStartAngle][i])
                a[V::kEndAngle][i] += 360.0;
            check(draw.Arc(a[V::kCentreX][i], a[V::kCentreY][i], a[V::kCentreZ][i], a[V::kStartAngle][i],
                           a[V::kEndAngle][i], a[V::kRadius][i], selected, id));
        }
        break;
    }
    case kw::kTypePoint: {
        using V = kw::PointValues;
        for (unsigned i = 0; i < count; ++i)
            check(draw.Point(a[V::kX][i], a[V::kY][i], a[V::kZ][i], selected, id));
        break;
    }
    case kw::kTypeEllipse: {
        using V = kw::EllipseValues;
        for (unsigned i = 0; i < count; ++i)
            check(draw.Ellipse(a[V::kCentreX][i], a[V::kCentreY][i], a[V::kCentreZ][i], a[V::kMajorX][i],
                               a[V::kMajorY][i], a[V::kMajorZ][i], a[V::kRatio][i], a[V::kStartParameter][i],
                               a[V::kEndParameter][i], selected, id));
        break;
    }
    case kw::kTypeLWPolyLine:
    case kw::kTypePolyLine: {
        using V = kw::PolylineValues;
        check(draw.LWPolyLine(a[V::kX], a[V::kY], a[V::kZ], a[V::kBulge], countArgument(a[V::kFlags][0]),
                              countArgument(count), selected, id));
        break;
    }
    case kw::kTypeSpline: {
        // A spline's counts travel in its arrays; with no row (no stated knot count) the query
        // packed nothing, and the arrays still hold another entity's values.
        if (count == 0)
            break;
        using V = kw::SplineValues;
        check(draw.NURBS(a[V::kFlags], a[V::kDegree], a[V::kKnotCount], a[V::kKnots], a[V::kWeights],
                         a[V::kControlCount], a[V::kControlX], a[V::kControlY], a[V::kControlZ],
                         a[V::kFitCount], a[V::kFitX], a[V::kFitY], a[V::kFitZ], selected, id));
        break;
    }
    default:
        break;
    }
    return kw::Succeeded(result);
}

// Issues the walk's requests to the control as they come.
class DirectSink {
public:
    explicit DirectSink(kw::IDraw& draw) : draw_(draw) {}

    bool ok = true;

    void Style(bool highlighted) {
        draw_.SetLineWidth(highlighted ? 4 : 1);
        draw_.SetPointSize(highlighted ? 10 : 5);
    }
    void Colour(unsigned long packed) {
        draw_.SetLineColor(static_cast<std::uint8_t>(packed & 0xFF),
                           static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                           static_cast<std::uint8_t>((packed >> 16) & 0xFF));
    }
    void Values(unsigned type, unsigned count, double* const* arrays, std::int32_t selected,
                std::uint32_t id) {
        ok = DrawValues(draw_, type, count, arrays, selected, id) && ok;
    }
    void Values(unsigned type, unsigned count, kw::ValueBuffers& b, std::int32_t selected, std::uint32_t id) {
        Values(type, count, b.Arrays(), selected, id);
    }

    // Issues a chunk recorded by a RecordingSink.
    void Replay(DrawRequestChunk& chunk) {
        for (const DrawRequest& request : chunk.requests) {
            switch (request.kind) {
            case DrawRequest::kStyle:
                Style(request.highlighted);
                break;
            case DrawRequest::kColour:
                Colour(request.colour);
                break;
            case DrawRequest::kValues: {
                double* base = chunk.values.data() + request.first;
                double* arrays[13];
                for (unsigned i = 0; i < 13; ++i)
                    arrays[i] = base + (i < request.arrays ? i : 0) * request.stride;
                Values(request.type, request.count, arrays, request.selected, request.id);
                break;
            }
            }
        }
    }

private:
    kw::IDraw& draw_;
};

// Records the walk's requests in chunks for the drawing thread. The values are copied as the walk
// leaves them (block members already moved to their insertion), as many of each array as the query
// may have filled.
class RecordingSink {
public:
    explicit RecordingSink(DrawRequestQueue& queue) : queue_(queue) {}

    void Style(bool highlighted) {
        DrawRequest& request = Add(DrawRequest::kStyle);
        request.highlighted = highlighted;
    }
    void Colour(unsigned long packed) { Add(DrawRequest::kColour).colour = packed; }
    void Values(unsigned type, unsigned count, kw::ValueBuffers& b, std::int32_t selected, std::uint32_t id) {
        const std::size_t stride = std::min<std::size_t>(std::size_t{count} + 1, b.Capacity());
        const auto arrays = static_cast<unsigned>(kw::ArraysSpanned(type));
        DrawRequest& request = Add(DrawRequest::kValues);
        request.type = type;
        request.count = count;
        request.selected = selected;
        request.id = id;
        request.arrays = arrays;
        request.first = chunk_->values.size();
        request.stride = stride;
        for (unsigned i = 0; i < arrays; ++i)
            chunk_->values.insert(chunk_->values.end(), b.a(static_cast<int>(i)),
                                  b.a(static_cast<int>(i)) + stride);
        if (chunk_->Full(handOverAt_)) {
            Hand();
            handOverAt_ = std::min(2 * handOverAt_, DrawRequestChunk::kRequests);
        }
    }
    // Hands over what is recorded.
    void Hand() {
        if (chunk_ == &discarded_)
            discarded_.Clear();
        else if (chunk_ && !chunk_->requests.empty())
            queue_.Hand(chunk_);
        else
            return;
        chunk_ = nullptr;
    }

private:
    DrawRequest& Add(DrawRequest::Kind kind) {
        if (!chunk_) {
            chunk_ = queue_.TakeEmpty();
            // The drawing side has stopped: what follows is recorded into a chunk of our own and
            // dropped.
            if (!chunk_)
                chunk_ = &discarded_;
        }
        if (chunk_ == &discarded_ && discarded_.Full(DrawRequestChunk::kRequests))
            discarded_.Clear();
        DrawRequest& request = chunk_->requests.emplace_back();
        request.kind = kind;
        return request;
    }

    DrawRequestQueue& queue_;
    DrawRequestChunk* chunk_ = nullptr;
    DrawRequestChunk discarded_;
    // The first chunks are handed over small, so that the drawing thread starts soon after the walk.
    std::size_t handOverAt_ = 32;
};

// Where the walk starts: the visible window, and whether anything can lie outside it.
struct WalkSetup {
    bool culling = false;
    IntegerRectangle visible{};
    unsigned long hovered = 0;
    int selectionCount = 0;
};

// One walk over a drawing or an NC program; both answer the same queries. What it draws goes to the
// sink: straight to the control, or recorded for the thread that holds it.
template <class Source, class Sink>
class EntityWalk {
public:
    EntityWalk(Source& source, Sink& sink, kw::ValueBuffers& buffers, const WalkSetup& setup)
        : source_(source), sink_(sink), b_(buffers), setup_(setup) {}

    unsigned long shown = 0;
    bool chosen = false;

    bool OutsideView(int result, double minX, double minY, double maxX, double maxY) const {
        if (!setup_.culling || result != 0)
            return false;
        const IntegerRectangle box{Thousandths(minX), Thousandths(minY), Thousandths(maxX),
                                   Thousandths(maxY)};
        return !Touches(box, setup_.visible);
    }

    void Walk(const std::vector<std::uint32_t>* candidates,
              const std::vector<CKwDxf::EntityPosition>* cursors) {
        if constexpr (requires { source_.SetDataPosition(source_.GetDataPosition()); }) {
            if (candidates && cursors) {
                for (std::uint32_t here : *candidates) {
                    if (here >= cursors->size())
                        break;
                    source_.SetDataPosition((*cursors)[here]);
                    source_.SetDataNextPosition();
                    DrawCurrent();
                }
                return;
            }
        }
        std::size_t next = 0;
        std::uint32_t position = 0;
        source_.SetDataHeadPosition();
        while (source_.IsDataAvailable()) {
            source_.SetDataNextPosition();
            const std::uint32_t here = position++;
            if (candidates) {
                if (next >= candidates->size())
                    break;
                if ((*candidates)[next] != here)
                    continue;
                ++next;
            }
            DrawCurrent();
        }
    }

private:
    void DrawCurrent() {
        if (setup_.culling) {
            double box[6] = {};
            const int result = source_.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]);
            if (OutsideView(result, box[0], box[1], box[3], box[4]))
                return;
        }
        if constexpr (requires(CKwDxf::DrawParams params) { source_.GetDataDrawParams(params); }) {
            // A drawing answers what the pass needs in two queries, without the layer, the texts
            // and the values of arrays its type leaves empty.
            CKwDxf::DrawParams params;
            if (source_.GetDataDrawParams(params) != 0)
                return;
            b_.Fit(params.count);
            if (params.type != kw::kTypeInsert)
                source_.GetDataDrawValues(params.type, params.count, b_.Arrays());
            DrawEntity(params.type, params.count, params.id, params.color, params.selected);
            return;
        }
        // The layer and the text are filled by the queries and not read here; clearing the whole
        // buffers for every entity shows in the frame time of a large drawing.
        char layer[kNameSize];
        layer[0] = '\0';
        unsigned type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        source_.GetDataParams(layer[0], type, id, count, selected);
        unsigned first = 0, second = 0;
        unsigned long colour = 0;
        char text[kNameSize];
        text[0] = '\0';
        source_.GetDataLineParams(first, second, colour, text);
        b_.Fit(count);
        unsigned colourNumber = 0;
        kw::QueryValues(source_, &Source::GetDataValue, type, &colourNumber, b_);
        DrawEntity(type, count, id, colour, selected);
    }

    void DrawEntity(unsigned type, unsigned count, unsigned long id, unsigned long colour, bool selected) {
        Highlight(id, selected);
        sink_.Colour(colour);
        const auto name = static_cast<std::uint32_t>(id);
        if (type == kw::kTypeInsert)
            DrawBlock(false, kw::Placement{}, selected, name, 0, draw_pass::InsertPlacing(source_));
        else
            sink_.Values(type, count, b_, selected ? 1 : 0, name);
    }

    void Highlight(unsigned long id, bool selected) {
        if (setup_.hovered != 0 && id == setup_.hovered) {
            Style(true);
            shown = id;
            chosen = true;
            return;
        }
        Style(false);
        if (setup_.hovered == 0 && setup_.selectionCount == 1 && !chosen && selected) {
            shown = id;
            chosen = true;
        }
    }

    // Nothing but the walk sets the line width and point size while it runs, so they are set only when
    // they change (and for the first entity, as the control's are not known before).
    void Style(bool highlighted) {
        const int style = highlighted ? 1 : 0;
        if (style == style_)
            return;
        sink_.Style(highlighted);
        style_ = style;
    }

    void DrawBlock(bool nested, const kw::Placement& enclosing, bool selected, std::uint32_t id, int depth,
                   const draw_pass::PlacingColors& placing) {
        if (depth >= kMaximumBlockNesting)
            return;
        char name[kNameSize] = {};
        double x = 0, y = 0, z = 0;
        if (nested) {
            char layer[kNameSize] = {};
            source_.GetBlocksDataBlocksParams(layer[0], name[0], x, y, z);
        } else {
            source_.GetDataBlocksParams(name[0], x, y, z);
        }
        name[kNameSize - 1] = '\0';
        const kw::InsertPlacing reference = draw_pass::ReferencePlacing(source_, nested, x, y, z);
        // A block that is missing (or already being walked, which the drawing refuses) was not pushed,
        // so it is not released either: releasing by name would end the enclosing walk of that name.
        if (source_.SetBlocksName(name) == 0)
            return;
        draw_pass::ForEachPlacedMember(source_, reference, enclosing, [&](const kw::Placement& placement) {
            DrawMember(placement, selected, id, depth, placing);
        });
        source_.ReleaseBlocksName(name);
    }

    void DrawMember(const kw::Placement& placement, bool selected, std::uint32_t id, int depth,
                    const draw_pass::PlacingColors& placing) {
        unsigned type = 0, count = 0;
        source_.GetBlocksDataParams(type, count);
        unsigned first = 0, second = 0;
        unsigned long colour = 0;
        char text[kNameSize]; // filled by the query, not read here
        text[0] = '\0';
        source_.GetBlocksDataLineParams(first, second, colour, text);
        b_.Fit(count);
        unsigned colourNumber = 0;
        kw::QueryValues(source_, &Source::GetBlocksDataValue, type, &colourNumber, b_);
        colour = draw_pass::MemberColour(source_, placing, colour);
        if (type == kw::kTypeInsert) {
            sink_.Colour(colour);
            DrawBlock(true, placement, selected, id, depth + 1,
                      draw_pass::MemberInsertPlacing(source_, placing));
            return;
        }
        type = kw::PlaceValues(placement, type, count, b_);
        // A member is culled by the box of what it draws where it is drawn; the extents the drawing
        // keeps for block members do not follow every insertion of the block.
        PickBox box{};
        if (setup_.culling && DrawnBox(type, count, b_, box) &&
            OutsideView(0, box.x0, box.y0, box.x1, box.y1))
            return;
        sink_.Colour(colour);
        sink_.Values(type, count, b_, selected ? 1 : 0, id);
    }

    Source& source_;
    Sink& sink_;
    kw::ValueBuffers& b_;
    const WalkSetup& setup_;
    int style_ = -1; // the last style set: 0 plain, 1 highlighted, -1 none yet
};

WalkSetup SetUpWalk(const double (&area)[4], const FitRectangle& fit, bool fitValid, unsigned long hovered,
                    int selectionCount) {
    WalkSetup setup;
    const double box[6] = {area[0], area[1], 0, area[2], area[3], 0};
    setup.visible = {Thousandths(box[0]), Thousandths(box[1]), Thousandths(box[3]), Thousandths(box[4])};
    const IntegerRectangle widened{setup.visible.left - 1, setup.visible.top - 1, setup.visible.right + 1,
                                   setup.visible.bottom + 1};
    const std::int32_t fx0 = Thousandths(fit.x0), fy0 = Thousandths(fit.y0);
    const std::int32_t fx1 = Thousandths(fit.x1), fy1 = Thousandths(fit.y1);
    const bool allInside = Inside(widened, fx0, fy0) && Inside(widened, fx1, fy0) &&
                           Inside(widened, fx1, fy1) && Inside(widened, fx0, fy1);
    // A window beyond what thousandths can hold cannot be culled against: everything is drawn.
    const bool representable = std::all_of(std::begin(area), std::end(area), [](double value) {
        return std::fabs(value) * 1000.0 < static_cast<double>(std::numeric_limits<std::int32_t>::max());
    });
    setup.culling = fitValid && !allInside && representable;
    setup.hovered = hovered;
    setup.selectionCount = selectionCount;
    return setup;
}

// What a walk found besides what it drew: the entity the side bar shows.
struct WalkFindings {
    unsigned long shown = 0;
};

template <class Source, class Sink>
WalkFindings Walk(Source& source, Sink& sink, kw::ValueBuffers& buffers, const WalkSetup& setup,
                  const std::vector<std::uint32_t>* candidates,
                  const std::vector<CKwDxf::EntityPosition>* cursors) {
    EntityWalk<Source, Sink> walk(source, sink, buffers, setup);
    walk.Walk(candidates, cursors);
    return {walk.chosen ? walk.shown : 0};
}

// A walk over many entities runs on a thread of its own, reading and decoding entities while this
// thread issues what it has recorded; a walk over fewer is not worth starting a thread.
constexpr std::size_t kWalkBesideFrom = 256;

template <class Source>
bool RunWalk(Source& source, kw::IDraw& draw, kw::ValueBuffers& buffers, DrawRequestQueue& queue,
             const WalkSetup& setup, std::size_t entities, WalkFindings& shown,
             const std::vector<std::uint32_t>* candidates,
             const std::vector<CKwDxf::EntityPosition>* cursors) {
    DirectSink drawer(draw);
    const std::size_t visits = candidates ? candidates->size() : entities;
    if (visits < kWalkBesideFrom || std::thread::hardware_concurrency() < 2) {
        shown = Walk(source, drawer, buffers, setup, candidates, cursors);
        return drawer.ok;
    }
    queue.Reset();
    std::exception_ptr failure;
    std::thread walker;
    try {
        walker = std::thread([&] {
            try {
                RecordingSink recorder(queue);
                shown = Walk(source, recorder, buffers, setup, candidates, cursors);
                recorder.Hand();
            } catch (...) {
                failure = std::current_exception();
            }
            queue.Finish();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the walk draws directly.
        shown = Walk(source, drawer, buffers, setup, candidates, cursors);
        return drawer.ok;
    }
    {
        // Also when drawing ends in an exception, the walk is released and waited for.
        struct JoinWalker {
            DrawRequestQueue& queue;
            std::thread& walker;
            ~JoinWalker() {
                queue.Abandon();
                walker.join();
            }
        } join{queue, walker};
        while (DrawRequestChunk* chunk = queue.TakeFilled()) {
            drawer.Replay(*chunk);
            queue.GiveBack(chunk);
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return drawer.ok;
}

} // namespace

bool DrawingView::DrawEntities(const std::vector<std::uint32_t>* candidates) {
    return DrawEntitiesWalk(candidates, candidates == nullptr);
}

bool DrawingView::DrawEntitiesWalk(const std::vector<std::uint32_t>* candidates, bool tracksShown) {
    if (!control_ || !document_)
        return false;
    WalkFindings shown;
    bool ok = true;
    // Candidates come from the pick index, whose saved cursors lead straight to them.
    const std::vector<CKwDxf::EntityPosition>* cursors =
        candidates && pickIndex_ && pickIndex_->builtForCount == document_->EntityCount() &&
                !pickIndex_->cursors.empty()
            ? &pickIndex_->cursors
            : nullptr;
    double area[4] = {};
    WalkArea(area);
    const WalkSetup setup = SetUpWalk(area, fit_, fitValid_, hovered_, selectionCount_);
    const auto entities = static_cast<std::size_t>(std::max(document_->EntityCount(), 0));
    if (document_->Kind() == kDocumentDxf)
        ok = RunWalk(document_->Drawing(), *control_, *buffers_, *requests_, setup, entities, shown,
                     candidates, cursors);
    else if (document_->Kind() == kDocumentNc)
        ok = RunWalk(document_->Program(), *control_, *buffers_, *requests_, setup, entities, shown,
                     candidates, nullptr);
    if (tracksShown)
        shown_ = shown.shown;
    if (snap_.shown) {
        control_->SetLineWidth(3);
        control_->SetLineColor(255, 200, 0);
        control_->OSnap(snap_.kind, snap_.x, snap_.y, 0, 10);
        control_->SetLineWidth(1);
    }
    return ok;
}

} // namespace quadrel
