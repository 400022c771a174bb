// The draw requests of an entity walk, recorded so that the walk can run on a thread of its own: the
// walk reads and decodes the document's entities while the thread that holds the Draw control issues
// what it has recorded so far, in the same order, so the picture is the one a direct walk draws.
// Chunks of requests travel between the two threads through a small bounded queue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quadrel {

struct DrawRequest {
    enum Kind : std::uint8_t { kStyle, kColour, kValues };
    Kind kind = kStyle;
    bool highlighted = false; // kStyle: the hovered entity's wider line and larger points
    std::int32_t selected = 0;
    unsigned type = 0, count = 0;
    std::uint32_t id = 0;
    unsigned long colour = 0; // kColour: packed red, green, blue
    // kValues: the type's arrays, each of stride values, from values[first] on.
    unsigned arrays = 0;
    std::size_t first = 0, stride = 0;
};

struct DrawRequestChunk {
    // A chunk is handed over when it holds at most this many requests or values, so that it is still
    // in cache when it is drawn.
    static constexpr std::size_t kRequests = 1024;
    static constexpr std::size_t kValues = 16384;

    std::vector<DrawRequest> requests;
    std::vector<double> values;

    bool Full(std::size_t mostRequests) const {
        return requests.size() >= mostRequests || values.size() >= kValues;
    }
    void Clear() {
        requests.clear();
        values.clear();
    }
};

// Hands chunks from one walking thread to one drawing thread, with a fixed number of chunks in all: a
// walk that gets ahead waits for the drawing thread to give a chunk back.
class DrawRequestQueue {
public:
    explicit DrawRequestQueue(std::size_t chunks = 4);

    // Makes every chunk empty and free for a new walk; only while no walk runs.
    void Reset();

    // Walking side. TakeEmpty waits for a free chunk; null once the drawing side has abandoned the walk.
    DrawRequestChunk* TakeEmpty();
    void Hand(DrawRequestChunk* chunk);
    // No more chunks will come.
    void Finish();

    // Drawing side. TakeFilled waits for the next chunk in order; null when the walk has finished and
    // every chunk was taken.
    DrawRequestChunk* TakeFilled();
    void GiveBack(DrawRequestChunk* chunk);
    // The drawing side stops taking chunks: a walk still running is not kept waiting.
    void Abandon();

private:
    std::mutex mutex_;
    std::condition_variable emptyReady_, filledReady_;
    std::vector<std::unique_ptr<DrawRequestChunk>> storage_;
    std::vector<DrawRequestChunk*> empty_;
    std::deque<DrawRequestChunk*> filled_;
    bool finished_ = false, abandoned_ = false;
};

} // namespace quadrel
