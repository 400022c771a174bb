// Choosing the interface language at start-up.
#pragma once

#include <string>

namespace quadrel {

inline constexpr long kLocaleKorean = 1042;

struct LanguageChoice {
    bool loadLibrary;
    long loggedIdentifier; // the identifier of the "Local ID = %ld" line
};

// setting 0 Auto follows the system locale, 1 Korean always loads the library, anything else none.
LanguageChoice ChooseLanguage(int setting, long systemLocale);

// The system's locale as a numeric locale identifier, from LC_ALL, LC_MESSAGES or LANG
// (ko_KR gives 1042, en_US 1033); an unknown language gives 1024, the user-default identifier.
long SystemLocaleIdentifier();
long LocaleIdentifierOf(const std::string& localeName);

} // namespace quadrel
