// An owning list of records with positions, the shape in which the drawing and its side lists keep
// their records. A Position is a list iterator with a null (end) state: walking from a null position
// throws std::invalid_argument, as callers test the position before every step.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <stdexcept>

namespace kw {

template <class T>
class PtrList {
    using Storage = std::list<std::unique_ptr<T>>;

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
