// The view window as a drawing surface: the Draw control creates, makes current and swaps its
// rendering context through the device-context handle of this surface.
#pragma once

#include "kw/DeviceContext.h"

#include <memory>
#include <vector>

class wxGLCanvas;
class wxGLContext;

namespace quadrel::ui {

class GLCanvasSurface : public kw::Surface {
public:
    explicit GLCanvasSurface(wxGLCanvas* canvas);
    ~GLCanvasSurface() override;

    kw::DeviceContext Handle() const { return handle_; }

    int ChoosePixelFormat(const kw::PixelFormatDescriptor& request) override;
    bool SetPixelFormat(int format) override;
    void* CreateContext() override;
    void DeleteContext(void* context) override;
    bool MakeCurrent(void* context) override;
    void ReleaseCurrent() override;
    bool SwapBuffers() override;
    // Through the window system's copy of a back-buffer rectangle, where it has one.
    bool CopyToFront(int x, int y, int width, int height) override;

private:
    // A window-system entry point as looked up, cast to its own type to be called.
    using EntryPoint = void (*)();

    wxGLCanvas* canvas_;
    kw::DeviceContext handle_;
    int format_ = 0;
    std::vector<std::unique_ptr<wxGLContext>> contexts_;
    // The window system's copy, once looked up (null when it has none).
    bool copyLookedUp_ = false;
    EntryPoint copySubBuffer_ = nullptr;
    // The window's size when the last frame was shown (-1 before any).
    int shownWidth_ = -1;
    int shownHeight_ = -1;
};

} // namespace quadrel::ui
