#include "GLCanvasSurface.h"

#include <algorithm>
#include <wx/glcanvas.h>

namespace quadrel::ui {

namespace {
// The canvas offers one format: double-buffered RGBA with a depth buffer, chosen when it was made.
constexpr int kCanvasFormat = 1;
} // namespace

GLCanvasSurface::GLCanvasSurface(wxGLCanvas* canvas) : canvas_(canvas), handle_(kw::RegisterSurface(this)) {}

GLCanvasSurface::~GLCanvasSurface() {
    kw::UnregisterSurface(handle_);
    contexts_.clear();
}

int GLCanvasSurface::ChoosePixelFormat(const kw::PixelFormatDescriptor&) {
    return kCanvasFormat;
}

bool GLCanvasSurface::SetPixelFormat(int format) {
    if (format != kCanvasFormat)
        return false;
    format_ = format;
    return true;
}

void* GLCanvasSurface::CreateContext() {
    if (format_ != kCanvasFormat)
        return nullptr;
    auto context = std::make_unique<wxGLContext>(canvas_);
    if (!context->IsOK())
        return nullptr;
    contexts_.push_back(std::move(context));
    return contexts_.back().get();
}

void GLCanvasSurface::DeleteContext(void* context) {
    contexts_.erase(std::remove_if(contexts_.begin(), contexts_.end(),
                                   [context](const auto& owned) { return owned.get() == context; }),
                    contexts_.end());
}

bool GLCanvasSurface::MakeCurrent(void* context) {
    auto found = std::find_if(contexts_.begin(), contexts_.end(),
                              [context](const auto& owned) { return owned.get() == context; });
    if (found == contexts_.end() || !canvas_->IsShownOnScreen())
        return false;
    return canvas_->SetCurrent(**found);
}

// The toolkit keeps a context current until another is made current; nothing else draws on this
// thread, so leaving it is harmless.
void GLCanvasSurface::ReleaseCurrent() {}

bool GLCanvasSurface::SwapBuffers() {
    return canvas_->SwapBuffers();
}

} // namespace quadrel::ui
