/*
 * Sends a fixed set of chunks round between a walking and a drawing thread: TakeEmpty, Hand,
 * TakeFilled, GiveBack, and back to TakeEmpty. One mutex guards both lists and both flags;
 * storage_ keeps ownership while bare pointers travel. Finish ends the exchange from the walking
 * side, Abandon from the drawing side, and Reset has to run before the next walk.
 */
#include "DrawPassRequests.h"

namespace quadrel {

DrawRequestQueue::DrawRequestQueue(std::size_t chunks) {
    for (std::size_t i = 0; i < chunks; ++i) {
        storage_.push_back(std::make_unique<DrawRequestChunk>());
        storage_.back()->requests.reserve(DrawRequestChunk::kRequests);
        storage_.back()->values.reserve(DrawRequestChunk::kValues);
        empty_.push_back(storage_.back().get());
    }
}

void DrawRequestQueue::Reset() {
    std::lock_guard lock(mutex_);
    empty_.clear();
    for (const auto& chunk : storage_) {
        chunk->Clear();
        empty_.push_back(chunk.get());
    }
    filled_.clear();
    finished_ = false;
    abandoned_ = false;
}

DrawRequestChunk* DrawRequestQueue::TakeEmpty() {
    std::unique_lock lock(mutex_);
    emptyReady_.wait(lock, [&] { return !empty_.empty() || abandoned_; });
    if (abandoned_)
        return nullptr;
    DrawRequestChunk* chunk = empty_.back();
    empty_.pop_back();
    return chunk;
}

void DrawRequestQueue::Hand(DrawRequestChunk* chunk) {
    {
        std::lock_guard lock(mutex_);
        filled_.push_back(chunk);
    }
    filledReady_.notify_one();
}

void DrawRequestQueue::Finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    filledReady_.notify_one();
}

DrawRequestChunk* DrawRequestQueue::TakeFilled() {
    std::unique_lock lock(mutex_);
    filledReady_.wait(lock, [&] { return !filled_.empty() || finished_; });
    // finished_ alone does not end the drawing: chunks still queued are handed out first.
    if (filled_.empty())
        return nullptr;
    DrawRequestChunk* chunk = filled_.front();
    filled_.pop_front();
    return chunk;
}

void DrawRequestQueue::GiveBack(DrawRequestChunk* chunk) {
    // Cleared outside the lock, as the chunk is in neither list yet; the vectors keep their
    // capacity.
    chunk->Clear();
    {
        std::lock_guard lock(mutex_);
        empty_.push_back(chunk);
    }
    emptyReady_.notify_one();
}

void DrawRequestQueue::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    emptyReady_.notify_all();
}

} // namespace quadrel
