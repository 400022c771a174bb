// quadrel-cli render: the drawing as a view shows it after opening, drawn offscreen and saved as PNG.
#include "CliCommand.h"
#include "Progress.h"

#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDxf.h"
#include "KwNC.h"
#include "kw/OffscreenSurface.h"
#include "kw/RendererLeaks.h"

#include <png.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bounds each side, and with it the picture: at most 16384 x 16384 pixels of three bytes, 768 MiB.
constexpr int kLargestSide = 16384;

// Splits at the first 'x': "1600x900" gives 1600 and 900, while "800x600x2" fails because "600x2"
// is not a number.
std::pair<int, int> ParseSize(const std::string& text) {
    const auto times = text.find('x');
    if (times == std::string::npos)
        throw cli::UsageError("--size needs WIDTHxHEIGHT, e.g. 1600x900");
    const double width = cli::ParseNumber(text.substr(0, times), "--size width");
    const double height = cli::ParseNumber(text.substr(times + 1), "--size height");
    // The range test is written as a negation so that NaN, which fails each comparison, is refused
    // too. It also stands before the casts, which are only defined for values that fit an int.
    // 800.5 passes the range but differs from its cast, 800, and is refused.
    if (!(width >= 1 && width <= kLargestSide && height >= 1 && height <= kLargestSide) ||
        width != static_cast<int>(width) || height != static_cast<int>(height))
        throw cli::UsageError("--size must be whole pixels from 1 to " + std::to_string(kLargestSide));
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Lets unique_ptr close the file on each way out of WritePng, including the return after a libpng
// error.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Rows from the top, three bytes per pixel.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // leads to the clean-up. The file and both libpng pointers are set before it and not changed
    // until the final destroy, so their values still hold after a jump. A missing info structure
    // ends the test before setjmp runs.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    // Eight bits per channel in RGB match the three bytes per pixel of the buffer; a change of
    // format here needs the row step below changed with it.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row starts width * 3 bytes after the one before, without padding: at width 800, row 2
    // starts at byte 4800.
    for (int row = 0; row < height; ++row)
        png_write_row(png, pixels.data() + static_cast<std::size_t>(row) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes may still wait in the stream's buffer, so a full disk can show only at this flush.
    return std::fflush(file.get()) == 0;
}

// The steady clock is not moved by changes of the system time, so a span cannot come out negative.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int RunRender(const cli::Arguments& arguments) {
    arguments.AllowOnly({"size", "ids", "timing"});
    const std::string input = arguments.Positional(0, "input drawing");
    const std::string output = arguments.Positional(1, "output PNG file");
    if (arguments.PositionalCount() > 2)
        throw cli::UsageError("render takes one input and one output");
    const auto [width, height] = arguments.Has("size")
                                     ? ParseSize(*arguments.Option("size"))
                                     : std::pair{quadrel::kFirstViewWidth, quadrel::kFirstViewHeight};
    // The list is parsed before the document is opened, so a mistyped identifier is reported
    // without waiting for a large file.
    const std::vector<unsigned long> ids =
        arguments.Has("ids") ? arguments.OptionIds("ids") : std::vector<unsigned long>{};

    const auto openStart = std::chrono::steady_clock::now();
    quadrel::CQuadrelDoc document;
    std::string message;
    // Opening has three steps in a fixed order; reading and EndOpen follow only when BeginOpen
    // succeeded, and either end can fill the message.
    bool opened = document.BeginOpen(input, &message);
    if (opened) {
        document.ReadFile(cli::ProgressReport("reading", "bytes"));
        opened = document.EndOpen(&message);
    }
    const double openMilliseconds = MillisecondsSince(openStart);
    // Only the first line of the message is kept; without a line break find returns npos and
    // substr keeps it all.
    if (!opened)
        throw cli::UnreadableInput(input, message.empty() ? "cannot be read"
                                                          : message.substr(0, message.find('\n')));
    // Selection has to wait until the document is open, and the kind decides which of its two
    // sources holds the entities.
    for (unsigned long id : ids) {
        if (document.Kind() == quadrel::kDocumentDxf)
            document.Drawing().SetDataSelected(id);
        else if (document.Kind() == quadrel::kDocumentNc)
            document.Program().SetDataSelected(id);
    }

    // Declared before the view, so the surface outlives the view that draws on it.
    kw::OffscreenSurface surface(width, height);
    quadrel::DrawingView view;
    if (!view.OnCreate(surface.Handle())) {
        std::fprintf(stderr,
                     "render: cannot create the Draw control; is libKwDraw.so registered (kw-regsvr)?\n");
        return cli::kExitLibraryFailure;
    }
    // Document and size must both be known before FitView computes the window, and the fit before
    // the first DrawPass.
    view.SetDocument(&document);
    view.OnSize(width, height);
    // The view is given the number of identifiers asked for, so a repeated one counts twice.
    view.SetSelectionCount(static_cast<int>(ids.size()));
    view.FitView();
    const auto frameStart = std::chrono::steady_clock::now();
    // Only the pass itself is timed; reading the pixels back and writing the PNG are outside the
    // measured span.
    const bool drawn = view.DrawPass();
    const double frameMilliseconds = MillisecondsSince(frameStart);
    // A second frame with the drawing's values already decoded: what a repaint of a view costs.
    double repaintMilliseconds = 0;
    if (drawn && arguments.Has("timing")) {
        const auto repaintStart = std::chrono::steady_clock::now();
        view.DrawPass();
        repaintMilliseconds = MillisecondsSince(repaintStart);
    }
    // Runs before the result is looked at, so the control is also released when drawing failed.
    view.OnDestroy();
    // Printed even after a failed pass; the repaint time is then 0.0, as no second frame was
    // drawn.
    if (arguments.Has("timing"))
        std::fprintf(stderr, "{\"open_ms\": %.1f, \"frame_ms\": %.1f, \"repaint_ms\": %.1f}\n",
                     openMilliseconds, frameMilliseconds, repaintMilliseconds);
    if (!drawn) {
        std::fprintf(stderr, "render: the Draw control reported a failure\n");
        return cli::kExitLibraryFailure;
    }
    if (!WritePng(output, width, height, surface.ReadPixels())) {
        std::fprintf(stderr, "render: cannot write %s\n", output.c_str());
        return cli::kExitLibraryFailure;
    }
    return cli::kExitSuccess;
}

} // namespace

KW_IGNORE_RENDERER_LEAKS()

KW_CLI_COMMAND("render", {"IN OUT.png [--size WxH] [--ids 1,2,...] [--timing]",
                          {"timing"},
                          RunRender,
                          "The drawing or program as a view shows it after opening, drawn offscreen into a "
                          "PNG picture.",
                          {{"--size WxH", "the picture's size in pixels (1600x900)"},
                           {"--ids 1,2,...", "entities drawn as selected"},
                           {"--timing", "the open and frame times as JSON on standard error"}},
                          "quadrel-cli render examples/gear.dxf gear.png --size 800x600"});
