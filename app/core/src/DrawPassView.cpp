// The Draw control's life in a drawing view, the paint pass and the first fit of the view.
#include "DrawPassBuffers.h"
#include "DrawPassIndex.h"
#include "DrawPassRequests.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"

#include <cmath>

namespace quadrel {

namespace {

constexpr double kInitialRange = 300.0;

// Many programs store $EXTMIN/$EXTMAX as 1e+20/-1e+20 or as one point; only a real rectangle is a
// size worth fitting.
bool IsRealRectangle(double x0, double y0, double x1, double y1) {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 < x1 &&
           y0 < y1;
}

// A fit of one point or one straight line would give a view of no size: such an axis is widened to
// the other one's extent, or to one unit either way when both are empty.
void OpenUpDegenerateFit(FitRectangle& fit) {
    const double width = fit.x1 - fit.x0, height = fit.y1 - fit.y0;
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

// Both document kinds answer the same extents queries.
template <class Source>
int QueryFit(Source& source, FitRectangle& fit) {
    return source.GetDrawFit(fit.x0, fit.y0, fit.z0, fit.x1, fit.y1, fit.z1);
}

template <class Source>
int QueryDrawingSize(Source& source, double (&size)[6]) {
    return source.GetDrawingSize(size[0], size[1], size[2], size[3], size[4], size[5]);
}

} // namespace

DrawingView::DrawingView()
    : buffers_(std::make_unique<ValueBuffers>()), requests_(std::make_unique<DrawRequestQueue>()) {}

DrawingView::~DrawingView() {
    OnDestroy();
}

bool DrawingView::OnCreate(long dc, const CustomData& custom) {
    OnDestroy();
    void* object = nullptr;
    if (kw::Failed(kw::CoCreateInstance(kw::CLSID_Draw, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IDraw,
                                        &object)) ||
        !object)
        return false;
    control_ = static_cast<kw::IDraw*>(object);
    dc_ = dc;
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
    appliedWidth_ = appliedHeight_ = 0;
}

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

bool DrawingView::ApplySize() {
    const bool ok = control_->Size(dc_, clientWidth_, clientHeight_) == kw::S_OK;
    appliedWidth_ = clientWidth_;
    appliedHeight_ = clientHeight_;
    return ok;
}

void DrawingView::FitView() {
    if (!control_ || !document_ || fitted_)
        return;
    const DocumentKind kind = document_->Kind();
    if ((kind != kDocumentDxf && kind != kDocumentNc) || document_->EntityCount() < 1)
        return;
    fitted_ = true;
    fit_ = FitRectangle();
    const int fitResult =
        kind == kDocumentDxf ? QueryFit(document_->Drawing(), fit_) : QueryFit(document_->Program(), fit_);
    fitValid_ = fitResult == 0 && std::isfinite(fit_.x0) && std::isfinite(fit_.y0) &&
                std::isfinite(fit_.x1) && std::isfinite(fit_.y1) && fit_.x0 <= fit_.x1 && fit_.y0 <= fit_.y1;
    if (!fitValid_)
        fit_ = FitRectangle();
    else
        OpenUpDegenerateFit(fit_);
    double size[6] = {};
    const int sizeResult = kind == kDocumentDxf ? QueryDrawingSize(document_->Drawing(), size)
                                                : QueryDrawingSize(document_->Program(), size);
    if (sizeResult != 0 || !IsRealRectangle(size[0], size[1], size[3], size[4])) {
        ApplyFitRange();
        return;
    }
    control_->SetViewRange(size[0], size[1], size[3], size[4]);
    ApplySize();
}

void DrawingView::ApplyFitRange() {
    if (!control_ || !document_)
        return;
    control_->SetViewRange(fit_.x0, fit_.y0, fit_.x1, fit_.y1);
    ApplySize();
}

bool DrawingView::DrawPass() {
    if (busy_ || !control_)
        return false;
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
    lastPassReplay_ = !lastPassRegion_ && TryReplayPass(state, ok);
    damage_[0] = damage_[1] = damage_[2] = damage_[3] = 0;
    damageUnbounded_ = false;
    if (lastPassRegion_ || lastPassReplay_) {
        busy_ = false;
        return ok;
    }
    ok = control_->Begin(dc_) == kw::S_OK && ok;
    control_->BackGround(0);
    control_->BeginEntities(axisIconShown_ ? 0 : 1);
    // With a kept picture the pass is recorded, over more than the window, for pans to draw again.
    recordingPass_ = keepPicture_ && document_->EntityCount() > 0 && picture_->BeginRecording() == kw::S_OK;
    if (recordingPass_)
        WalkArea(recordArea_);
    if (document_->EntityCount() > 0)
        ok = DrawEntities() && ok;
    recordingCurrent_ = recordingPass_ && picture_->EndRecording() == kw::S_OK && ok;
    recordingPass_ = false;
    recordState_ = state;
    recordHovered_ = hovered_;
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
