// The offscreen surface on OSMesa.
#include "kw/OffscreenSurface.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cstring>

namespace kw {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kOfferedFormat = 1;

// Through the renderer's own entry point, so that the flush reaches Mesa's offscreen context even when
// a window-system GL library is also loaded.
void FinishRendering() {
    using FinishFunction = void (*)();
    static const auto finish = reinterpret_cast<FinishFunction>(OSMesaGetProcAddress("glFinish"));
    if (finish)
        finish();
}

// Fills the bound context's colour buffer with a pattern, leaving its state as it was: what a swap that
// exchanges the buffers leaves of the frame is nothing a client may count on.
void ScrambleColourBuffer() {
    struct Calls {
        void (*pushAttrib)(GLbitfield);
        void (*popAttrib)();
        void (*disable)(GLenum);
        void (*colorMask)(GLboolean, GLboolean, GLboolean, GLboolean);
        void (*clearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
        void (*clear)(GLbitfield);
    };
    static const Calls calls{
        reinterpret_cast<void (*)(GLbitfield)>(OSMesaGetProcAddress("glPushAttrib")),
        reinterpret_cast<void (*)()>(OSMesaGetProcAddress("glPopAttrib")),
        reinterpret_cast<void (*)(GLenum)>(OSMesaGetProcAddress("glDisable")),
        reinterpret_cast<void (*)(GLboolean, GLboolean, GLboolean, GLboolean)>(
            OSMesaGetProcAddress("glColorMask")),
        reinterpret_cast<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>(OSMesaGetProcAddress("glClearColor")),
        reinterpret_cast<void (*)(GLbitfield)>(OSMesaGetProcAddress("glClear"))};
    if (!calls.pushAttrib || !calls.popAttrib || !calls.disable || !calls.colorMask || !calls.clearColor ||
        !calls.clear)
        return;
    calls.pushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    calls.disable(GL_SCISSOR_TEST);
    calls.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    calls.clearColor(0.35f, 0.7f, 0.2f, 1.0f);
    calls.clear(GL_COLOR_BUFFER_BIT);
    calls.popAttrib();
    FinishRendering();
}

} // namespace

OffscreenSurface::OffscreenSurface(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      back_(static_cast<std::size_t>(width_) * height_ * kBytesPerPixel, 0), front_(back_) {
    handle_ = RegisterSurface(this);
}

OffscreenSurface::~OffscreenSurface() {
    Unbind();
    UnregisterSurface(handle_);
}

void OffscreenSurface::Resize(int width, int height) {
    // Unbound first, so that the renderer's last flush lands in the buffer it was given.
    void* const bound = current_ && Bound(current_) ? current_ : nullptr;
    Unbind();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    back_.assign(static_cast<std::size_t>(width_) * height_ * kBytesPerPixel, 0);
    front_ = back_;
    if (bound)
        Bind(bound);
}

std::vector<std::uint8_t> OffscreenSurface::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 3);
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t* source =
            &front_[static_cast<std::size_t>(height_ - 1 - row) * width_ * kBytesPerPixel];
        std::uint8_t* target = &pixels[static_cast<std::size_t>(row) * width_ * 3];
        for (int x = 0; x < width_; ++x) {
            target[x * 3 + 0] = source[x * kBytesPerPixel + 0];
            target[x * 3 + 1] = source[x * kBytesPerPixel + 1];
            target[x * 3 + 2] = source[x * kBytesPerPixel + 2];
        }
    }
    return pixels;
}

std::array<std::uint8_t, 3> OffscreenSurface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0};
    const std::uint8_t* pixel =
        &front_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * kBytesPerPixel];
    return {pixel[0], pixel[1], pixel[2]};
}

int OffscreenSurface::ChoosePixelFormat(const PixelFormatDescriptor& request) {
    // One format is offered; it suits any RGBA request that wants OpenGL.
    if (request.iPixelType != PFD_TYPE_RGBA || (request.dwFlags & PFD_SUPPORT_OPENGL) == 0)
        return 0;
    return kOfferedFormat;
}

bool OffscreenSurface::SetPixelFormat(int format) {
    if (format != kOfferedFormat || (pixelFormat_ != 0 && pixelFormat_ != format))
        return false;
    pixelFormat_ = format;
    return true;
}

void* OffscreenSurface::CreateContext() {
    if (pixelFormat_ == 0)
        return nullptr;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 32, 0, 0, nullptr);
    if (context) {
        depthBits_ = 32;
    } else {
        context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        depthBits_ = 24;
    }
    return context;
}

void OffscreenSurface::DeleteContext(void* context) {
    if (!context)
        return;
    if (current_ == context)
        Unbind();
    OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}

bool OffscreenSurface::Bound(void* context) const {
    if (OSMesaGetCurrentContext() != static_cast<OSMesaContext>(context))
        return false;
    GLint width = 0, height = 0, format = 0;
    void* buffer = nullptr;
    return OSMesaGetColorBuffer(static_cast<OSMesaContext>(context), &width, &height, &format, &buffer) &&
           buffer == back_.data() && width == width_ && height == height_;
}

bool OffscreenSurface::Bind(void* context) {
    if (!OSMesaMakeCurrent(static_cast<OSMesaContext>(context), back_.data(), GL_UNSIGNED_BYTE, width_,
                           height_)) {
        current_ = nullptr;
        return false;
    }
    current_ = context;
    return true;
}

void OffscreenSurface::Unbind() {
    if (current_ && Bound(current_)) {
        FinishRendering();
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    }
    current_ = nullptr;
}

bool OffscreenSurface::MakeCurrent(void* context) {
    if (!context)
        return false;
    // Still bound to this buffer since a release: binding again would change nothing.
    if (context == current_ && Bound(context))
        return true;
    return Bind(context);
}

void OffscreenSurface::ReleaseCurrent() {
    // The context stays bound to this surface until another binding, its deletion or the surface's:
    // the renderer flushes on every release, and after a pick pass, which draws no pixel, that copies
    // the whole window out for nothing. Nothing is lost by holding it: a later binding of another
    // context flushes this one into this surface's buffer, and a swap finishes what it holds.
}

bool OffscreenSurface::SwapBuffers() {
    if (current_ && Bound(current_))
        FinishRendering();
    // The back buffer keeps its contents, as a window system's copy swap does, unless the surface acts
    // as one that exchanges the buffers.
    std::memcpy(front_.data(), back_.data(), back_.size());
    if (swapExchanges_ && current_ && Bound(current_))
        ScrambleColourBuffer();
    return true;
}

bool OffscreenSurface::CopyToFront(int x, int y, int width, int height) {
    if (swapExchanges_)
        return false;
    if (current_ && Bound(current_))
        FinishRendering();
    const auto within = [](long long value, int size) {
        return static_cast<int>(std::clamp(value, 0LL, 0LL + size));
    };
    const int x0 = within(x, width_), x1 = within(0LL + x + std::max(width, 0), width_);
    const int y0 = within(y, height_), y1 = within(0LL + y + std::max(height, 0), height_);
    for (int row = y0; row < y1; ++row) {
        const std::size_t first = (static_cast<std::size_t>(row) * width_ + x0) * kBytesPerPixel;
        std::memcpy(&front_[first], &back_[first], static_cast<std::size_t>(x1 - x0) * kBytesPerPixel);
    }
    return true;
}

} // namespace kw
