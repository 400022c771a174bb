// The record block: every slot reads back exactly the text it was given, whether the text is kept in
// the record or refers to one of the drawing-independent shared texts.
#include "KwDxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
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

// Numbers a record keeps as their value must still read back as the very text of the file, and as
// the number TextToReal gives; near misses of every formatter stay texts.
TEST(RecordStorage, NumbersReadBackAsTheirTextAndValue) {
    const std::vector<std::string> texts = {"1234.5678901234567",
                                            "-0.000012345678901234",
                                            "12345678.0",
                                            "123456789",
                                            "10.000000",
                                            "-2999.999999",
                                            "1.0000000000000002",
                                            "1e+300",
                                            "1234.56789012345670",
                                            "12345678.00",
                                            " 1234.567890123",
                                            "+1234.567890123",
                                            "0012345.678901",
                                            "1234.5678901234567 ",
                                            "12345678.",
                                            "1.5e10000000",
                                            "123456789012345678901234567890123",
                                            "-nan0000000",
                                            "9007199254740993",
                                            "-0.00000000"};
    TextStorage storage;
    GroupRecord record(kLine);
    for (std::size_t first = 0; first < texts.size(); first += 8) {
        std::vector<SlotText> slots;
        for (std::size_t i = first; i < std::min(texts.size(), first + 8); ++i)
            slots.push_back({static_cast<int>(i - first), texts[i]});
        record.Assign(storage, slots.data(), static_cast<int>(slots.size()));
        std::vector<std::string_view> views;
        for (const SlotText& slot : slots)
            views.push_back(record.Value(slot.slot));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string& text = texts[first + i];
            const int slot = slots[i].slot;
            EXPECT_EQ(views[i], text);
            EXPECT_EQ(record.PresentValue(static_cast<int>(i)), text);
            const double expected = TextToReal(text);
            if (expected == expected)
                EXPECT_EQ(record.RealValue(slot), expected) << text;
            else
                EXPECT_NE(record.RealValue(slot), record.RealValue(slot)) << text;
        }
    }
    EXPECT_EQ(record.RealValue(20, -7.0), -7.0);
}

TEST(RecordStorage, LongTextsAreCutAtTheLongestValue) {
    TextStorage storage;
    GroupRecord record(kText);
    const std::string longText(300, 'x');
    record.SetSlotText(storage, 0, longText);
    EXPECT_EQ(record.Value(0), longText.substr(0, kMaxValueLength));
}

} // namespace
