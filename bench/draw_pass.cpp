// The view's drawing pass through the Draw control, offscreen at 1600 x 900, over CAM-mix drawings of
// 10 000, 100 000 and 1 000 000 entities:
//   draw_frame_<n>              one full frame (Begin .. End) of the drawing pass
//   draw_baseline_<n>           the same line strips (captured from that frame) issued with bare
//                               glBegin/glVertex/glEnd and nothing around them
//   draw_frame_vs_baseline_<n>  their ratio
//   draw_fps_<n>                frames per second of the drawing pass
//   draw_pick_<n>               one 20 x 20 pixel pick pass at the window centre through the spatial index
//   draw_select_all_<n>         the same pick replaying every entity in selection mode
//   draw_pick_vs_select_all_<n> their ratio
// and the same frame, baseline and pick figures in processor time of all threads (_processor_).
// The software renderer is held to two threads, the machine the frame-rate goal is stated for.
// Usage: bench_draw_pass [--quick]   (--quick: 10 000 and 100 000 entities only)
// The view draws with its default spline display, which overlays the spline-arc preview; with
// DRAW_PASS_NO_PREVIEW set in the environment the preview is off, to see what it costs.
#include "BenchReport.h"
#include "CamDrawing.h"

#include "KwDraw.h"
#include "kw/OffscreenSurface.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using bench::Figure;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kPickSize = 20;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Medians of the wall time and of the processor time of all the process's threads (the renderer's
// included); on a loaded machine the second says more about the work done than the first.
struct Timing {
    double wall = 0, processor = 0;
};

template <typename Work>
Timing Median(int runs, Work work) {
    std::vector<double> walls, processors;
    for (int i = 0; i < runs; ++i) {
        const double processorStart = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        walls.push_back(Seconds(std::chrono::steady_clock::now() - start));
        processors.push_back(ProcessSeconds() - processorStart);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(processors.begin(), processors.end());
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

// The line strips of one frame in window coordinates, as GL feedback reports them.
struct Strips {
    std::vector<GLfloat> vertices; // x, y, z
    std::vector<std::size_t> starts;
    std::vector<GLfloat> points; // x, y: grips and the spline preview's piece starts
};

Strips CaptureStrips(quadrel::DrawingView& view) {
    std::vector<GLfloat> feedback(1u << 22);
    kw::IDraw* draw = view.Control();
    Strips strips;
    for (int attempt = 0; attempt < 10; ++attempt) {
        draw->Begin(view.DeviceContext());
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        draw->BeginEntities(1);
        view.DrawEntities();
        draw->EndEntities(0);
        const GLint used = glRenderMode(GL_RENDER);
        draw->End(view.DeviceContext());
        if (used < 0) {
            feedback.resize(feedback.size() * 2);
            continue;
        }
        for (GLint i = 0; i < used;) {
            const auto token = static_cast<GLint>(feedback[i++]);
            if (token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) {
                // The software renderer's feedback marks no glBegin (it sends no reset tokens), so
                // strips are rebuilt from continuity: a segment that does not start where the last one
                // ended begins a new strip. The baseline issues the same segments; where the pass sent
                // touching pieces in separate calls, the baseline has fewer glBegin/glEnd pairs and
                // shared vertices, which can only make the ratio larger.
                const std::size_t size = strips.vertices.size();
                const bool continues = !strips.starts.empty() && size >= 3 &&
                                       strips.vertices[size - 3] == feedback[i] &&
                                       strips.vertices[size - 2] == feedback[i + 1];
                if (!continues) {
                    strips.starts.push_back(size / 3);
                    strips.vertices.insert(strips.vertices.end(), &feedback[i], &feedback[i] + 3);
                }
                strips.vertices.insert(strips.vertices.end(), &feedback[i] + 3, &feedback[i] + 6);
                i += 6;
            } else if (token == GL_POINT_TOKEN) {
                strips.points.push_back(feedback[i]);
                strips.points.push_back(feedback[i + 1]);
                i += 3;
            } else if (token == GL_POLYGON_TOKEN) {
                i += 1 + static_cast<GLint>(feedback[i]) * 3;
            } else {
                i += 1;
            }
        }
        break;
    }
    strips.starts.push_back(strips.vertices.size() / 3);
    return strips;
}

// Our own loop: the captured strips with nothing around them, in a window-coordinate projection, inside
// the same frame as the drawing pass (clear, background, axis icon, swap) and with the same GL state.
void DrawBaseline(quadrel::DrawingView& view, const Strips& strips) {
    kw::IDraw* draw = view.Control();
    draw->Begin(view.DeviceContext());
    draw->BackGround(0);
    draw->BeginEntities(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(255, 255, 255);
    for (std::size_t s = 0; s + 1 < strips.starts.size(); ++s) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t v = strips.starts[s]; v < strips.starts[s + 1]; ++v)
            glVertex2f(strips.vertices[v * 3], strips.vertices[v * 3 + 1]);
        glEnd();
    }
    // Points as the control draws them: one primitive each, four pixels (the preview's size).
    glPointSize(4.0f);
    for (std::size_t p = 0; p + 1 < strips.points.size(); p += 2) {
        glBegin(GL_POINTS);
        glVertex2f(strips.points[p], strips.points[p + 1]);
        glEnd();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    draw->EndEntities(0);
    draw->End(view.DeviceContext());
}

void Measure(std::size_t entities, const std::string& label) {
    const auto path = std::filesystem::current_path() / ("draw_pass_" + label + ".dxf");
    std::fprintf(stderr, "draw_pass: writing %zu entities\n", entities);
    kwbench::WriteCamDrawing(path.string(), entities);
    quadrel::CQuadrelDoc document;
    std::string message;
    if (!document.OnOpenDocument(path.string(), &message)) {
        std::fprintf(stderr, "draw_pass: cannot open %s: %s\n", path.c_str(), message.c_str());
        std::exit(1);
    }
    std::filesystem::remove(path);

    kw::OffscreenSurface surface(kWidth, kHeight);
    quadrel::DrawingView view;
    if (!view.OnCreate(surface.Handle())) {
        std::fprintf(stderr, "draw_pass: cannot create the Draw control (registry: bin/registry.ini)\n");
        std::exit(1);
    }
    view.SetDocument(&document);
    view.OnSize(kWidth, kHeight);
    view.FitView();
    if (std::getenv("DRAW_PASS_NO_PREVIEW"))
        view.Spline().showPolyline = 0;
    view.DrawPass(); // fills the drawing's value caches

    const int runs = entities <= 10000 ? 15 : entities <= 100000 ? 5 : 3;
    const Timing frame = Median(runs, [&] { view.DrawPass(); });
    // What a frame costs without entities: background, axis icon, clear and swap.
    const Timing empty = Median(runs, [&] {
        kw::IDraw* draw = view.Control();
        draw->Begin(view.DeviceContext());
        draw->BackGround(0);
        draw->BeginEntities(0);
        draw->EndEntities(0);
        draw->End(view.DeviceContext());
    });
    std::fprintf(stderr, "draw_pass: a frame without entities takes %.1f ms\n", empty.wall * 1000);
    const Strips strips = CaptureStrips(view);
    const Timing baseline = Median(runs, [&] { DrawBaseline(view, strips); });
    std::fprintf(stderr, "draw_pass: %zu strips, %zu vertices, %zu points\n", strips.starts.size() - 1,
                 strips.vertices.size() / 3, strips.points.size() / 2);
    Figure("draw_frame_" + label, frame.wall * 1000, "ms");
    Figure("draw_baseline_" + label, baseline.wall * 1000, "ms");
    Figure("draw_frame_vs_baseline_" + label, frame.wall / baseline.wall, "x");
    Figure("draw_fps_" + label, 1.0 / frame.wall, "fps");
    Figure("draw_frame_processor_" + label, frame.processor * 1000, "ms");
    Figure("draw_baseline_processor_" + label, baseline.processor * 1000, "ms");
    Figure("draw_frame_vs_baseline_processor_" + label, frame.processor / baseline.processor, "x");

    const int x = kWidth / 2, y = kHeight / 2;
    std::vector<unsigned long> indexed, all;
    view.PickEntities(x, y, kPickSize, true); // builds the spatial index
    const Timing pick = Median(runs * 2, [&] { indexed = view.PickEntities(x, y, kPickSize, true); });
    const Timing selectAll = Median(runs, [&] { all = view.PickEntities(x, y, kPickSize, false); });
    std::fprintf(stderr, "draw_pass: pick found %zu hits, full pass %zu; %s\n", indexed.size(), all.size(),
                 indexed == all ? "identical" : "DIFFERENT");
    Figure("draw_pick_" + label, pick.wall * 1000, "ms");
    Figure("draw_select_all_" + label, selectAll.wall * 1000, "ms");
    Figure("draw_pick_vs_select_all_" + label, pick.wall / selectAll.wall, "x");
    Figure("draw_pick_vs_select_all_processor_" + label, pick.processor / selectAll.processor, "x");
    view.OnDestroy();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    ::setenv("LP_NUM_THREADS", "2", 0);
    Measure(10000, "10k");
    Measure(100000, "100k");
    if (!quick)
        Measure(1000000, "1m");
    return 0;
}
