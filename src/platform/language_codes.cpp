#include "platform/language_codes.h"

namespace platform {

namespace {

struct TLanguage {
    uint16_t primary;
    const char* code;
};
// The primary language ids of the languages Halvane has texts in.
constexpr TLanguage Languages[] = {
    {0x07, "de"}, {0x09, "en"}, {0x0A, "es"}, {0x0C, "fr"}, {0x10, "it"},
};

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, end);
    // ISO 639 codes: two or three lower-case letters.
    if (language.size() < 2 || language.size() > 3) return {};
    for (char c : language)
        if (c < 'a' || c > 'z') return {};
    return std::string(language);
}

std::optional<uint16_t> PrimaryLanguageOf(std::string_view language) {
    const std::string code = LanguageOfLocale(language);
    for (const TLanguage& entry : Languages)
        if (code == entry.code) return entry.primary;
    return std::nullopt;
}

std::string LanguageCodeOf(uint16_t languageId) {
    for (const TLanguage& entry : Languages)
        if ((languageId & 0x3FF) == entry.primary) return entry.code;
    return {};
}

}  // namespace platform
