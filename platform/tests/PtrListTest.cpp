/*
 * Exercises a list that owns heap records and hands out positions: walking both ways, removing,
 * releasing, inserting, searching, and keeping several large lists apart. MakeList builds the
 * small lists, and a Record may carry a pointer to a counter that its destructor raises, so a test
 * can see when the list frees an element. Values reads a list back as plain integers for
 * comparison.
 */
#include "kw/PtrList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Record {
    explicit Record(int v, int* destroyed = nullptr) : value(v), destroyedCount(destroyed) {}
    // The counter has to outlive the record, so tests that pass one declare it before the list.
    ~Record() {
        if (destroyedCount)
            ++*destroyedCount;
    }
    int value;
    int* destroyedCount;
};

kw::PtrList<Record> MakeList(std::initializer_list<int> values, int* destroyed = nullptr) {
    kw::PtrList<Record> list;
    for (int v : values)
        list.AddTail(std::make_unique<Record>(v, destroyed));
    return list;
}

TEST(PtrList, ForwardWalkVisitsEveryRecordThenPositionIsNull) {
    auto list = MakeList({1, 2, 3});
    std::vector<int> seen;
    // GetNext returns the record at pos and moves pos on, so the loop header needs no step; past
    // the last record pos turns null and ends the walk.
    for (auto pos = list.GetHeadPosition(); pos;)
        seen.push_back(list.GetNext(pos)->value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(PtrList, BackwardWalkVisitsEveryRecordInReverse) {
    auto list = MakeList({1, 2, 3});
    std::vector<int> seen;
    for (auto pos = list.GetTailPosition(); pos;)
        seen.push_back(list.GetPrev(pos)->value);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
}

TEST(PtrList, WalkingFromNullPositionThrowsInvalidArgument) {
    auto list = MakeList({});
    auto pos = list.GetHeadPosition();
    EXPECT_FALSE(pos);
    EXPECT_THROW(list.GetNext(pos), std::invalid_argument);
    EXPECT_THROW(list.RemoveAt(pos), std::invalid_argument);
}

TEST(PtrList, RemoveAtFreesOnlyThatRecordAndKeepsOtherPositionsValid) {
    int destroyed = 0;
    auto list = MakeList({1, 2, 3}, &destroyed);
    auto first = list.GetHeadPosition();
    // All three positions are taken before the removal, each copied from the one before and moved
    // on by one GetNext.
    auto second = first;
    list.GetNext(second);
    auto third = second;
    list.GetNext(third);
    list.RemoveAt(second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(first)->value, 1);
    EXPECT_EQ(list.GetAt(third)->value, 3);
    list.RemoveAll();
    // One record went with RemoveAt and the remaining two with RemoveAll, which makes 3.
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(PtrList, ReleaseHandsOwnershipToCaller) {
    int destroyed = 0;
    auto list = MakeList({7}, &destroyed);
    auto record = list.Release(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    // Still 0 because record holds the element here, although the list is already empty.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(record->value, 7);
}

TEST(PtrList, InsertAfterAndFind) {
    auto list = MakeList({1, 3});
    auto pos = list.GetHeadPosition();
    list.InsertAfter(pos, std::make_unique<Record>(2));
    std::vector<int> seen;
    for (auto& r : list)
        seen.push_back(r->value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    Record* tail = list.GetTail();
    EXPECT_TRUE(list.Find(tail));
    Record stranger(9);
    EXPECT_FALSE(list.Find(&stranger));
}

std::vector<int> Values(const kw::PtrList<Record>& list) {
    std::vector<int> values;
    for (const auto& record : list)
        values.push_back(record->value);
    return values;
}

TEST(PtrList, ListsSharingFreedNodesKeepTheirOwnRecords) {
    // Nodes a list frees are taken by the next list that grows: lists built side by side, thinned,
    // moved and reused each still hold exactly their own records, over many blocks of nodes.
    constexpr int kCount = 20000;
    kw::PtrList<Record> evens, descending;
    std::vector<int> expectedEvens, expectedDescending, expectedThird;
    for (int i = 0; i < kCount; ++i) {
        evens.AddTail(std::make_unique<Record>(i));
        descending.AddHead(std::make_unique<Record>(i));
    }
    for (auto position = evens.GetHeadPosition(); position;) {
        // GetNext moves position past the node before RemoveAt frees it; removing at position
        // itself would end the walk on a freed node.
        const auto at = position;
        if (evens.GetNext(position)->value % 2 != 0)
            evens.RemoveAt(at);
    }
    kw::PtrList<Record> moved(std::move(descending));
    kw::PtrList<Record> third;
    for (int i = 0; i < kCount; ++i) {
        third.AddTail(std::make_unique<Record>(-i));
        expectedThird.push_back(-i);
        if (i % 2 == 0)
            expectedEvens.push_back(i);
        // AddHead puts the newest record first, so the moved list reads 19999, 19998 and so on
        // down to 0.
        expectedDescending.push_back(kCount - 1 - i);
    }
    descending.AddTail(std::make_unique<Record>(42));
    EXPECT_EQ(Values(evens), expectedEvens);
    EXPECT_EQ(Values(moved), expectedDescending);
    EXPECT_EQ(Values(third), expectedThird);
    EXPECT_EQ(Values(descending), (std::vector<int>{42}));
}

} // namespace
