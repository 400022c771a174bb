/*
 * Chooses the program's language from a setting and the system's locale, which it reads from the
 * environment. The first variable that is set and not empty gives a locale name, and the table
 * turns its language part into a numeric identifier.
 */
#include "quadrel/Language.h"

#include <cstdlib>
#include <cstring>

namespace quadrel {

namespace {

constexpr long kLocaleUserDefault = 1024;
constexpr long kLocaleEnglishUs = 1033;

struct LanguageIdentifier {
    const char* language;
    long identifier;
};

constexpr LanguageIdentifier kIdentifiers[] = {
    {"ko", kLocaleKorean}, {"en", kLocaleEnglishUs},
    {"de", 1031},          {"fr", 1036},
    {"ja", 1041},          {"zh", 2052},
    {"es", 3082},          {"it", 1040},
    {"ru", 1049},          {"pt", 2070},
};

} // namespace

// Setting 0 follows the system, 1 forces Korean, and any other number gives false with -1 for the
// locale.
LanguageChoice ChooseLanguage(int setting, long systemLocale) {
    if (setting == 0)
        return {systemLocale == kLocaleKorean, systemLocale};
    if (setting == 1)
        return {true, kLocaleKorean};
    return {false, -1};
}

long LocaleIdentifierOf(const std::string& localeName) {
    if (localeName.empty() || localeName == "C" || localeName == "POSIX" || localeName.rfind("C.", 0) == 0)
        return kLocaleEnglishUs;
    // ko_KR.UTF-8 and ko.UTF-8 both become ko; a name without these signs stays whole.
    std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
    for (const auto& entry : kIdentifiers)
        if (language == entry.language)
            return entry.identifier;
    return kLocaleUserDefault;
}

long SystemLocaleIdentifier() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LocaleIdentifierOf(value);
    }
    return LocaleIdentifierOf("");
}

} // namespace quadrel
