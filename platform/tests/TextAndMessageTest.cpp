/*
 * Checks that the text helpers stay within the capacity they are given and end what they write,
 * and that ShowMessage goes to whichever handler is installed. The buffers are filled with 'x'
 * beforehand, so a byte that was written by mistake shows up.
 */
#include "kw/MessageBox.h"
#include "kw/Text.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

TEST(CopyText, TruncatesToCapacityAndAlwaysTerminates) {
    struct Case {
        std::string text;
        std::size_t capacity;
        std::string expected;
    };
    const std::vector<Case> cases = {{"LAYER", 16, "LAYER"},
                                     {"LAYER", 4, "LAY"},
                                     {"LAYER", 1, ""},
                                     {"", 8, ""},
                                     {"ABCDEFG", 8, "ABCDEFG"}};
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        kw::CopyText(buffer, c.capacity, c.text);
        EXPECT_EQ(std::string(buffer), c.expected) << c.text << " into " << c.capacity;
        // The largest capacity is 16 and the buffer has 32 bytes, so this index stays inside it.
        EXPECT_EQ(buffer[c.capacity], 'x') << "wrote past the capacity";
    }
}

TEST(CopyText, ZeroCapacityWritesNothing) {
    char buffer[2] = {'x', 'x'};
    EXPECT_EQ(kw::CopyText(buffer, 0, "abc"), 0u);
    EXPECT_EQ(buffer[0], 'x');
}

TEST(FormatText, NeverWritesPastCapacity) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Capacity 5 leaves room for four digits and the terminator; the result counts the characters
    // kept, not the seven of the full number.
    EXPECT_EQ(kw::FormatText(buffer, 5, "%d", 1234567), 4u);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(buffer[5], 'x');
}

TEST(ShowMessage, GoesToInstalledHandlerAndDefaultIsRestorable) {
    std::vector<std::string> shown;
    auto previous = kw::SetMessageHandler([&](const std::string& text) { shown.push_back(text); });
    kw::ShowMessage("Too long head line");
    EXPECT_EQ(shown, std::vector<std::string>{"Too long head line"});
    // The handler refers to the local shown, so it must be replaced before shown goes.
    kw::SetMessageHandler(previous);
    kw::ShowMessage("to standard error");
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
