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

// The channel of a pixel value under one of the visual's colour masks, scaled to 0..255.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long value = (pixel & mask) >> shift;
    unsigned long maximum = mask >> shift;
    return static_cast<unsigned char>(value * 255 / maximum);
}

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
    std::set<unsigned int> seen;
    for (int y = 0; y < rect.GetHeight(); ++y)
        for (int x = 0; x < rect.GetWidth(); ++x) {
            unsigned long pixel = XGetPixel(shot.get(), x, y);
            unsigned char* out = data + 3 * (static_cast<std::size_t>(y) * rect.GetWidth() + x);
            out[0] = Channel(pixel, shot->red_mask);
            out[1] = Channel(pixel, shot->green_mask);
            out[2] = Channel(pixel, shot->blue_mask);
            if (seen.size() < kColourCountBound)
                seen.insert(static_cast<unsigned int>(out[0]) << 16 | static_cast<unsigned int>(out[1]) << 8 |
                            out[2]);
        }
    if (colours)
        *colours = static_cast<int>(seen.size());
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

} // namespace quadrel::ui
