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

private:
    wxGLCanvas* canvas_;
    kw::DeviceContext handle_;
    int format_ = 0;
    std::vector<std::unique_ptr<wxGLContext>> contexts_;
};

} // namespace quadrel::ui
