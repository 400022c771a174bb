/*
 * Fits a drawing or a program into an offscreen view and reads back the window the Draw control
 * settled on. Both overloads run the same template, since the two sources offer the calls it needs
 * under the same names.
 */
#include "FirstView.h"

#include "quadrel/DrawPass.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/OffscreenSurface.h"

namespace cli {

namespace {

template <class Source>
nlohmann::json WindowOf(Source& source) {
    if (source.GetDataCount() < 1)
        return nullptr;
    kw::OffscreenSurface surface(quadrel::kFirstViewWidth, quadrel::kFirstViewHeight);
    quadrel::DrawingView view;
    if (!view.OnCreate(surface.Handle()))
        return nullptr;
    view.OnSize(quadrel::kFirstViewWidth, quadrel::kFirstViewHeight);
    // The fit comes after OnSize, so the view has its size by then.
    view.FitTo(quadrel::FirstViewOf(source));
    double window[6] = {};
    view.Control()->GetDrawSize(&window[0], &window[1], &window[2], &window[3], &window[4], &window[5]);
    // Indices 2 and 5 are left out: the six values come as x, y, z of one corner, then of the
    // other.
    return {window[0], window[1], window[3], window[4]};
}

} // namespace

nlohmann::json FirstViewWindow(CKwDxf& drawing) {
    return WindowOf(drawing);
}

nlohmann::json FirstViewWindow(CKwNC& program) {
    return WindowOf(program);
}

} // namespace cli
