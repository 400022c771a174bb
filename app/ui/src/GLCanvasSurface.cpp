#include "GLCanvasSurface.h"

#include <GL/glx.h>
#include <algorithm>
#include <cstring>
#include <wx/glcanvas.h>

namespace quadrel::ui {

namespace {
// The canvas offers one format: double-buffered RGBA with a depth buffer, chosen when it was made.
constexpr int kCanvasFormat = 1;

// Set by the error handler that stands in while a copy to the front runs.
bool copyRefused = false;

// Whether a blank-separated extension list names this extension.
bool Lists(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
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

// The copy needs the canvas's own context current (the Draw control's frame makes it so).
bool GLCanvasSurface::CopyToFront(int x, int y, int width, int height) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = canvas_->GetXWindow();
    if (!display || drawable == 0 || glXGetCurrentDrawable() != drawable)
        return false;
    if (!copyLookedUp_) {
        copyLookedUp_ = true;
        int screen = 0;
        if (glXQueryContext(display, glXGetCurrentContext(), GLX_SCREEN, &screen) == Success &&
            Lists(glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer"))
            copySubBuffer_ = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    }
    if (!copySubBuffer_)
        return false;
    // A request the window system refuses (a rectangle outside the buffers it holds) would end the
    // program in the toolkit's error handler: errors are caught here while the window is measured
    // and copied, and the frame is then swapped.
    XSync(display, False);
    copyRefused = false;
    XErrorHandler toolkitHandler = XSetErrorHandler([](Display*, XErrorEvent*) {
        copyRefused = true;
        return 0;
    });
    Window root = 0;
    int left = 0, top = 0;
    unsigned int windowWidth = 0, windowHeight = 0, border = 0, depth = 0;
    const bool measured =
        XGetGeometry(display, drawable, &root, &left, &top, &windowWidth, &windowHeight, &border, &depth) &&
        !copyRefused;
    // The renderer sizes its buffers to the window at the first frame after a swap and not again until
    // the next swap: a window that changed size since the last frame shown gets its frame swapped, so
    // that the renderer measures it again, and is never sent a rectangle its buffers do not hold.
    const bool sameSize = measured && static_cast<int>(windowWidth) == shownWidth_ &&
                          static_cast<int>(windowHeight) == shownHeight_;
    shownWidth_ = measured ? static_cast<int>(windowWidth) : -1;
    shownHeight_ = measured ? static_cast<int>(windowHeight) : -1;
    const bool inside = x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= shownWidth_ &&
                        y + height <= shownHeight_;
    if (sameSize && inside) {
        using Copy = void (*)(Display*, GLXDrawable, int, int, int, int);
        reinterpret_cast<Copy>(copySubBuffer_)(display, drawable, x, y, width, height);
        XSync(display, False);
    }
    XSetErrorHandler(toolkitHandler);
    return sameSize && inside && !copyRefused;
}

} // namespace quadrel::ui
