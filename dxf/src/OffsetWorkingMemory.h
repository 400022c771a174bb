// Working memory of the offset kept between offsets on one thread. An offset of many thousand
// segments fills vectors of several megabytes; given back to the system after every offset, they
// made the next offset fault in fresh pages for all of them (a fifth of its time at 10 000 vertices
// and more at 100 000). Kept memory is lent to one user at a time, let go when it grows past a bound
// (the one-off offset of a huge outline keeps nothing), and given back on request.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kw::offset {

// Kept storage larger than this after a use is given back at once (every vector of an offset of
// 100 000 segments is kept; the largest takes about 20 MB).
constexpr std::size_t kMostKeptBytes = std::size_t{24} << 20;
// The same for the cutter, which keeps its vectors through all its steps.
constexpr std::size_t kMostKeptCutterBytes = std::size_t{64} << 20;

// Calls release when the thread's working memory is given back (once per kind of storage).
void OnReleaseWorkingMemory(void (*release)());

// An offset of more segments than this keeps nothing: it is a one-off, and what its earlier steps
// kept would add to the most memory its later steps take.
constexpr std::size_t kMostSegmentsKept = 250000;

// While one with a true argument is alive, the thread's leases let their storage go instead of
// keeping it.
class NothingKept {
public:
    explicit NothingKept(bool nothing);
    ~NothingKept();
    NothingKept(const NothingKept&) = delete;
    NothingKept& operator=(const NothingKept&) = delete;
    // Whether storage given back now is kept.
    static bool Keeping();

private:
    bool before_;
};

// An object of type T kept for the thread, lent to the one lease alive at a time; a lease taken
// while another is out gets an object of its own. T tells its size by HeldBytes().
template <class T, std::size_t MostBytes = kMostKeptBytes, class Tag = T>
class KeptObject {
public:
    KeptObject() : object_(Slot() ? std::move(Slot()) : std::make_unique<T>()) {}
    ~KeptObject() {
        if (!Slot() && NothingKept::Keeping() && object_->HeldBytes() <= MostBytes)
            Slot() = std::move(object_);
    }
    KeptObject(const KeptObject&) = delete;
    KeptObject& operator=(const KeptObject&) = delete;
    T& operator*() { return *object_; }
    T* operator->() { return object_.get(); }

private:
    static std::unique_ptr<T>& Slot() {
        thread_local std::unique_ptr<T> slot;
        thread_local bool registered = false;
        if (!registered) {
            registered = true;
            OnReleaseWorkingMemory([] { Slot().reset(); });
        }
        return slot;
    }
    std::unique_ptr<T> object_;
};

// A vector kept for the thread the same way, lent out empty with the capacity it had.
template <class T, class Tag>
class KeptVector {
public:
    KeptVector() : vector_(std::move(Slot())) { vector_.clear(); }
    ~KeptVector() {
        if (Slot().capacity() < vector_.capacity() && NothingKept::Keeping() &&
            vector_.capacity() * sizeof(T) <= kMostKeptBytes)
            Slot().swap(vector_);
    }
    KeptVector(const KeptVector&) = delete;
    KeptVector& operator=(const KeptVector&) = delete;
    std::vector<T>& operator*() { return vector_; }
    std::vector<T>* operator->() { return &vector_; }

private:
    static std::vector<T>& Slot() {
        thread_local std::vector<T> slot;
        thread_local bool registered = false;
        if (!registered) {
            registered = true;
            OnReleaseWorkingMemory([] { std::vector<T>().swap(Slot()); });
        }
        return slot;
    }
    std::vector<T> vector_;
};

} // namespace kw::offset
