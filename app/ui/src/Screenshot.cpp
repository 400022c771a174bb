#include "Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>
#include <set>
#include <wx/image.h>
#include <wx/window.h>

namespace quadrel::ui {

namespace {

constexpr int kColourCountBound = 4096;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// One colour channel of the visual: where its bits sit in a pixel value and their largest value,
// worked out once per picture.
struct ChannelMask {
    explicit ChannelMask(unsigned long mask) {
        if (mask == 0)
            return;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        maximum = mask >> shift;
        bits = mask;
    }
    // The channel of pixel scaled to 0..255.
    unsigned char Of(unsigned long pixel) const {
        return maximum == 0 ? 0 : static_cast<unsigned char>(((pixel & bits) >> shift) * 255 / maximum);
    }
    unsigned long bits = 0;
    int shift = 0;
    unsigned long maximum = 0;
};

} // namespace

// The toolkit's own screen context keeps answering its first picture under a virtual X server, so
// the screen is read from the X server on a connection of its own: what the root window shows is
// what a user sees, dialogs and GL views included.
bool CaptureWindowToPng(wxWindow* window, const std::string& path, int* colours) {
    wxRect rect = window->GetScreenRect();
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (rect.IsEmpty() || !display)
        return false;
    int screen = DefaultScreen(display.get());
    rect.Intersect(wxRect(0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen)));
    if (rect.IsEmpty())
        return false;
    std::unique_ptr<XImage, ImageDestroyer> shot(XGetImage(display.get(), RootWindow(display.get(), screen),
                                                           rect.GetX(), rect.GetY(), rect.GetWidth(),
                                                           rect.GetHeight(), AllPlanes, ZPixmap));
    if (!shot)
        return false;
    wxImage image(rect.GetWidth(), rect.GetHeight(), false);
    unsigned char* data = image.GetData();
    const ChannelMask red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
    std::set<unsigned int> seen;
    for (int y = 0; y < rect.GetHeight(); ++y)
        for (int x = 0; x < rect.GetWidth(); ++x) {
            unsigned long pixel = XGetPixel(shot.get(), x, y);
            unsigned char* out = data + 3 * (static_cast<std::size_t>(y) * rect.GetWidth() + x);
            out[0] = red.Of(pixel);
            out[1] = green.Of(pixel);
            out[2] = blue.Of(pixel);
            if (seen.size() < kColourCountBound)
                seen.insert(static_cast<unsigned int>(out[0]) << 16 | static_cast<unsigned int>(out[1]) << 8 |
                            out[2]);
        }
    if (colours)
        *colours = static_cast<int>(seen.size());
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

} // namespace quadrel::ui
