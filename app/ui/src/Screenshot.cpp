#include "Screenshot.h"

#include <set>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

namespace quadrel::ui {

namespace {
constexpr int kColourCountBound = 4096;
}

bool CaptureWindowToPng(wxWindow* window, const std::string& path, int* colours) {
    wxRect rect = window->GetScreenRect();
    if (rect.IsEmpty())
        return false;
    wxScreenDC screen;
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight(), 24);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    }
    wxImage image = bitmap.ConvertToImage();
    std::set<unsigned int> seen;
    const unsigned char* data = image.GetData();
    std::size_t pixels =
        static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    for (std::size_t i = 0; i < pixels && seen.size() < kColourCountBound; ++i)
        seen.insert(static_cast<unsigned int>(data[3 * i]) << 16 |
                    static_cast<unsigned int>(data[3 * i + 1]) << 8 | data[3 * i + 2]);
    if (colours)
        *colours = static_cast<int>(seen.size());
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

} // namespace quadrel::ui
