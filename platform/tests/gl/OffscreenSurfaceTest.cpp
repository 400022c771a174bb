// The offscreen surface through device-context handles: pixel format, contexts, double buffering.
#include "kw/OffscreenSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

kw::PixelFormatDescriptor WindowRequest() {
    kw::PixelFormatDescriptor request;
    request.dwFlags = kw::PFD_DRAW_TO_WINDOW | kw::PFD_SUPPORT_OPENGL | kw::PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    return request;
}

TEST(OffscreenSurface, HandleNamesTheSurfaceUntilItGoesAway) {
    kw::DeviceContext handle = 0;
    {
        kw::OffscreenSurface surface(8, 8);
        handle = surface.Handle();
        EXPECT_GT(handle, 0);
        EXPECT_EQ(kw::FindSurface(handle), &surface);
    }
    EXPECT_EQ(kw::FindSurface(handle), nullptr);
    EXPECT_EQ(kw::CreateContext(handle), 0u);
}

TEST(OffscreenSurface, ContextNeedsAPixelFormat) {
    kw::OffscreenSurface surface(8, 8);
    EXPECT_EQ(kw::CreateContext(surface.Handle()), 0u);
    const int format = kw::ChoosePixelFormat(surface.Handle(), WindowRequest());
    ASSERT_GT(format, 0);
    ASSERT_TRUE(kw::SetPixelFormat(surface.Handle(), format));
    const kw::RenderingContext context = kw::CreateContext(surface.Handle());
    ASSERT_NE(context, 0u);
    EXPECT_GE(surface.DepthBits(), 24);
    EXPECT_TRUE(kw::DeleteContext(context));
    EXPECT_FALSE(kw::DeleteContext(context));
}

TEST(OffscreenSurface, SwapMakesTheBackBufferReadable) {
    kw::OffscreenSurface surface(16, 8);
    ASSERT_TRUE(
        kw::SetPixelFormat(surface.Handle(), kw::ChoosePixelFormat(surface.Handle(), WindowRequest())));
    const kw::RenderingContext context = kw::CreateContext(surface.Handle());
    ASSERT_TRUE(kw::MakeCurrent(surface.Handle(), context));
    EXPECT_EQ(kw::CurrentContext(), context);

    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawn but not swapped: the front buffer is still empty.
    glFinish();
    EXPECT_EQ(surface.Pixel(3, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
    ASSERT_TRUE(kw::SwapBuffers(surface.Handle()));
    EXPECT_EQ(surface.Pixel(3, 3), (std::array<std::uint8_t, 3>{255, 0, 0}));

    // The top rows of the front buffer come first in the read-back.
    glViewport(0, 0, 16, 8);
    glScissor(0, 4, 16, 4);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(kw::SwapBuffers(surface.Handle()));
    EXPECT_EQ(surface.Pixel(0, 0), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(surface.Pixel(0, 7), (std::array<std::uint8_t, 3>{255, 0, 0}));
    const auto pixels = surface.ReadPixels();
    ASSERT_EQ(pixels.size(), 16u * 8u * 3u);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[(7 * 16) * 3], 255);

    ASSERT_TRUE(kw::MakeCurrent(0, 0));
    EXPECT_EQ(kw::CurrentContext(), 0u);
    EXPECT_TRUE(kw::DeleteContext(context));
}

} // namespace
