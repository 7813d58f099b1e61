#include <cstdlib>
#include <string_view>

#include "platform/language_codes.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr uint16_t SublangDefault = 0x01;

}  // namespace

// LANGUAGE first, as gettext reads it, a list of languages most wanted first
// ("it:de"); then the locale of messages: LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set and not empty. LANGUAGE counts also when the
// locale is C, so LANGUAGE=it with LANG=C.UTF-8 asks for Italian.
std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> languages;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t end = rest.find(':');
            const std::string_view entry = rest.substr(0, end);
            if (!LanguageOfLocale(entry).empty())
                languages.emplace_back(entry.substr(0, entry.find_first_of(".@")));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale = value;
        if (!LanguageOfLocale(locale).empty())
            languages.emplace_back(locale.substr(0, locale.find_first_of(".@")));
        break;
    }
    return languages;
}

// The first preferred language Halvane knows; English when there is none.
uint16_t GetSystemDefaultLangID() {
    for (const std::string& language : PreferredLanguages())
        if (const auto primary = PrimaryLanguageOf(language))
            return static_cast<uint16_t>(SublangDefault << 10 | *primary);
    return SublangDefault << 10 | PrimaryEnglish;
}

}  // namespace platform
