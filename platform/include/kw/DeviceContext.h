// Device contexts and rendering contexts. A device context handle names a registered surface: something
// that can take a pixel format, create and delete GL contexts, make one current and swap its buffers.
// The offscreen surface (KwPlatformGL) and the editor's GL canvas are surfaces; the Draw control only
// ever sees the handle.
#pragma once

#include <cstdint>

namespace kw {

constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// The 40-byte pixel format descriptor, in its usual field order.
struct PixelFormatDescriptor {
    std::uint16_t nSize = sizeof(PixelFormatDescriptor);
    std::uint16_t nVersion = 1;
    std::uint32_t dwFlags = 0;
    std::uint8_t iPixelType = PFD_TYPE_RGBA;
    std::uint8_t cColorBits = 0;
    std::uint8_t cRedBits = 0, cRedShift = 0, cGreenBits = 0, cGreenShift = 0, cBlueBits = 0, cBlueShift = 0;
    std::uint8_t cAlphaBits = 0, cAlphaShift = 0;
    std::uint8_t cAccumBits = 0, cAccumRedBits = 0, cAccumGreenBits = 0, cAccumBlueBits = 0,
                 cAccumAlphaBits = 0;
    std::uint8_t cDepthBits = 0;
    std::uint8_t cStencilBits = 0;
    std::uint8_t cAuxBuffers = 0;
    std::uint8_t iLayerType = PFD_MAIN_PLANE;
    std::uint8_t bReserved = 0;
    std::uint32_t dwLayerMask = 0, dwVisibleMask = 0, dwDamageMask = 0;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

class Surface {
public:
    virtual ~Surface() = default;
    // The index (from 1) of the offered format closest to the request, 0 when none fits.
    virtual int ChoosePixelFormat(const PixelFormatDescriptor& request) = 0;
    virtual bool SetPixelFormat(int format) = 0;
    // A native context, or null. Needs a pixel format.
    virtual void* CreateContext() = 0;
    virtual void DeleteContext(void* context) = 0;
    virtual bool MakeCurrent(void* context) = 0;
    virtual void ReleaseCurrent() = 0;
    virtual bool SwapBuffers() = 0;
    // Copies the rectangle of the back buffer from (x, y) (pixels from the bottom-left corner, width ×
    // height) into the window, leaving the back buffer as it was, so that the next frame can start from
    // what it holds. False, and nothing shown, when the surface cannot: a frame is then shown by
    // SwapBuffers, after which the back buffer holds nothing a frame can build on.
    virtual bool CopyToFront(int x, int y, int width, int height);
};

using DeviceContext = long;
using RenderingContext = std::uintptr_t; // 0 is no context

// The surface stays owned by the caller, who unregisters it before it goes away. Handles start at 1
// and are never reused within a process.
DeviceContext RegisterSurface(Surface* surface);
void UnregisterSurface(DeviceContext dc);
Surface* FindSurface(DeviceContext dc);

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request);
bool SetPixelFormat(DeviceContext dc, int format);
RenderingContext CreateContext(DeviceContext dc);
bool DeleteContext(RenderingContext context);
// MakeCurrent(0, 0) leaves no context current on this thread.
bool MakeCurrent(DeviceContext dc, RenderingContext context);
RenderingContext CurrentContext();
bool SwapBuffers(DeviceContext dc);
bool CopyToFront(DeviceContext dc, int x, int y, int width, int height);

} // namespace kw
