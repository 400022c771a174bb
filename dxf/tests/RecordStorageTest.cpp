// The record block: every slot reads back exactly the text it was given, whether the text is kept in
// the record or refers to one of the drawing-independent shared texts.
#include "KwDxf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kw::dxf;

namespace {

// Slots of the LINE template in order, texts chosen to mix shared texts with near misses.
TEST(RecordStorage, SharedAndKeptTextsReadBackExactly) {
    const std::vector<std::string> texts = {"CUT",   "     1", "0",   "Continuous ", "AcDbLine",
                                            "0.0",   "0.0",    "1.5", "0.00",        "",
                                            "10.0 ", "-0.0",   "0.0", "1.0",         "1.0"};
    TextStorage storage;
    GroupRecord record(kLine);
    ASSERT_EQ(record.Count(), static_cast<int>(texts.size()));
    std::vector<SlotText> slots;
    for (int slot = 0; slot < record.Count(); ++slot)
        slots.push_back({slot, texts[static_cast<std::size_t>(slot)]});
    record.Assign(storage, slots.data(), static_cast<int>(slots.size()));
    ASSERT_EQ(record.PresentCount(), record.Count());
    for (int slot = 0; slot < record.Count(); ++slot) {
        EXPECT_EQ(record.Value(slot), texts[static_cast<std::size_t>(slot)]) << slot;
        EXPECT_EQ(record.PresentSlot(slot), slot);
        EXPECT_EQ(record.PresentValue(slot), texts[static_cast<std::size_t>(slot)]) << slot;
    }
}

TEST(RecordStorage, ChangingSlotsKeepsTheOthersAndTheCopy) {
    TextStorage storage;
    GroupRecord record(kCommon);
    record.SetSlotTexts(storage, {{kCommonName, "LINE"}, {kCommonHandle, "1F"}, {kCommonLayer, "0"}});
    GroupRecord copy = record.Clone();
    record.SetSlotTexts(storage, {{kCommonLayer, "Cut"}, {kCommonColor, "     1"}, {kCommonName, "LINE2"}});
    EXPECT_EQ(record.Value(kCommonName), "LINE2");
    EXPECT_EQ(record.Value(kCommonHandle), "1F");
    EXPECT_EQ(record.Value(kCommonLayer), "Cut");
    EXPECT_EQ(record.Value(kCommonColor), "     1");
    EXPECT_EQ(record.PresentCount(), 4);
    EXPECT_EQ(copy.Value(kCommonName), "LINE");
    EXPECT_EQ(copy.Value(kCommonLayer), "0");
    EXPECT_FALSE(copy.IsPresent(kCommonColor));
    EXPECT_TRUE(copy.Value(kCommonColor).empty());
}

TEST(RecordStorage, LongTextsAreCutAtTheLongestValue) {
    TextStorage storage;
    GroupRecord record(kText);
    const std::string longText(300, 'x');
    record.SetSlotText(storage, 0, longText);
    EXPECT_EQ(record.Value(0), longText.substr(0, kMaxValueLength));
}

} // namespace
