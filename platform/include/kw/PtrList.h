// An owning list of records with positions, the shape in which the drawing and its side lists keep
// their records. A Position is a list iterator with a null (end) state: walking from a null position
// throws std::invalid_argument, as callers test the position before every step.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

#include "kw/SpinLock.h"

#if defined(__SANITIZE_ADDRESS__)
#define KW_PTRLIST_SEPARATE_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_PTRLIST_SEPARATE_NODES 1
#endif
#endif

namespace kw {

namespace detail {

// The list nodes of every PtrList with nodes of one size and alignment. A drawing of a million
// entities would otherwise pay the allocator's bookkeeping for a million nodes on reading and again
// on closing: nodes are cut from large blocks instead, and a freed node is kept for the next list
// that needs one. Blocks are never returned, so a node freed by any list, in any library, is simply
// taken again; the memory of the most nodes ever held at once stays with the program.
template <std::size_t Size, std::size_t Alignment>
class NodePool {
public:
    static void* Allocate() {
        NodePool& pool = Instance();
        std::lock_guard<SpinLock> lock(pool.busy_);
        void* node;
        if (pool.free_ != nullptr) {
            node = pool.free_;
            pool.free_ = pool.free_->next;
        } else {
            if (pool.left_ < kNodeBytes) {
                pool.next_ =
                    static_cast<unsigned char*>(::operator new (kBlockBytes, std::align_val_t{kAlignment}));
                pool.left_ = kBlockBytes;
            }
            node = pool.next_;
            pool.next_ += kNodeBytes;
            pool.left_ -= kNodeBytes;
        }
        return node;
    }

    static void Free(void* node) {
        NodePool& pool = Instance();
        std::lock_guard<SpinLock> lock(pool.busy_);
        FreeNode* freed = ::new (node) FreeNode{pool.free_};
        pool.free_ = freed;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kAlignment = Alignment > alignof(FreeNode) ? Alignment : alignof(FreeNode);
    static constexpr std::size_t kNodeBytes =
        ((Size > sizeof(FreeNode) ? Size : sizeof(FreeNode)) + kAlignment - 1) / kAlignment * kAlignment;
    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
    static_assert(kBlockBytes % kAlignment == 0 && kBlockBytes >= kNodeBytes);

    static NodePool& Instance() {
        // Never destroyed: lists may outlive every other static object.
        static NodePool* pool = new NodePool;
        return *pool;
    }
    SpinLock busy_;
    FreeNode* free_ = nullptr;
    unsigned char* next_ = nullptr;
    std::size_t left_ = 0;
};

// The allocator of PtrList nodes: single nodes from the pool of their size, anything else (which a
// list never asks for) from the heap. Under the address sanitizer every node is an allocation of its
// own, so that its checks see each node's lifetime.
template <class T>
struct NodeAllocator {
    using value_type = T;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
#if !defined(KW_PTRLIST_SEPARATE_NODES)
        if (count == 1)
            return static_cast<T*>(NodePool<sizeof(T), alignof(T)>::Allocate());
#endif
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* node, std::size_t count) noexcept {
#if !defined(KW_PTRLIST_SEPARATE_NODES)
        if (count == 1) {
            NodePool<sizeof(T), alignof(T)>::Free(node);
            return;
        }
#endif
        std::allocator<T>().deallocate(node, count);
    }

    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace detail

template <class T>
class PtrList {
    using Storage = std::list<std::unique_ptr<T>, detail::NodeAllocator<std::unique_ptr<T>>>;

public:
    class Position {
    public:
        Position() = default;
        explicit operator bool() const { return valid_; }
        bool operator==(const Position& other) const {
            return valid_ == other.valid_ && (!valid_ || it_ == other.it_);
        }

    private:
        friend class PtrList;
        explicit Position(typename Storage::iterator it) : it_(it), valid_(true) {}
        typename Storage::iterator it_{};
        bool valid_ = false;
    };

    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    PtrList(PtrList&&) noexcept = default;
    PtrList& operator=(PtrList&&) noexcept = default;

    std::size_t GetCount() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }

    Position GetHeadPosition() { return items_.empty() ? Position() : Position(items_.begin()); }
    Position GetTailPosition() { return items_.empty() ? Position() : Position(std::prev(items_.end())); }

    // The record at pos; pos moves to the next record, or becomes null after the last.
    T* GetNext(Position& pos) {
        T* record = GetAt(pos);
        ++pos.it_;
        if (pos.it_ == items_.end())
            pos = Position();
        return record;
    }

    // The record at pos; pos moves to the previous record, or becomes null before the first.
    T* GetPrev(Position& pos) {
        T* record = GetAt(pos);
        if (pos.it_ == items_.begin())
            pos = Position();
        else
            --pos.it_;
        return record;
    }

    T* GetAt(Position pos) const {
        if (!pos)
            throw std::invalid_argument("PtrList: null position");
        return pos.it_->get();
    }

    T* GetHead() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* GetTail() const { return items_.empty() ? nullptr : items_.back().get(); }

    Position AddTail(std::unique_ptr<T> record) {
        items_.push_back(std::move(record));
        return Position(std::prev(items_.end()));
    }
    Position AddHead(std::unique_ptr<T> record) {
        items_.push_front(std::move(record));
        return Position(items_.begin());
    }
    Position InsertAfter(Position pos, std::unique_ptr<T> record) {
        if (!pos)
            throw std::invalid_argument("PtrList: null position");
        return Position(items_.insert(std::next(pos.it_), std::move(record)));
    }
    Position InsertBefore(Position pos, std::unique_ptr<T> record) {
        if (!pos)
            throw std::invalid_argument("PtrList: null position");
        return Position(items_.insert(pos.it_, std::move(record)));
    }

    // Takes the record at pos out of the list and hands it to the caller.
    std::unique_ptr<T> Release(Position pos) {
        if (!pos)
            throw std::invalid_argument("PtrList: null position");
        std::unique_ptr<T> record = std::move(*pos.it_);
        items_.erase(pos.it_);
        return record;
    }

    // Frees the record at pos and removes its position.
    void RemoveAt(Position pos) { Release(pos); }

    // Frees every record, last to first, and empties the list.
    void RemoveAll() {
        while (!items_.empty())
            items_.pop_back();
    }

    Position Find(const T* record) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->get() == record)
                return Position(it);
        return Position();
    }

    // Range access for code that walks without positions.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    Storage items_;
};

} // namespace kw
