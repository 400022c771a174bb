// Passes over part of the window: with the picture kept by the control, a pass after nothing but hover
// changes redraws the window rectangle those changes touch, with every entity whose drawing can reach
// it (found through the pick index), in walk order, over the kept picture.
#include "DrawPassIndex.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"

#include <algorithm>
#include <cmath>

namespace quadrel {

namespace {

// Pixels around an entity's box that its drawing can reach: a highlighted line is four pixels wide, a
// highlighted point ten, and the box and window coordinates round.
constexpr double kEntityMarginPixels = 8.0;
// Pixels around the damaged rectangle within which an entity's box means it may draw into it.
constexpr double kCandidateMarginPixels = 8.0;
// A damaged part larger than this share of the window is drawn by a whole pass.
constexpr double kLargestRegionShare = 0.5;
// A recording pass draws what lies within this share of the window's size around it as well, so that
// pans up to it draw the recording again.
constexpr double kRecordedMargin = 0.5;
// The view's origin in a frame state; the rest of a state is what a recording depends on.
constexpr int kOriginSlots[] = {0, 1, 3, 4};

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
    double v[6] = {};
    if (control_)
        control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const double unitX = std::fabs(v[2]), unitY = std::fabs(v[5]);
    if (!control_ || !pickIndex_ || !pickIndex_->BoxOf(id, box) || !(unitX > 0) || !(unitY > 0)) {
        damageUnbounded_ = true;
        return;
    }
    // Window pixels from the top-left corner, as GetDrawPosition counts them.
    const double left = (box.x0 - v[0]) / unitX - kEntityMarginPixels;
    const double right = (box.x1 - v[0]) / unitX + kEntityMarginPixels;
    const double top = (v[4] - box.y1) / unitY - kEntityMarginPixels;
    const double bottom = (v[4] - box.y0) / unitY + kEntityMarginPixels;
    if (!(std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom))) {
        damageUnbounded_ = true;
        return;
    }
    const auto clampToWindow = [](double pixel, int size) {
        return static_cast<int>(std::clamp(pixel, -1.0, static_cast<double>(size) + 1.0));
    };
    const int rectangle[4] = {
        clampToWindow(std::floor(left), appliedWidth_), clampToWindow(std::floor(top), appliedHeight_),
        clampToWindow(std::ceil(right), appliedWidth_), clampToWindow(std::ceil(bottom), appliedHeight_)};
    if (damage_[0] >= damage_[2] || damage_[1] >= damage_[3]) {
        std::copy(std::begin(rectangle), std::end(rectangle), damage_);
        return;
    }
    damage_[0] = std::min(damage_[0], rectangle[0]);
    damage_[1] = std::min(damage_[1], rectangle[1]);
    damage_[2] = std::max(damage_[2], rectangle[2]);
    damage_[3] = std::max(damage_[3], rectangle[3]);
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
    const int x0 = std::max(damage_[0], 0), y0 = std::max(damage_[1], 0);
    const int x1 = std::min(damage_[2], appliedWidth_), y1 = std::min(damage_[3], appliedHeight_);
    const bool empty = x0 >= x1 || y0 >= y1;
    if (!empty && static_cast<double>(x1 - x0) * (y1 - y0) >
                      kLargestRegionShare * static_cast<double>(appliedWidth_) * appliedHeight_)
        return false;
    std::vector<std::uint32_t> candidates;
    if (!empty) {
        double v[6] = {};
        control_->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        const double unitX = std::fabs(v[2]), unitY = std::fabs(v[5]);
        // A spline's drawn approximation may leave its curve by up to the tolerance.
        const double reach = std::fabs(spline_.tolerance);
        const PickBox region{v[0] + (x0 - kCandidateMarginPixels) * unitX - reach,
                             v[4] - (y1 + kCandidateMarginPixels) * unitY - reach,
                             v[0] + (x1 + kCandidateMarginPixels) * unitX + reach,
                             v[4] - (y0 - kCandidateMarginPixels) * unitY + reach};
        candidates = pickIndex_->Candidates(region);
    }
    if (picture_->BeginRegion(dc_, empty ? 0 : x0, empty ? 0 : y0, empty ? 0 : x1, empty ? 0 : y1) !=
        kw::S_OK)
        return false;
    control_->BackGround(0);
    control_->BeginEntities(axisIconShown_ ? 0 : 1);
    if (!empty)
        ok = DrawEntitiesWalk(&candidates, true) && ok;
    if (rubberBand_)
        control_->SelectRect(rubberBandPoints_[0], rubberBandPoints_[1], rubberBandPoints_[2],
                             rubberBandPoints_[3]);
    control_->EndEntities(0);
    ok = control_->End(dc_) == kw::S_OK && ok;
    return true;
}

} // namespace quadrel
