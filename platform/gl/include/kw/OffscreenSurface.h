// A surface in memory, rendered by Mesa's software renderer: for tests, `quadrel-cli render` and
// machines without a display. It offers one pixel format (24-bit colour, 32-bit depth when the renderer
// has it, else 24) with double-buffered semantics: drawing goes to the back buffer and SwapBuffers or
// CopyToFront makes it the readable front buffer.
//
// A program that uses it links KwPlatformGL so that Mesa's offscreen GL entry points come before any
// window-system GL library in the process, and a GL module loaded later draws into this surface.
#pragma once

#include "kw/DeviceContext.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kw {

class OffscreenSurface final : public Surface {
public:
    OffscreenSurface(int width, int height);
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    DeviceContext Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Depth bits of the contexts this surface creates (32, or 24 where the renderer lacks 32).
    int DepthBits() const { return depthBits_; }
    // New buffers of the given size (at least 1 × 1); a current context is bound to them at once.
    void Resize(int width, int height);
    // By default a swap copies the back buffer, which keeps what it holds, and CopyToFront is offered.
    // Asked to, the surface acts like a window system whose swap exchanges the buffers instead: it
    // offers no CopyToFront, and after a swap the back buffer holds none of the frame (it is cleared to
    // a pattern colour), for tests of what a client builds on between frames.
    void SetSwapExchanges(bool exchanges) { swapExchanges_ = exchanges; }

    // The front buffer, rows from the top, three bytes (red, green, blue) per pixel.
    std::vector<std::uint8_t> ReadPixels() const;
    // One pixel of the front buffer, (0, 0) at the top left; black outside the surface.
    std::array<std::uint8_t, 3> Pixel(int x, int y) const;

    int ChoosePixelFormat(const PixelFormatDescriptor& request) override;
    bool SetPixelFormat(int format) override;
    void* CreateContext() override;
    void DeleteContext(void* context) override;
    bool MakeCurrent(void* context) override;
    void ReleaseCurrent() override;
    bool SwapBuffers() override;
    bool CopyToFront(int x, int y, int width, int height) override;

private:
    // Whether the renderer has context bound to this surface's buffer on this thread.
    bool Bound(void* context) const;
    bool Bind(void* context);
    // Finishes and unbinds the context last bound here, if the renderer still has it bound.
    void Unbind();

    DeviceContext handle_ = 0;
    int width_;
    int height_;
    int pixelFormat_ = 0;
    int depthBits_ = 32;
    // The context last bound to this surface; a release leaves it bound (see ReleaseCurrent).
    void* current_ = nullptr;
    bool swapExchanges_ = false;
    std::vector<std::uint8_t> back_;  // RGBA, rows from the bottom as the renderer writes them
    std::vector<std::uint8_t> front_; // same layout, the last swapped frame
};

} // namespace kw
