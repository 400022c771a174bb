// The record block: every slot reads back exactly the text it was given, whether the text is kept in
// the record or refers to one of the drawing-independent shared texts.
#include "KwDxf.h"
#include "Records.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace kw::dxf;

namespace {

// Assigns texts to record eight slots at a time (slots 0 to 7), checking each group with check
// while it is the record's content.
template <class Check>
void AssignInGroups(TextStorage& storage, GroupRecord& record, const std::vector<std::string>& texts,
                    Check check) {
    for (std::size_t first = 0; first < texts.size(); first += 8) {
        std::vector<SlotText> slots;
        for (std::size_t i = first; i < std::min(texts.size(), first + 8); ++i)
            slots.push_back({static_cast<int>(i - first), texts[i]});
        record.Assign(storage, slots.data(), static_cast<int>(slots.size()));
        check(slots);
    }
}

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
                                            "-0.00000000",
                                            "12.5",
                                            "-0.25",
                                            "1024",
                                            "-0",
                                            "65535",
                                            "65536",
                                            "-65536.5",
                                            "007",
                                            "1.",
                                            ".5",
                                            "0.00",
                                            "999999999",
                                            "1234567890",
                                            "-9.99999999",
                                            "0.000000000000001",
                                            "10",
                                            "-1.5e3",
                                            "1,5"};
    TextStorage storage;
    GroupRecord record(kLine);
    AssignInGroups(storage, record, texts, [&](const std::vector<SlotText>& slots) {
        std::vector<std::string_view> views;
        for (const SlotText& slot : slots)
            views.push_back(record.Value(slot.slot));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string text(slots[i].text);
            const int slot = slots[i].slot;
            EXPECT_EQ(views[i], text);
            EXPECT_EQ(record.PresentValue(static_cast<int>(i)), text);
            const double expected = TextToReal(text);
            if (expected == expected)
                EXPECT_EQ(record.RealValue(slot), expected) << text;
            else
                EXPECT_NE(record.RealValue(slot), record.RealValue(slot)) << text;
        }
    });
    EXPECT_EQ(record.RealValue(20, -7.0), -7.0);
}

// Coordinates written in fixed notation (as most exporters write them) are kept as values; every
// such text, its near misses and the halfway cases of rounding must read back exactly.
TEST(RecordStorage, FixedNotationNumbersReadBackExactly) {
    std::uint64_t state = 1;
    auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::vector<std::string> texts = {
        "1234567.12", "1234567.13", "-1234567.38", "12345670.5", "-0.000000000", "0.000000001", "00.12345678",
        "1234567.120", "1234567.1e0", "-1234567.125", "1.23456789",
        // Halfway between two doubles, and the digits of 2^64 - 1.
        "9007199254740993.0", "9007199254740995.0", "18014398509481990.0", "9007199254740993.00",
        "1844674407370955.161", "9999999999999999.999",
        // Whole parts of one to nine digits, last decimals of one to
        // seven, and a stray character in each place they are read from.
        "7.123456789", "-12.3456789", "123.45678901", "1234.5678901234", "12345678.123", "123456789.12",
        "-1234567.1234567", "1.12345678", "1x3.45678901", "12345.678x1", "123.4567890+", "1234567 .12",
        "1.2345678.9", "0.123456789", "01.23456789", "-.123456789"};
    const int decimals[] = {0, 2, 6, 9, 13, 15, 17, 20, 27};
    for (int i = 0; i < 4000; ++i) {
        const double magnitude = static_cast<double>(next() % 100000) / 10.0;
        const double value = (static_cast<double>(next() >> 11) * 0x1.0p-53 - 0.5) * magnitude;
        for (int decimal : decimals) {
            char formatted[400];
            auto end = std::to_chars(formatted, formatted + sizeof formatted, value, std::chars_format::fixed,
                                     decimal)
                           .ptr;
            std::string text(formatted, end);
            texts.push_back(text);
            if (text.back() != '.')
                texts.push_back(text.substr(0, text.size() - 1) +
                                static_cast<char>('0' + (text.back() - '0' + 1) % 10));
        }
        // The shortest text that reads back as the value, as most exporters write coordinates.
        char shortest[64];
        texts.emplace_back(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
        // Halfway between two texts of two decimals: rounds to the even one.
        texts.push_back(std::to_string(static_cast<long long>(next() % 100000000)) + ".125");
    }
    TextStorage storage;
    GroupRecord record(kLine);
    AssignInGroups(storage, record, texts, [&](const std::vector<SlotText>& slots) {
        for (const SlotText& slot : slots) {
            const std::string text(slot.text.substr(0, kMaxValueLength));
            ASSERT_EQ(record.Value(slot.slot), text);
            ASSERT_EQ(record.RealValue(slot.slot), TextToReal(text)) << text;
            // The C library's reading, an implementation apart from the one TextToReal uses.
            ASSERT_EQ(record.RealValue(slot.slot), std::strtod(text.c_str(), nullptr)) << text;
        }
    });
}

// Every number text of every corpus drawing, as a slot, reads back as its text and as the number the
// C library reads from it.
TEST(RecordStorage, EveryNumberOfTheCorpusReadsBackAsTheCLibraryReadsIt) {
    std::set<std::string> numbers;
    for (const auto& path : kwtest::CorpusDrawings()) {
        std::ifstream file(path, std::ios::binary);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Decimal texts only: the C library also reads hexadecimal numbers, "inf" and "nan".
            if (line.empty() || line.size() > kMaxValueLength ||
                line.find_first_not_of(" +-.0123456789eE") != std::string::npos ||
                line.find_first_of("0123456789") == std::string::npos)
                continue;
            numbers.insert(line);
        }
    }
    if (numbers.empty())
        GTEST_SKIP() << "no corpus";
    const std::vector<std::string> texts(numbers.begin(), numbers.end());
    TextStorage storage;
    GroupRecord record(kLine);
    AssignInGroups(storage, record, texts, [&](const std::vector<SlotText>& slots) {
        for (const SlotText& slot : slots) {
            const std::string text(slot.text);
            ASSERT_EQ(record.Value(slot.slot), text);
            ASSERT_EQ(record.RealValue(slot.slot), std::strtod(text.c_str(), nullptr)) << text;
        }
    });
    EXPECT_GT(texts.size(), 10000u);
}

// Several slots read in one call give what each gives alone, in whatever order they are asked.
TEST(RecordStorage, SeveralNumbersReadInAnyOrder) {
    TextStorage storage;
    GroupRecord record(kLine);
    const std::vector<SlotText> slots = {
        {1, "1708.5808636977204"}, {2, "12.5"}, {4, "0.0"}, {5, "-3"}, {7, "1e-3"}, {9, "256"}};
    record.Assign(storage, slots.data(), static_cast<int>(slots.size()));
    const std::vector<std::vector<int>> orders = {{1, 2, 4, 5, 7, 9},
                                                  {9, 7, 5, 4, 2, 1},
                                                  {-1, 1, 3, 4, -1, 9},
                                                  {2, 2, 1, 1},
                                                  {0, 3, 6, 8},
                                                  {4, -1, 1},
                                                  {}};
    for (const std::vector<int>& order : orders) {
        std::vector<double> values(order.size(), -99.0);
        record.RealValues(order.data(), static_cast<int>(order.size()), values.data());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(values[i], order[i] < 0 ? -99.0 : record.RealValue(order[i], -99.0)) << i;
    }
}

TEST(RecordStorage, LongTextsAreCutAtTheLongestValue) {
    TextStorage storage;
    GroupRecord record(kText);
    const std::string longText(300, 'x');
    record.SetSlotText(storage, 0, longText);
    EXPECT_EQ(record.Value(0), longText.substr(0, kMaxValueLength));
}

} // namespace
