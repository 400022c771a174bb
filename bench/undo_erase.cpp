// Undo and redo of an erase in a large drawing (of every entity, and of every third): the step is
// recorded after ModifyDeleteSelected, then undone (each entity put back in its place) and redone.
//
// Usage: bench_undo_erase [--quick]   (--quick: the 20 000 entity drawing only)
#include "BenchReport.h"
#include "CamDrawing.h"
#include "KwDxf.h"
#include "quadrel/HistoryManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// RecordStep, Undo and Redo ask for a view; this one reports a position of zeros and ignores what
// it is told, so no drawing on screen enters the timings.
struct QuietView : quadrel::IHistoryView {
    bool GetViewPosition(double position[6]) override {
        for (int i = 0; i < 6; ++i)
            position[i] = 0;
        return true;
    }
    void SetViewPosition(const double*) override {}
    void SetBusy(bool) override {}
    void RequestRepaint() override {}
};

// Uses the steady clock, so a change of the system time during a run cannot distort a result.
double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// every: 1 erases the whole drawing, 3 every third entity.
bool Measure(std::size_t entities, unsigned int every) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-undo-erase-" + std::to_string(entities) + ".dxf");
    kwbench::WriteCamDrawing(file.string(), entities);
    CKwDxf drawing;
    if (drawing.Open(file.c_str()) != 0) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return false;
    }
    std::filesystem::remove(file);
    // The checks below compare with the number actually read, not with the number asked for.
    std::size_t count = drawing.EntityCount();
    QuietView view;
    quadrel::CHistoryManager history;
    // With every at 1 each id matches; with 3 the ids 0, 3, 6 and so on do. The returned count is
    // what redo must take away again.
    std::size_t selected = drawing.SelectEntitiesWhere([every](std::uint32_t id) { return id % every == 0; });
    auto start = std::chrono::steady_clock::now();
    // Has to run while the entities are still there. It is timed apart from the erase, and its
    // time is added to that of RecordStep, so "record" is the whole cost of keeping history.
    history.PrepareStep(drawing);
    double prepare = Seconds(start);
    start = std::chrono::steady_clock::now();
    drawing.ModifyDeleteSelected(true);
    double erase = Seconds(start);
    start = std::chrono::steady_clock::now();
    history.RecordStep(drawing, view);
    double record = prepare + Seconds(start);
    start = std::chrono::steady_clock::now();
    history.Undo(drawing, view);
    double undo = Seconds(start);
    // Taken between undo and redo, because redo changes the count again. Only the number of
    // entities is compared, not their places or values.
    bool whole = drawing.EntityCount() == count;
    start = std::chrono::steady_clock::now();
    history.Redo(drawing, view);
    double redo = Seconds(start);
    whole = whole && drawing.EntityCount() == count - selected;
    std::fprintf(stderr,
                 "%zu entities, %zu erased: erase %.3f s, record %.3f s, undo %.3f s, redo %.3f s%s\n", count,
                 selected, erase, record, undo, redo, whole ? "" : " (WRONG RESULT)");
    // 20000 entities give "20k_all" or "20k_third", which keeps the metric names of the runs
    // distinct.
    std::string size = std::to_string(entities / 1000) + "k" + (every == 1 ? "_all" : "_third");
    std::printf("undo_erase_erase_%s %.1f ms\n", size.c_str(), erase * 1000);
    std::printf("undo_erase_record_%s %.1f ms\n", size.c_str(), record * 1000);
    std::printf("undo_erase_undo_%s %.1f ms\n", size.c_str(), undo * 1000);
    std::printf("undo_erase_redo_%s %.1f ms\n", size.c_str(), redo * 1000);
    return whole;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    std::vector<std::size_t> sizes =
        quick ? std::vector<std::size_t>{20000} : std::vector<std::size_t>{20000, 100000};
    bool ok = true;
    // Measure stands before && ok, so one failed run does not keep the later ones from being
    // measured.
    for (std::size_t size : sizes)
        for (unsigned int every : {1u, 3u})
            ok = Measure(size, every) && ok;
    return ok ? 0 : 1;
}
