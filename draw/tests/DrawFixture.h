// Test helpers: a scratch registry with the built module registered, a control created through
// CoCreateInstance on an offscreen surface, and GL feedback to see the geometry a call produces.
#pragma once

#include "KwDraw.h"
#include "kw/OffscreenSurface.h"
#include "kwtest/ScratchDirectory.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace drawtest {

// A registry of the test process's own, removed when the process ends.
inline std::filesystem::path ScratchRegistry() {
    return kwtest::ProcessScratch() / "registry.ini";
}

// Calls the module's registration entry point against the scratch registry.
inline kw::HRESULT CallModuleEntry(const char* entry) {
    ::setenv("QUADREL_REGISTRY", ScratchRegistry().c_str(), 1);
    void* module = ::dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return kw::CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<kw::DllRegisterServerFunction>(::dlsym(module, entry));
    return function ? function() : kw::CO_E_ERRORINDLL;
}

inline void EnsureRegistered() {
    static const kw::HRESULT result = CallModuleEntry("DllRegisterServer");
    ASSERT_EQ(result, kw::S_OK);
    ::setenv("QUADREL_REGISTRY", ScratchRegistry().c_str(), 1);
}

inline kw::IDraw* NewControl() {
    EnsureRegistered();
    void* object = nullptr;
    const kw::HRESULT result =
        kw::CoCreateInstance(kw::CLSID_Draw, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IDraw, &object);
    EXPECT_EQ(result, kw::S_OK);
    return static_cast<kw::IDraw*>(object);
}

struct WindowVertex {
    float x, y;
};

// The line segments and points one set of calls produces, in window coordinates (origin bottom left).
struct Feedback {
    std::vector<std::array<WindowVertex, 2>> segments;
    std::vector<WindowVertex> points;
};

// Runs draw calls in feedback mode; the control's context must be current (inside a frame).
template <typename Calls>
Feedback Capture(Calls calls) {
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    calls();
    const GLint used = glRenderMode(GL_RENDER);
    Feedback feedback;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            feedback.segments.push_back(
                {WindowVertex{buffer[i], buffer[i + 1]}, WindowVertex{buffer[i + 3], buffer[i + 4]}});
            i += 6;
        } else if (token == GL_POINT_TOKEN) {
            feedback.points.push_back({buffer[i], buffer[i + 1]});
            i += 3;
        } else if (token == GL_POLYGON_TOKEN) {
            i += 1 + static_cast<GLint>(buffer[i]) * 3;
        } else {
            i += 1; // pass-through and bitmap tokens carry one value here
        }
    }
    return feedback;
}

using Rgb = std::array<std::uint8_t, 3>;

// A control created on a surface of the given size, with a view range already applied.
class DrawTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        surface = std::make_unique<kw::OffscreenSurface>(width, height);
        draw = NewControl();
        ASSERT_NE(draw, nullptr);
        dc = surface->Handle();
        ASSERT_EQ(draw->Create(dc), kw::S_OK);
        draw->SetViewPort(2);
    }
    void TearDown() override {
        if (draw) {
            draw->Destroy(dc);
            draw->Release();
        }
    }
    void BeginFrame(std::int32_t withoutAxisIcon = 1) {
        ASSERT_EQ(draw->Begin(dc), kw::S_OK);
        draw->BackGround(0);
        draw->BeginEntities(withoutAxisIcon);
    }
    void EndFrame() {
        draw->EndEntities(0);
        ASSERT_EQ(draw->End(dc), kw::S_OK);
    }
    Rgb PixelAt(int x, int y) const { return surface->Pixel(x, y); }
    // The geometry of a few calls inside a frame. The control may hold lines back until the entity
    // block ends, so the block is closed and reopened while the feedback is still being recorded.
    template <typename Calls>
    Feedback Capture(Calls calls) {
        return drawtest::Capture([&] {
            calls();
            draw->EndEntities(0);
            draw->BeginEntities(1);
        });
    }

    std::unique_ptr<kw::OffscreenSurface> surface;
    kw::IDraw* draw = nullptr;
    kw::DeviceContext dc = 0;
};

} // namespace drawtest
