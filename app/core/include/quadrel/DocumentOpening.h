// A document read on a thread of its own, so that the toolkit's thread stays free to paint, move the
// window and take input while a large file comes in. Until the reading ends the document is the
// worker's alone: nothing else may see it before Finish hands it back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace quadrel {

class CQuadrelDoc;

class CDocumentOpening {
public:
    // Called on the worker thread: it must only queue work for the owner's thread (the toolkit's
    // event queue) and touch nothing else.
    using Notify = std::function<void()>;

    // Starts reading document, whose BeginOpen succeeded. progressed is called when the shown
    // figure changes (the percentage of the file, or every MiB of a file of unknown size), ended once,
    // when the reading is over.
    CDocumentOpening(std::shared_ptr<CQuadrelDoc> document, Notify progressed, Notify ended);
    // Cancels the reading. A worker still waiting for the file (a pipe, a stalled network drive) is
    // left to end on its own: it calls neither notice after this.
    ~CDocumentOpening();
    CDocumentOpening(const CDocumentOpening&) = delete;
    CDocumentOpening& operator=(const CDocumentOpening&) = delete;

    // The reading stops at its next block; the document then does not open.
    void Cancel();
    bool IsCancelled() const;
    // Bytes read so far and the file's size (0 when it has none, as a pipe).
    std::uint64_t Done() const;
    std::uint64_t Total() const;
    // After ended, on the owner's thread: waits for the worker, ends the opening (logs, message) and
    // hands back the document, or null when it did not open.
    std::shared_ptr<CQuadrelDoc> Finish(std::string* message);

private:
    // What the worker shares with its owner; it lives as long as either of them.
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace quadrel
