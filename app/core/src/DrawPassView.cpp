// The Draw control's life in a drawing view, the paint pass and the first fit of the view.
#include "DrawPassIndex.h"
#include "DrawPassRequests.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/EntityValues.h"

#include <cmath>

namespace quadrel {

namespace {

// Half the side of the square that OnCreate shows until a fit replaces it: -300 to 300 on both
// axes.
constexpr double kInitialRange = 300.0;

// Many programs store $EXTMIN/$EXTMAX as 1e+20/-1e+20 or as one point; only a real rectangle is a
// size worth fitting.
bool IsRealRectangle(double x0, double y0, double x1, double y1) {
    // A minimum of 1e+20 with a maximum of -1e+20 passes the finite tests and fails x0 < x1; a
    // single point fails the same strict comparison.
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 < x1 &&
           y0 < y1;
}

// A fit of one point or one straight line would give a view of no size: such an axis is widened to
// the other one's extent, or to one unit either way when both are empty.
void OpenUpDegenerateFit(FitRectangle& fit) {
    const double width = fit.x1 - fit.x0, height = fit.y1 - fit.y0;
    // A line from (0, 5) to (10, 5) has width 10 and height 0: the margin is 5 and y runs from 0
    // to 10. A single point at (0, 5) takes margin 1 and becomes -1 to 1 by 4 to 6.
    const double margin = std::fmax(width, height) > 0.0 ? std::fmax(width, height) / 2.0 : 1.0;
    if (!(width > 0.0)) {
        fit.x0 -= margin;
        fit.x1 += margin;
    }
    if (!(height > 0.0)) {
        fit.y0 -= margin;
        fit.y1 += margin;
    }
}

// How far the extents may reach beyond a stored drawing size, as a share of their width and height,
// for the stored size still to count as holding them (its numbers are often rounded).
constexpr double kStoredSizeSlack = 0.01;

// size holds the minimum's x, y, z and then the maximum's, hence the indices 0, 1, 3 and 4. For a
// fit 100 wide the slack is 1, so a stored right edge of 99.5 still holds a fit that ends at 100.
bool Holds(const double (&size)[6], const FitRectangle& fit) {
    const double slackX = (fit.x1 - fit.x0) * kStoredSizeSlack;
    const double slackY = (fit.y1 - fit.y0) * kStoredSizeSlack;
    return size[0] <= fit.x0 + slackX && size[1] <= fit.y0 + slackY && size[3] >= fit.x1 - slackX &&
           size[4] >= fit.y1 - slackY;
}

// Both document kinds answer the same extents queries.
template <class Source>
FirstViewRange FirstViewOfSource(Source& source) {
    FirstViewRange view;
    FitRectangle& fit = view.fit;
    const int fitResult = source.GetDrawFit(fit.x0, fit.y0, fit.z0, fit.x1, fit.y1, fit.z1);
    view.fitValid = fitResult == 0 && std::isfinite(fit.x0) && std::isfinite(fit.y0) &&
                    std::isfinite(fit.x1) && std::isfinite(fit.y1) && fit.x0 <= fit.x1 && fit.y0 <= fit.y1;
    // An unusable fit goes back to FitRectangle's defaults, so that no half-filled or infinite
    // numbers reach the view range.
    if (!view.fitValid)
        fit = FitRectangle();
    else
        OpenUpDegenerateFit(fit);
    view.x0 = fit.x0;
    view.y0 = fit.y0;
    view.x1 = fit.x1;
    view.y1 = fit.y1;
    double size[6] = {};
    // The fit stays the view when the size query fails, when the stored size is no real rectangle,
    // or when the extents overrun it by more than the slack. Without a valid fit there is nothing
    // to compare, so Holds is not asked.
    if (source.GetDrawingSize(size[0], size[1], size[2], size[3], size[4], size[5]) != 0 ||
        !IsRealRectangle(size[0], size[1], size[3], size[4]) || (view.fitValid && !Holds(size, fit)))
        return view;
    if (view.fitValid) {
        // The union of both rectangles, since the slack lets the stored size end a little inside
        // the fit: edges of 99.5 and 100 give 100.
        view.x0 = std::fmin(size[0], fit.x0);
        view.y0 = std::fmin(size[1], fit.y0);
        view.x1 = std::fmax(size[3], fit.x1);
        view.y1 = std::fmax(size[4], fit.y1);
    } else {
        view.x0 = size[0];
        view.y0 = size[1];
        view.x1 = size[3];
        view.y1 = size[4];
    }
    return view;
}

} // namespace

FirstViewRange FirstViewOf(CKwDxf& drawing) {
    return FirstViewOfSource(drawing);
}

FirstViewRange FirstViewOf(CKwNC& program) {
    return FirstViewOfSource(program);
}

DrawingView::DrawingView()
    : buffers_(std::make_unique<kw::ValueBuffers>()), requests_(std::make_unique<DrawRequestQueue>()) {}

DrawingView::~DrawingView() {
    OnDestroy();
}

bool DrawingView::OnCreate(long dc, const CustomData& custom) {
    // Lets go of a control from an earlier OnCreate, so that the view holds one at most.
    OnDestroy();
    void* object = nullptr;
    if (kw::Failed(kw::CoCreateInstance(kw::CLSID_Draw, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IDraw,
                                        &object)) ||
        !object)
        return false;
    control_ = static_cast<kw::IDraw*>(object);
    dc_ = dc;
    // control_ is the mark of a live view that the other methods test, so a control that could not
    // be created must not stay in it.
    if (control_->Create(dc) != kw::S_OK) {
        control_->Release();
        control_ = nullptr;
        return false;
    }
    void* picture = nullptr;
    if (control_->QueryInterface(kw::IID_IDrawPicture, &picture) == kw::S_OK && picture)
        picture_ = static_cast<kw::IDrawPicture*>(picture);
    control_->SetViewPort(2);
    control_->SetViewRange(-kInitialRange, -kInitialRange, kInitialRange, kInitialRange);
    ApplyBackground(custom);
    return true;
}

void DrawingView::OnDestroy() {
    if (!control_)
        return;
    if (picture_)
        picture_->Release();
    picture_ = nullptr;
    keepPicture_ = pictureCurrent_ = false;
    control_->Destroy(dc_);
    control_->Release();
    control_ = nullptr;
    dc_ = 0;
    // With the applied size back at 0, the first pass on a new control finds a difference and
    // sizes it.
    appliedWidth_ = appliedHeight_ = 0;
}

// Only notes the size. DrawPass compares it with the applied one, so several size changes between
// two passes cost one resize.
void DrawingView::OnSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
}

void DrawingView::ApplyBackground(const CustomData& custom) {
    if (!control_)
        return;
    pictureCurrent_ = false;
    control_->SetBackgroundTop(static_cast<std::uint8_t>(RedOf(custom.topColor)),
                               static_cast<std::uint8_t>(GreenOf(custom.topColor)),
                               static_cast<std::uint8_t>(BlueOf(custom.topColor)));
    control_->SetBackgroundBottom(static_cast<std::uint8_t>(RedOf(custom.bottomColor)),
                                  static_cast<std::uint8_t>(GreenOf(custom.bottomColor)),
                                  static_cast<std::uint8_t>(BlueOf(custom.bottomColor)));
}

void DrawingView::SetDocument(CQuadrelDoc* document) {
    // The pointer is kept without ownership, so the document must outlive its use here. The
    // picture and the pick index describe the previous document and are given up with it.
    document_ = document;
    pictureCurrent_ = false;
    InvalidatePickIndex();
}

void DrawingView::SetRubberBand(bool shown, double x0, double y0, double x1, double y1) {
    rubberBand_ = shown;
    rubberBandPoints_[0] = x0;
    rubberBandPoints_[1] = y0;
    rubberBandPoints_[2] = x1;
    rubberBandPoints_[3] = y1;
}

// Needs a control; the callers test for it. The size counts as applied even when the control
// refuses it, so DrawPass does not repeat a failing call on every pass.
bool DrawingView::ApplySize() {
    const bool ok = control_->Size(dc_, clientWidth_, clientHeight_) == kw::S_OK;
    appliedWidth_ = clientWidth_;
    appliedHeight_ = clientHeight_;
    return ok;
}

void DrawingView::FitView() {
    // Once fitted_ is set, further calls do nothing. An empty document returns before it is set,
    // so a later call can still fit the first entities.
    if (!control_ || !document_ || fitted_)
        return;
    const DocumentKind kind = document_->Kind();
    if ((kind != kDocumentDxf && kind != kDocumentNc) || document_->EntityCount() < 1)
        return;
    FitTo(kind == kDocumentDxf ? FirstViewOf(document_->Drawing()) : FirstViewOf(document_->Program()));
}

void DrawingView::FitTo(const FirstViewRange& first) {
    if (!control_)
        return;
    fitted_ = true;
    // fit_ keeps the extents alone, while the range set below may be widened to the stored drawing
    // size; ApplyFitRange returns to the extents.
    fit_ = first.fit;
    fitValid_ = first.fitValid;
    control_->SetViewRange(first.x0, first.y0, first.x1, first.y1);
    ApplySize();
}

void DrawingView::ApplyFitRange() {
    if (!control_ || !document_)
        return;
    control_->SetViewRange(fit_.x0, fit_.y0, fit_.x1, fit_.y1);
    ApplySize();
}

// Tries a region, a scroll and a replay pass in turn and goes on to the full pass only when all
// three decline. Without a document it succeeds with nothing drawn.
bool DrawingView::DrawPass() {
    if (busy_ || !control_)
        return false;
    // A call that arrives during a pass is turned away by this flag, so each return below has to
    // clear it, or no later pass would draw.
    busy_ = true;
    if (!document_) {
        busy_ = false;
        return true;
    }
    bool ok = true;
    if (clientWidth_ != appliedWidth_ || clientHeight_ != appliedHeight_)
        ok = ApplySize();
    control_->SetNURBSParam(spline_.tolerance, spline_.lineLength, spline_.radius, spline_.showPolyline,
                            spline_.method);
    const FrameState state = CurrentFrameState();
    lastPassRegion_ = TryRegionPass(state, ok);
    lastPassScroll_ = !lastPassRegion_ && TryScrollPass(state, ok);
    lastPassReplay_ = !lastPassRegion_ && !lastPassScroll_ && TryReplayPass(state, ok);
    damage_.clear();
    damageUnbounded_ = false;
    if (lastPassRegion_ || lastPassScroll_ || lastPassReplay_) {
        panned_ = false;
        busy_ = false;
        return ok;
    }
    // The control call stands left of &&, so it is made even when the resize has failed; the other
    // way round, Begin would be skipped.
    ok = control_->Begin(dc_) == kw::S_OK && ok;
    control_->BackGround(0);
    control_->BeginEntities(axisIconShown_ ? 0 : 1);
    // A pan's whole pass is recorded, over more than the window, for the next pans to draw again.
    recordingPass_ = panned_ && keepPicture_ && document_->EntityCount() > 0 &&
                     document_->EntityCount() >= recordPansFrom_ && picture_->BeginRecording() == kw::S_OK;
    // Cleared only here, as recordingPass_ has just read it.
    panned_ = false;
    if (recordingPass_)
        WalkArea(recordArea_);
    if (document_->EntityCount() > 0)
        ok = DrawEntities() && ok;
    // recordingPass_ is tested first, so EndRecording runs only after a successful BeginRecording.
    // A recording of a failed pass is still ended but does not count as current.
    recordingCurrent_ = recordingPass_ && picture_->EndRecording() == kw::S_OK && ok;
    recordingPass_ = false;
    recordState_ = state;
    recordHovered_ = hovered_;
    // Drawn after the recording has ended, so that later pans do not draw an old rubber band
    // again.
    if (rubberBand_)
        control_->SelectRect(rubberBandPoints_[0], rubberBandPoints_[1], rubberBandPoints_[2],
                             rubberBandPoints_[3]);
    control_->EndEntities(0);
    ok = control_->End(dc_) == kw::S_OK && ok;
    pictureCurrent_ = keepPicture_ && ok;
    keptState_ = state;
    busy_ = false;
    return ok;
}

} // namespace quadrel
