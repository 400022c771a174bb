/*
 * Reads a document on a worker thread while the owner follows the progress and may cancel. What
 * both sides use sits in Shared, owned jointly, so the worker can safely outlast the owner.
 * Notices arrive on the worker thread; after the ended notice the owner calls Finish to collect
 * the document.
 */
#include "quadrel/DocumentOpening.h"

#include "quadrel/QuadrelDoc.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace quadrel {

namespace {
constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;
} // namespace

struct CDocumentOpening::Shared {
    std::shared_ptr<CQuadrelDoc> document;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    // The last figure progressed was called for (worker thread only).
    std::uint64_t shownFigure = ~std::uint64_t{0};
    // Held while a notice is given, so that the owner, once gone, gets none.
    std::mutex notifying;
    bool ownerGone = false;
    Notify progressed;
    Notify ended;

    // The notice runs with the mutex held, and the destructor takes the same mutex, so a notice
    // must not destroy the opening itself.
    void Tell(const Notify& notice) {
        std::lock_guard<std::mutex> lock(notifying);
        if (!ownerGone)
            notice();
    }

    bool Report(std::uint64_t bytes, std::uint64_t size) {
        done = bytes;
        total = size;
        // A percentage when the size is known (512 of 2048 bytes is 25), otherwise whole
        // mebibytes. Notices go out only when the figure changes, not at every report.
        const std::uint64_t figure = size != 0 ? bytes * 100 / size : bytes / kMebibyte;
        if (figure != shownFigure) {
            shownFigure = figure;
            Tell(progressed);
        }
        return !cancelled;
    }
};

CDocumentOpening::CDocumentOpening(std::shared_ptr<CQuadrelDoc> document, Notify progressed, Notify ended)
    : shared_(std::make_shared<Shared>()) {
    shared_->document = std::move(document);
    shared_->progressed = std::move(progressed);
    shared_->ended = std::move(ended);
    worker_ = std::thread([shared = shared_] {
        shared->document->ReadFile(
            [&shared](std::uint64_t done, std::uint64_t total) { return shared->Report(done, total); });
        // Set before the notice, so an owner that reacts to it already finds the reading finished.
        shared->finished = true;
        shared->Tell(shared->ended);
    });
}

CDocumentOpening::~CDocumentOpening() {
    Cancel();
    {
        std::lock_guard<std::mutex> lock(shared_->notifying);
        shared_->ownerGone = true;
    }
    if (!worker_.joinable())
        return;
    // Once finished is set, the join is short. Otherwise the thread is let go and ends at its next
    // report, with Shared kept alive by its own pointer.
    if (shared_->finished)
        worker_.join();
    else
        worker_.detach();
}

void CDocumentOpening::Cancel() {
    shared_->cancelled = true;
}

bool CDocumentOpening::IsCancelled() const {
    return shared_->cancelled;
}

std::uint64_t CDocumentOpening::Done() const {
    return shared_->done;
}

std::uint64_t CDocumentOpening::Total() const {
    return shared_->total;
}

// Blocks until the reading ends, so EndOpen never runs beside ReadFile. Success moves the document
// out, after which Finish must not be called again.
std::shared_ptr<CQuadrelDoc> CDocumentOpening::Finish(std::string* message) {
    if (worker_.joinable())
        worker_.join();
    if (!shared_->document->EndOpen(message))
        return nullptr;
    return std::move(shared_->document);
}

} // namespace quadrel
