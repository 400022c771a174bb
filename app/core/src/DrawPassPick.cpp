// The picking pass of a drawing view: a selection-mode replay of the entities under a small region,
// narrowed through the spatial index to those whose box meets it.
#include "DrawPassGeometry.h"
#include "DrawPassIndex.h"
#include "DrawPassPlacing.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/EntityValues.h"

#include <algorithm>
#include <cmath>

namespace quadrel {

namespace {

constexpr int kMaximumBlockNesting = 16;
constexpr std::size_t kNameSize = 260;
// Pixels added around the pick region: curve vertices lie on the curve and so inside its box, a pick
// pass clips primitives by their geometry (not by line width or point size), and this covers rounding
// in the boxes and the pick matrix.
constexpr double kMarginPixels = 0.5;
constexpr std::size_t kWordsPerEntity = 6;
constexpr int kBufferGrowths = 6;
// The first batch of candidates a pick for the first hit replays; each next batch is twice as large.
constexpr std::size_t kFirstPickBatch = 32;

// Arcs, ellipses, bulged polylines and splines draw grips and guides at their centres or control
// points when selected, which their curve's extents need not hold.
bool ReachesBeyondItsCurve(unsigned type) {
    return type == kw::kTypeArc || type == kw::kTypeEllipse || type == kw::kTypeLWPolyLine ||
           type == kw::kTypePolyLine || type == kw::kTypeSpline;
}

struct BoxBuilder {
    PickBox box{0, 0, 0, 0};
    bool any = false;
    bool unbounded = false;
    void Add(double x0, double y0, double x1, double y1) {
        if (!any)
            box = {x0, y0, x1, y1};
        box = {std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1), std::max(box.y1, y1)};
        any = true;
    }
};

// The box of what an INSERT draws: its members' geometry placed as the drawing pass places them.
template <class Source>
void AddBlockBox(Source& source, kw::ValueBuffers& buffers, bool nested, const kw::Placement& enclosing,
                 BoxBuilder& builder, int depth) {
    if (depth >= kMaximumBlockNesting)
        return;
    char name[kNameSize] = {};
    double x = 0, y = 0, z = 0;
    if (nested) {
        char layer[kNameSize] = {};
        source.GetBlocksDataBlocksParams(layer[0], name[0], x, y, z);
    } else {
        source.GetDataBlocksParams(name[0], x, y, z);
    }
    name[kNameSize - 1] = '\0';
    const kw::InsertPlacing reference = draw_pass::ReferencePlacing(source, nested, x, y, z);
    if (source.SetBlocksName(name) == 0)
        return;
    draw_pass::ForEachPlacedMember(source, reference, enclosing, [&](const kw::Placement& placement) {
        unsigned type = 0, count = 0;
        source.GetBlocksDataParams(type, count);
        if (type == kw::kTypeInsert) {
            AddBlockBox(source, buffers, true, placement, builder, depth + 1);
            return;
        }
        if (type < kw::kFirstEntityType || type > kw::kLastEntityType)
            return;
        buffers.Fit(count);
        unsigned colour = 0;
        kw::QueryValues(source, &Source::GetBlocksDataValue, type, &colour, buffers);
        type = kw::PlaceValues(placement, type, count, buffers);
        PickBox box{};
        if (!DrawnBox(type, count, buffers, box))
            builder.unbounded = true;
        else
            builder.Add(box.x0, box.y0, box.x1, box.y1);
    });
    source.ReleaseBlocksName(name);
}

template <class Source>
std::unique_ptr<PickIndex> BuildIndex(Source& source) {
    auto index = std::make_unique<PickIndex>();
    kw::ValueBuffers buffers;
    std::uint32_t position = 0;
    source.SetDataHeadPosition();
    while (source.IsDataAvailable()) {
        if constexpr (requires { source.SetDataPosition(source.GetDataPosition()); })
            index->cursors.push_back(source.GetDataPosition());
        source.SetDataNextPosition();
        const std::uint32_t here = position++;
        char layer[kNameSize] = {};
        unsigned type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        source.GetDataParams(layer[0], type, id, count, selected);
        if (type < kw::kFirstEntityType || type > kw::kLastEntityType)
            continue;
        if (type == kw::kTypeInsert) {
            BoxBuilder builder;
            AddBlockBox(source, buffers, false, kw::Placement{}, builder, 0);
            if (builder.unbounded) {
                index->AddAlways(here);
            } else if (builder.any) {
                index->Add(here, builder.box);
                index->AddIdentified(id, builder.box, here);
            }
            continue;
        }
        double b[6] = {};
        if (source.GetCurrentDataMinMax(b[0], b[1], b[2], b[3], b[4], b[5]) != 0) {
            index->AddAlways(here);
            continue;
        }
        PickBox box{b[0], b[1], b[3], b[4]};
        if (ReachesBeyondItsCurve(type)) {
            // Selected, the entity also draws its centre or control points: the box holds them, so that
            // a pass over part of the window finds it wherever it draws. A pick clips by geometry, so a
            // larger box changes no hit.
            buffers.Fit(count);
            unsigned colour = 0;
            kw::QueryValues(source, &Source::GetDataValue, type, &colour, buffers);
            PickBox drawn{};
            if (DrawnBox(type, count, buffers, drawn))
                box = {std::min(box.x0, drawn.x0), std::min(box.y0, drawn.y0), std::max(box.x1, drawn.x1),
                       std::max(box.y1, drawn.y1)};
        }
        index->Add(here, box);
        index->AddIdentified(id, box, here);
    }
    index->Build();
    return index;
}

// The last name of every hit record that has one: the entity numbers, in hit order.
std::vector<unsigned long> HitNames(const std::vector<std::uint32_t>& buffer, std::int32_t hits) {
    std::vector<unsigned long> names;
    std::size_t at = 0;
    for (std::int32_t h = 0; h < hits && at < buffer.size(); ++h) {
        const std::size_t count = buffer[at];
        if (at + 3 + count > buffer.size())
            break;
        if (count > 0)
            names.push_back(buffer[at + 3 + count - 1]);
        at += 3 + count;
    }
    return names;
}

} // namespace

void DrawingView::InvalidatePickIndex() {
    pickIndex_.reset();
    pictureCurrent_ = false;
}

std::vector<std::uint32_t> DrawingView::PickCandidates(int x, int y, int size) {
    if (pickIndex_ && pickIndex_->builtForCount != document_->EntityCount())
        pickIndex_.reset();
    if (!pickIndex_) {
        pickIndex_ = document_->Kind() == kDocumentDxf ? BuildIndex(document_->Drawing())
                                                       : BuildIndex(document_->Program());
        pickIndex_->builtForCount = document_->EntityCount();
    }
    double cx = 0, cy = 0, cz = 0, v[6] = {};
    control_->GetDrawPosition(x, y, &cx, &cy, &cz);
    control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const double halfX = (size / 2.0 + kMarginPixels) * std::fabs(v[2]);
    const double halfY = (size / 2.0 + kMarginPixels) * std::fabs(v[5]);
    return pickIndex_->Candidates({cx - halfX, cy - halfY, cx + halfX, cy + halfY});
}

std::vector<unsigned long> DrawingView::SelectionPass(int x, int y, int size,
                                                      const std::vector<std::uint32_t>* candidates) {
    const std::size_t entities =
        candidates ? candidates->size() : static_cast<std::size_t>(document_->EntityCount());
    if (pickBuffer_.size() < 64 + kWordsPerEntity * entities)
        pickBuffer_.resize(64 + kWordsPerEntity * entities);
    std::int32_t hits = -1;
    // A polyline records one hit per segment it crosses, so a buffer sized by entities can still be
    // too small: it grows and the pass runs again rather than reporting nothing.
    for (int attempt = 0; attempt < kBufferGrowths; ++attempt) {
        const auto words = static_cast<std::int32_t>(std::min<std::size_t>(pickBuffer_.size(), 0x7FFFFFFF));
        control_->PrepareSelect(dc_, x, y, size, size, words, pickBuffer_.data());
        DrawEntities(candidates);
        control_->GetSelected(dc_, &hits);
        if (hits >= 0)
            break;
        pickBuffer_.resize(pickBuffer_.size() * 4);
    }
    return hits > 0 ? HitNames(pickBuffer_, hits) : std::vector<unsigned long>{};
}

std::vector<unsigned long> DrawingView::PickEntities(int x, int y, int size, bool withIndex) {
    if (busy_ || !control_ || !document_ || document_->EntityCount() < 1)
        return {};
    busy_ = true;
    const std::vector<std::uint32_t> candidates =
        withIndex ? PickCandidates(x, y, size) : std::vector<std::uint32_t>{};
    std::vector<unsigned long> hits = SelectionPass(x, y, size, withIndex ? &candidates : nullptr);
    busy_ = false;
    return hits;
}

unsigned long DrawingView::PickFirstEntity(int x, int y, int size) {
    if (busy_ || !control_ || !document_ || document_->EntityCount() < 1)
        return 0;
    busy_ = true;
    const std::vector<std::uint32_t> candidates = PickCandidates(x, y, size);
    // Hit records come in walk order, so the first batch that hits holds the first hit of a whole pass.
    unsigned long first = 0;
    std::vector<std::uint32_t> batch;
    for (std::size_t from = 0, count = kFirstPickBatch; from < candidates.size() && first == 0;
         from += count, count *= 2) {
        batch.assign(candidates.begin() + static_cast<std::ptrdiff_t>(from),
                     candidates.begin() +
                         static_cast<std::ptrdiff_t>(std::min(candidates.size(), from + count)));
        const std::vector<unsigned long> hits = SelectionPass(x, y, size, &batch);
        if (!hits.empty())
            first = hits.front();
    }
    busy_ = false;
    return first;
}

} // namespace quadrel
