// Passes over part of the window: with the picture kept by the control, a pass after nothing but hover
// changes redraws the window rectangle those changes touch, with every entity whose drawing can reach
// it (found through the pick index), in walk order, over the kept picture.
#include "DrawPassGeometry.h"
#include "DrawPassIndex.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "kw/EntityValues.h"

#include <algorithm>
#include <cmath>

namespace quadrel {

namespace {

// Pixels around an entity's box that its drawing can reach: a highlighted line is four pixels wide, a
// highlighted point ten, and the box and window coordinates round. What the walk draws of a whole window
// takes this margin round it.
constexpr double kEntityMarginPixels = 8.0;
// The damage round an entity's box: the pixels it draws highlighted. A point ten pixels across lights
// the pixels whose centres lie within five of it, so the farthest is less than five and a half pixels
// from the point; a four-pixel line reaches less than three, a seven-pixel grip less than four.
constexpr double kDamageMarginPixels = 6.0;
// Pixels around the damaged rectangle within which an entity's box means it may draw into it: a line is
// one pixel wide, a point five pixels across and a selected entity's grip seven, and window coordinates
// round. The hovered entity, drawn highlighted, may reach as far as kDamageMarginPixels.
constexpr double kCandidateMarginPixels = 5.0;
// A damaged part larger than this share of the window is drawn by a whole pass.
constexpr double kLargestRegionShare = 0.5;
// A straight stroke is damaged in pieces no larger than this many pixels both ways, so that a diagonal
// or a large outline redraws only the pixels near it.
constexpr double kPiecePixels = 32.0;
// An entity with more stroke pieces than this in the window is damaged by its box.
constexpr std::size_t kMostPieces = 1024;
// Damage in more rectangles than this is drawn by a whole pass (each rectangle walks its candidates).
constexpr std::size_t kMostRegions = 2048;
constexpr std::size_t kNameSize = 260;
// A recording pass draws what lies within this share of the window's size around it as well, so that
// pans up to it draw the recording again.
constexpr double kRecordedMargin = 0.5;
// The view's origin in a frame state; the rest of a state is what a recording depends on.
constexpr int kOriginSlots[] = {0, 1, 3, 4};

bool Meets(const PickBox& a, const PickBox& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

template <class State>
bool SameBesidesOrigin(State a, State b) {
    for (int slot : kOriginSlots)
        a[slot] = b[slot] = 0;
    return a == b;
}

} // namespace

void DrawingView::SetKeepPicture(bool keep) {
    keepPicture_ = keep && picture_;
    pictureCurrent_ = false;
    if (picture_)
        picture_->KeepPicture(keepPicture_ ? 1 : 0);
}

void DrawingView::SetHoveredEntity(unsigned long id) {
    if (id == hovered_)
        return;
    if (pictureCurrent_) {
        AddEntityDamage(hovered_);
        AddEntityDamage(id);
    }
    hovered_ = id;
}

void DrawingView::EntityRestyled(unsigned long id) {
    recordingCurrent_ = false;
    if (pictureCurrent_)
        AddEntityDamage(id);
}

DrawingView::FrameState DrawingView::CurrentFrameState() const {
    FrameState state{};
    if (control_)
        control_->GetViewPosition(&state[0], &state[1], &state[2], &state[3], &state[4], &state[5]);
    const double values[] = {static_cast<double>(appliedWidth_),
                             static_cast<double>(appliedHeight_),
                             spline_.tolerance,
                             spline_.lineLength,
                             spline_.radius,
                             static_cast<double>(spline_.method),
                             static_cast<double>(spline_.showPolyline),
                             static_cast<double>(selectionCount_),
                             document_ ? static_cast<double>(document_->EntityCount()) : -1.0,
                             axisIconShown_ ? 1.0 : 0.0,
                             rubberBand_ ? 1.0 : 0.0,
                             rubberBandPoints_[0],
                             rubberBandPoints_[1],
                             rubberBandPoints_[2],
                             rubberBandPoints_[3],
                             snap_.shown ? 1.0 : 0.0,
                             static_cast<double>(snap_.kind),
                             snap_.x,
                             snap_.y,
                             static_cast<double>(reinterpret_cast<std::uintptr_t>(document_))};
    static_assert(std::size(values) + 6 == std::tuple_size_v<FrameState>);
    std::copy(std::begin(values), std::end(values), state.begin() + 6);
    return state;
}

void DrawingView::AddEntityDamage(unsigned long id) {
    if (id == 0)
        return;
    PickBox box{};
    std::uint32_t position = 0;
    double v[6] = {};
    if (control_)
        control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const double unitX = std::fabs(v[2]), unitY = std::fabs(v[5]);
    if (!control_ || !pickIndex_ || !pickIndex_->BoxOf(id, box, &position) || !(unitX > 0) || !(unitY > 0)) {
        damageUnbounded_ = true;
        return;
    }
    std::vector<PickBox> boxes;
    if (!StrokeDamage(id, position, kPiecePixels * std::min(unitX, unitY), v, boxes))
        boxes.assign(1, box);
    for (const PickBox& piece : boxes)
        if (!AddDamageBox(piece, v)) {
            damageUnbounded_ = true;
            return;
        }
}

bool DrawingView::StrokeDamage(unsigned long id, std::uint32_t position, double pieceLength,
                               const double (&v)[6], std::vector<PickBox>& boxes) {
    if (!document_ || document_->Kind() != kDocumentDxf || position >= pickIndex_->cursors.size())
        return false;
    CKwDxf& drawing = document_->Drawing();
    drawing.SetDataPosition(pickIndex_->cursors[position]);
    drawing.SetDataNextPosition();
    char layer[kNameSize] = {};
    unsigned type = 0, count = 0;
    unsigned long current = 0;
    bool selected = false;
    if (drawing.GetDataParams(layer[0], type, current, count, selected) != 0 || current != id || selected ||
        (type != kw::kTypeLine && type != kw::kTypeLWPolyLine && type != kw::kTypePolyLine))
        return false;
    buffers_->Clear(count);
    unsigned colour = 0;
    kw::QueryValues(drawing, &CKwDxf::GetDataValue, type, &colour, *buffers_);
    // What lies within the margin outside the window can still reach into it.
    const double marginX = (kEntityMarginPixels + 1) * std::fabs(v[2]);
    const double marginY = (kEntityMarginPixels + 1) * std::fabs(v[5]);
    const PickBox window{v[0] - marginX, v[1] - marginY, v[3] + marginX, v[4] + marginY};
    return StrokeBoxes(type, count, *buffers_, pieceLength, window, kMostPieces, boxes);
}

bool DrawingView::AddDamageBox(const PickBox& box, const double (&v)[6]) {
    const double unitX = std::fabs(v[2]), unitY = std::fabs(v[5]);
    // Window pixels from the top-left corner, as GetDrawPosition counts them.
    const double left = (box.x0 - v[0]) / unitX - kDamageMarginPixels;
    const double right = (box.x1 - v[0]) / unitX + kDamageMarginPixels;
    const double top = (v[4] - box.y1) / unitY - kDamageMarginPixels;
    const double bottom = (v[4] - box.y0) / unitY + kDamageMarginPixels;
    if (!(std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)))
        return false;
    const auto clampToWindow = [](double pixel, int size) {
        return static_cast<int>(std::clamp(pixel, -1.0, static_cast<double>(size) + 1.0));
    };
    const std::array<int, 4> rectangle{
        clampToWindow(std::floor(left), appliedWidth_), clampToWindow(std::floor(top), appliedHeight_),
        clampToWindow(std::ceil(right), appliedWidth_), clampToWindow(std::ceil(bottom), appliedHeight_)};
    const auto inWindow = [this](const std::array<int, 4>& r) {
        return std::array<int, 4>{std::max(r[0], 0), std::max(r[1], 0), std::min(r[2], appliedWidth_),
                                  std::min(r[3], appliedHeight_)};
    };
    const auto area = [&inWindow](const std::array<int, 4>& r) {
        const auto w = inWindow(r);
        return w[0] < w[2] && w[1] < w[3] ? static_cast<double>(w[2] - w[0]) * (w[3] - w[1]) : 0.0;
    };
    if (area(rectangle) <= 0)
        return true;
    // Pieces in a row along a segment join into one rectangle where that covers no more than both.
    if (!damage_.empty()) {
        auto& last = damage_.back();
        const std::array<int, 4> joined{std::min(last[0], rectangle[0]), std::min(last[1], rectangle[1]),
                                        std::max(last[2], rectangle[2]), std::max(last[3], rectangle[3])};
        if (area(joined) <= area(last) + area(rectangle)) {
            last = joined;
            return true;
        }
    }
    damage_.push_back(rectangle);
    return true;
}

void DrawingView::WalkArea(double (&area)[4]) const {
    double box[6] = {};
    control_->GetDrawSize(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    double v[6] = {};
    control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // What lies just outside the window can still reach into it (wide lines, points, grips).
    const double grow = recordingPass_ ? kRecordedMargin : 0.0;
    const double marginX = grow * (box[3] - box[0]) + kEntityMarginPixels * std::fabs(v[2]);
    const double marginY = grow * (box[4] - box[1]) + kEntityMarginPixels * std::fabs(v[5]);
    area[0] = box[0] - marginX;
    area[1] = box[1] - marginY;
    area[2] = box[3] + marginX;
    area[3] = box[4] + marginY;
}

bool DrawingView::TryReplayPass(const FrameState& state, bool& ok) {
    if (!keepPicture_ || !recordingCurrent_ || hovered_ != recordHovered_ ||
        !SameBesidesOrigin(state, recordState_))
        return false;
    double view[6] = {};
    control_->GetDrawSize(&view[0], &view[1], &view[2], &view[3], &view[4], &view[5]);
    if (!(view[0] >= recordArea_[0] && view[1] >= recordArea_[1] && view[3] <= recordArea_[2] &&
          view[4] <= recordArea_[3]))
        return false;
    ok = control_->Begin(dc_) == kw::S_OK && ok;
    control_->BackGround(0);
    control_->BeginEntities(axisIconShown_ ? 0 : 1);
    if (picture_->Replay() != kw::S_OK)
        ok = DrawEntities() && ok;
    if (rubberBand_)
        control_->SelectRect(rubberBandPoints_[0], rubberBandPoints_[1], rubberBandPoints_[2],
                             rubberBandPoints_[3]);
    control_->EndEntities(0);
    ok = control_->End(dc_) == kw::S_OK && ok;
    pictureCurrent_ = ok;
    keptState_ = state;
    return true;
}

bool DrawingView::TryRegionPass(const FrameState& state, bool& ok) {
    if (!keepPicture_ || !pictureCurrent_ || damageUnbounded_ || !(state == keptState_) || !pickIndex_ ||
        pickIndex_->builtForCount != document_->EntityCount())
        return false;
    std::vector<std::array<int, 4>> regions;
    double damaged = 0;
    for (const auto& r : damage_) {
        const std::array<int, 4> region{std::max(r[0], 0), std::max(r[1], 0), std::min(r[2], appliedWidth_),
                                        std::min(r[3], appliedHeight_)};
        if (region[0] >= region[2] || region[1] >= region[3])
            continue;
        damaged += static_cast<double>(region[2] - region[0]) * (region[3] - region[1]);
        regions.push_back(region);
    }
    if (damaged > kLargestRegionShare * static_cast<double>(appliedWidth_) * appliedHeight_ ||
        regions.size() > kMostRegions)
        return false;
    if (regions.empty()) {
        // Nothing to redraw: the kept picture is shown again.
        if (picture_->BeginRegion(dc_, 0, 0, 0, 0) != kw::S_OK)
            return false;
        control_->BackGround(0);
        control_->BeginEntities(axisIconShown_ ? 0 : 1);
        if (rubberBand_)
            control_->SelectRect(rubberBandPoints_[0], rubberBandPoints_[1], rubberBandPoints_[2],
                                 rubberBandPoints_[3]);
        control_->EndEntities(0);
        ok = control_->End(dc_) == kw::S_OK && ok;
        return true;
    }
    if (!DrawRegions(regions, false, ok))
        return false;
    ok = control_->End(dc_) == kw::S_OK && ok;
    return true;
}

bool DrawingView::TryScrollPass(const FrameState& state, bool& ok) {
    if (!keepPicture_ || !pictureCurrent_ || damageUnbounded_ || !damage_.empty() || rubberBand_ ||
        document_->EntityCount() < scrollPansFrom_ || state == keptState_ ||
        !SameBesidesOrigin(state, keptState_) || !pickIndex_ ||
        pickIndex_->builtForCount != document_->EntityCount() || !(state[2] > 0) || !(state[5] > 0))
        return false;
    // The pan in pixels, as far as the view's origin tells it; the control gives the exact one.
    const double panX = std::fabs(keptState_[0] - state[0]) / state[2];
    const double panY = std::fabs(keptState_[1] - state[1]) / state[5];
    const double width = appliedWidth_, height = appliedHeight_;
    if (!(panX * height + panY * width <= kLargestRegionShare * width * height))
        return false;
    std::int32_t dx = 0, dy = 0;
    std::int32_t icons[8] = {};
    if (picture_->BeginScroll(dc_, &dx, &dy, icons) != kw::S_OK)
        return false;
    const int w = appliedWidth_, h = appliedHeight_;
    std::vector<std::array<int, 4>> uncovered;
    // The columns the move brings in, then the rows beside them.
    if (dx != 0)
        uncovered.push_back(dx > 0 ? std::array<int, 4>{0, 0, dx, h} : std::array<int, 4>{w + dx, 0, w, h});
    const int rowsFrom = std::max(dx, 0), rowsTo = std::min(w, w + dx);
    if (dy != 0)
        uncovered.push_back(dy > 0 ? std::array<int, 4>{rowsFrom, 0, rowsTo, dy}
                                   : std::array<int, 4>{rowsFrom, h + dy, rowsTo, h});
    // The axis icon as the moved picture holds it and where this frame draws it.
    if (axisIconShown_)
        for (int i = 0; i < 8; i += 4)
            uncovered.push_back({icons[i], icons[i + 1], icons[i + 2], icons[i + 3]});
    std::vector<std::array<int, 4>> regions;
    for (const auto& r : uncovered) {
        const std::array<int, 4> region{std::max(r[0], 0), std::max(r[1], 0), std::min(r[2], w),
                                        std::min(r[3], h)};
        if (region[0] < region[2] && region[1] < region[3])
            regions.push_back(region);
    }
    DrawRegions(regions, true, ok);
    ok = control_->End(dc_) == kw::S_OK && ok;
    pictureCurrent_ = ok;
    keptState_ = state;
    return true;
}

bool DrawingView::DrawRegions(const std::vector<std::array<int, 4>>& regions, bool begun, bool& ok) {
    if (regions.empty())
        return true;
    double v[6] = {};
    control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const double unitX = std::fabs(v[2]), unitY = std::fabs(v[5]);
    // A spline's drawn approximation may leave its curve by up to the tolerance.
    const double reach = std::fabs(spline_.tolerance);
    const auto around = [&](const std::array<int, 4>& r, double margin) {
        return PickBox{v[0] + (r[0] - margin) * unitX - reach, v[4] - (r[3] + margin) * unitY - reach,
                       v[0] + (r[2] + margin) * unitX + reach, v[4] - (r[1] - margin) * unitY + reach};
    };
    PickBox hoveredBox{};
    std::uint32_t hoveredPosition = 0;
    const bool hoveredHasBox = hovered_ != 0 && pickIndex_->BoxOf(hovered_, hoveredBox, &hoveredPosition);
    unsigned long shown = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& [x0, y0, x1, y1] = regions[i];
        std::vector<std::uint32_t> candidates =
            pickIndex_->Candidates(around(regions[i], kCandidateMarginPixels));
        // The first rectangle walks the hovered entity in any case, so that what the side bar shows is
        // what a whole pass finds, also where the entity reaches no pixel of the window.
        if (hoveredHasBox && (i == 0 || Meets(hoveredBox, around(regions[i], kDamageMarginPixels)))) {
            const auto at = std::lower_bound(candidates.begin(), candidates.end(), hoveredPosition);
            if (at == candidates.end() || *at != hoveredPosition)
                candidates.insert(at, hoveredPosition);
        }
        if (i == 0 && !begun) {
            if (picture_->BeginRegion(dc_, x0, y0, x1, y1) != kw::S_OK)
                return false;
        } else if (picture_->NextRegion(x0, y0, x1, y1) != kw::S_OK) {
            ok = false;
        }
        control_->BackGround(0);
        control_->BeginEntities(axisIconShown_ ? 0 : 1);
        ok = DrawEntitiesWalk(&candidates, true) && ok;
        // The entity the side bar shows is found in whichever rectangle draws it.
        if (shown == 0)
            shown = shown_;
        if (rubberBand_)
            control_->SelectRect(rubberBandPoints_[0], rubberBandPoints_[1], rubberBandPoints_[2],
                                 rubberBandPoints_[3]);
        control_->EndEntities(0);
    }
    shown_ = shown;
    return true;
}

} // namespace quadrel
