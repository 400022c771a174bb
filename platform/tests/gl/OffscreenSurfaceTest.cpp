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

// CopyToFront shows the rectangle it is given (rows from the bottom, clipped to the surface) and keeps
// the back buffer; a surface acting as one whose swap exchanges the buffers offers no copy, and its back
// buffer holds nothing of the frame after a swap.
TEST(OffscreenSurface, CopyToFrontShowsItsRectangleAndKeepsTheBackBuffer) {
    kw::OffscreenSurface surface(16, 8);
    ASSERT_TRUE(
        kw::SetPixelFormat(surface.Handle(), kw::ChoosePixelFormat(surface.Handle(), WindowRequest())));
    const kw::RenderingContext context = kw::CreateContext(surface.Handle());
    ASSERT_TRUE(kw::MakeCurrent(surface.Handle(), context));
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    using Rgb = std::array<std::uint8_t, 3>;
    // The right half, from the bottom row up past the top.
    ASSERT_TRUE(kw::CopyToFront(surface.Handle(), 8, 0, 100, 100));
    EXPECT_EQ(surface.Pixel(7, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(surface.Pixel(8, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(surface.Pixel(15, 7), (Rgb{255, 0, 0}));
    // The bottom row only; the back buffer still holds the red clear.
    glScissor(0, 1, 16, 7);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(kw::CopyToFront(surface.Handle(), -4, -4, 100, 5));
    EXPECT_EQ(surface.Pixel(0, 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(surface.Pixel(0, 6), (Rgb{0, 0, 0}));
    EXPECT_EQ(surface.Pixel(8, 6), (Rgb{255, 0, 0}));
    ASSERT_TRUE(kw::CopyToFront(surface.Handle(), 0, 0, 16, 8));
    EXPECT_EQ(surface.Pixel(0, 6), (Rgb{0, 0, 255}));
    EXPECT_EQ(surface.Pixel(0, 7), (Rgb{255, 0, 0}));

    surface.SetSwapExchanges(true);
    EXPECT_FALSE(kw::CopyToFront(surface.Handle(), 0, 0, 16, 8));
    ASSERT_TRUE(kw::SwapBuffers(surface.Handle()));
    EXPECT_EQ(surface.Pixel(0, 7), (Rgb{255, 0, 0}));
    std::array<GLubyte, 4> back{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_NE((Rgb{back[0], back[1], back[2]}), (Rgb{255, 0, 0}));
    ASSERT_TRUE(kw::MakeCurrent(0, 0));
    EXPECT_TRUE(kw::DeleteContext(context));
}

// A released context stays bound to its surface until another binding; each surface must still get
// its own drawing, also after the other one was bound and after a resize.
TEST(OffscreenSurface, ContextsReleasedAndBoundAgainDrawIntoTheirOwnSurfaces) {
    kw::OffscreenSurface first(8, 8), second(8, 8);
    kw::RenderingContext contexts[2] = {};
    kw::OffscreenSurface* surfaces[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(kw::SetPixelFormat(surfaces[i]->Handle(),
                                       kw::ChoosePixelFormat(surfaces[i]->Handle(), WindowRequest())));
        contexts[i] = kw::CreateContext(surfaces[i]->Handle());
        ASSERT_NE(contexts[i], 0u);
    }
    auto paint = [&](int i, float red, float green) {
        ASSERT_TRUE(kw::MakeCurrent(surfaces[i]->Handle(), contexts[i]));
        glClearColor(red, green, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(kw::SwapBuffers(surfaces[i]->Handle()));
        ASSERT_TRUE(kw::MakeCurrent(0, 0));
    };
    paint(0, 1.0f, 0.0f);
    paint(1, 0.0f, 1.0f);
    paint(0, 1.0f, 1.0f);
    EXPECT_EQ(first.Pixel(1, 1), (std::array<std::uint8_t, 3>{255, 255, 0}));
    EXPECT_EQ(second.Pixel(1, 1), (std::array<std::uint8_t, 3>{0, 255, 0}));

    first.Resize(16, 4);
    paint(0, 0.0f, 0.0f);
    EXPECT_EQ(first.Pixel(15, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(second.Pixel(1, 1), (std::array<std::uint8_t, 3>{0, 255, 0}));
    // Drawn, released, swapped without a current context: the swap still shows the drawing.
    ASSERT_TRUE(kw::MakeCurrent(first.Handle(), contexts[0]));
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(kw::MakeCurrent(0, 0));
    ASSERT_TRUE(kw::SwapBuffers(first.Handle()));
    EXPECT_EQ(first.Pixel(2, 2), (std::array<std::uint8_t, 3>{0, 0, 255}));

    // One context on the other surface and back: bound again to each surface's own buffer.
    ASSERT_TRUE(kw::MakeCurrent(second.Handle(), contexts[0]));
    glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(kw::SwapBuffers(second.Handle()));
    ASSERT_TRUE(kw::MakeCurrent(0, 0));
    paint(0, 0.0f, 1.0f);
    EXPECT_EQ(second.Pixel(1, 1), (std::array<std::uint8_t, 3>{255, 0, 255}));
    EXPECT_EQ(first.Pixel(1, 1), (std::array<std::uint8_t, 3>{0, 255, 0}));
    EXPECT_TRUE(kw::DeleteContext(contexts[0]));
    EXPECT_TRUE(kw::DeleteContext(contexts[1]));
}

} // namespace
