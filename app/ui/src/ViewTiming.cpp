// --report-timing: what a user of this view waits for, measured in the running editor on the real
// canvas (its context, swap and window system): a repaint, pans by a tenth of the window, a zoom
// step, a hover at five places, a click. Each figure is the interaction and the paint it asks for.
#include "QuadrelView.h"

#include "SideBarManager.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include <KwDraw.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace quadrel::ui {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct HoverPlace {
    const char* name;
    int x, y;
};

// Places to hover: the centre, the two places of a coarse grid where a pick hits most entities, the
// place with the fewest hits that still hits one, and one that hits none (or the next fewest).
std::vector<HoverPlace> HoverPlaces(DrawingView& drawing, int width, int height) {
    constexpr int kColumns = 16, kRows = 10, kPickBox = 5;
    struct Sample {
        std::size_t hits;
        int x, y;
    };
    std::vector<Sample> samples;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int x = (2 * column + 1) * width / (2 * kColumns);
            const int y = (2 * row + 1) * height / (2 * kRows);
            samples.push_back({drawing.PickEntities(x, y, kPickBox).size(), x, y});
        }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample& a, const Sample& b) { return a.hits > b.hits; });
    std::vector<HoverPlace> places{{"centre", width / 2, height / 2},
                                   {"densest", samples[0].x, samples[0].y},
                                   {"dense", samples[1].x, samples[1].y}};
    auto sparse = std::find_if(samples.rbegin(), samples.rend(), [](const Sample& s) { return s.hits > 0; });
    if (sparse == samples.rend())
        sparse = samples.rbegin();
    places.push_back({"sparse", sparse->x, sparse->y});
    const Sample& empty = sparse == samples.rbegin() ? samples[samples.size() - 2] : samples.back();
    places.push_back({"empty", empty.x, empty.y});
    return places;
}

} // namespace

double CQuadrelView::TimeWithPaint(const std::function<void()>& action) {
    repaintRequested_ = false;
    const Clock::time_point start = Clock::now();
    action();
    if (repaintRequested_) {
        repaintRequested_ = false;
        drawing_->DrawPass();
        SideBarManager().OnViewPainted(this);
    }
    return MillisecondsSince(start);
}

void CQuadrelView::ReportTimings() {
    const wxSize size = GetClientSize();
    const int x = size.x / 2, y = size.y / 2;
    kw::IDraw* control = drawing_->Control();
    const long dc = drawing_->DeviceContext();
    std::string report;
    auto add = [&report](const char* name, double milliseconds) {
        char text[96];
        std::snprintf(text, sizeof text, "%s%s %.1f ms", report.empty() ? "" : ", ", name, milliseconds);
        report += text;
    };

    add("repaint", TimeWithPaint([&] { RequestRepaint(); }));
    // The first pick builds the spatial index.
    interaction_->MouseMove(x, y, false);
    add("first hover", TimeWithPaint([&] { interaction_->MouseMove(x + 1, y, false); }));
    // A drag pans step by step: each step moves the kept picture and draws what comes into the window;
    // where the picture cannot be moved, the first step draws the whole window and records it for the
    // next ones.
    auto pan = [&] {
        control->SetZoomPan(dc, size.x / 10, 0);
        drawing_->ViewPanned();
        RequestPanRepaint();
    };
    add("first pan", TimeWithPaint(pan));
    add("pan", TimeWithPaint(pan));
    add("zoom", TimeWithPaint([&] { interaction_->Wheel(120); }));
    // Back at fit, with the fit's own paint (not timed): the hovers start from the picture it leaves.
    drawing_->ApplyFitRange();
    TimeWithPaint([&] { RequestRepaint(); });
    for (const HoverPlace& place : HoverPlaces(*drawing_, size.x, size.y)) {
        // The jump to the place may be too far for a hover pick; the step after it is one. The jump's
        // paint is not timed either.
        TimeWithPaint([&] { interaction_->MouseMove(place.x, place.y, false); });
        add((std::string("hover ") + place.name).c_str(),
            TimeWithPaint([&] { interaction_->MouseMove(place.x + 1, place.y, false); }));
    }
    add("click", TimeWithPaint([&] {
            interaction_->LeftDown(x, y);
            interaction_->LeftUp(x, y);
        }));
    interaction_->SelectAt(-1);
    std::fprintf(stderr, "quadrel: %d entities, view %dx%d: %s\n", document_ ? document_->EntityCount() : 0,
                 size.x, size.y, report.c_str());
}

} // namespace quadrel::ui
