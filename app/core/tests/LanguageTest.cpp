/*
 * Checks how the language setting and the system locale together decide whether a language library
 * is loaded and which identifier is logged, and how locale names map to those identifiers.
 */
#include "quadrel/Language.h"

#include <gtest/gtest.h>

namespace {

// Setting 0 follows the locale, so 1042 loads and 1033 does not; setting 1 loads whatever the
// locale. Settings 2 and 7 load nothing and log -1, even with locale 1042.
struct LanguageCase {
    int setting;
    long systemLocale;
    bool load;
    long logged;
};

class LanguageChoice : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, SettingAndLocaleDecide) {
    auto choice = quadrel::ChooseLanguage(GetParam().setting, GetParam().systemLocale);
    EXPECT_EQ(choice.loadLibrary, GetParam().load);
    EXPECT_EQ(choice.loggedIdentifier, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Settings, LanguageChoice,
                         testing::Values(LanguageCase{0, 1042, true, 1042},
                                         LanguageCase{0, 1033, false, 1033},
                                         LanguageCase{1, 1033, true, 1042}, LanguageCase{2, 1042, false, -1},
                                         LanguageCase{7, 1033, false, -1}));

// Plain C and empty names count as English, 1033; a name that matches no known language gives 1024
// instead.
TEST(LocaleIdentifier, FromLocaleNames) {
    EXPECT_EQ(quadrel::LocaleIdentifierOf("ko_KR.UTF-8"), 1042);
    EXPECT_EQ(quadrel::LocaleIdentifierOf("en_US.UTF-8"), 1033);
    EXPECT_EQ(quadrel::LocaleIdentifierOf("C.UTF-8"), 1033);
    EXPECT_EQ(quadrel::LocaleIdentifierOf(""), 1033);
    EXPECT_EQ(quadrel::LocaleIdentifierOf("xx_YY"), 1024);
}

} // namespace
