// The system default language, from the locale of messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/scopes.h"

namespace {

using halvane_test::EnvScope;

// An entry counts only when its whole language code is known: "itx_YY" doesn't pass for "it" and
// ends at 0x09, the result whenever nothing known is found. Unknown entries of LANGUAGE are passed
// over, so "pt_BR:fr" gives 0x0C, while "pt:nl" leaves the choice to the locale.
TEST(GetSystemDefaultLangID, LanguageThenLocaleOfMessagesDecides) {
    const struct {
        const char* name;
        // In order of precedence; null stands for an unset variable, which is a different case
        // from an empty one.
        const char *language, *all, *messages, *lang;
        uint16_t primary;
    } cases[] = {
        {"LangItalian", nullptr, nullptr, nullptr, "it_IT.UTF-8", 0x10},
        {"LangItalianSwiss", nullptr, nullptr, nullptr, "it_CH", 0x10},
        {"LangBareIt", nullptr, nullptr, nullptr, "it", 0x10},
        {"LangEnglish", nullptr, nullptr, nullptr, "en_US.UTF-8", 0x09},
        {"LangGerman", nullptr, nullptr, nullptr, "de_DE.UTF-8", 0x07},
        {"LangFrench", nullptr, nullptr, nullptr, "fr_CA.UTF-8", 0x0C},
        {"LangSpanish", nullptr, nullptr, nullptr, "es_ES@euro", 0x0A},
        {"LangC", nullptr, nullptr, nullptr, "C.UTF-8", 0x09},
        {"NothingSet", nullptr, nullptr, nullptr, nullptr, 0x09},
        {"NotItButStartsSo", nullptr, nullptr, nullptr, "itx_YY", 0x09},
        {"UnknownLanguage", nullptr, nullptr, nullptr, "pt_BR.UTF-8", 0x09},
        {"MessagesBeatsLang", nullptr, nullptr, "it_IT.UTF-8", "en_GB.UTF-8", 0x10},
        {"AllBeatsMessages", nullptr, "en_US.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", 0x09},
        {"EmptyAllIsSkipped", nullptr, "", nullptr, "it_IT.UTF-8", 0x10},
        {"LanguageBeatsLang", "it", nullptr, nullptr, "C.UTF-8", 0x10},
        {"LanguageBeatsAll", "de_AT:it", "en_US.UTF-8", nullptr, nullptr, 0x07},
        {"LanguageListSkipsUnknown", "pt_BR:fr", nullptr, nullptr, "it_IT.UTF-8", 0x0C},
        {"LanguageOfUnknownsOnlyFallsToLocale", "pt:nl", nullptr, nullptr, "it_IT.UTF-8", 0x10},
        {"EmptyLanguageIsSkipped", "", nullptr, nullptr, "es_MX.UTF-8", 0x0A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four are set in every case, so that the locale of the machine running the test can't
        // decide a result.
        EnvScope language("LANGUAGE", c.language), all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages),
            lang("LANG", c.lang);
        // The low ten bits of a LANGID are the primary language, the rest the sublanguage: it_IT
        // and it_CH both give 0x10.
        EXPECT_EQ(platform::GetSystemDefaultLangID() & 0x3FF, c.primary);
    }
}

TEST(PreferredLanguages, ListsLanguageEntriesThenTheLocaleOfMessages) {
    EnvScope language("LANGUAGE", "pt_BR.UTF-8:C:de@euro::fr"), all("LC_ALL", nullptr),
        messages("LC_MESSAGES", "it_IT.UTF-8"), lang("LANG", "es_ES.UTF-8");
    // The codeset and the modifier are cut off, and "C" and the empty entry are dropped.
    // LC_MESSAGES is set, so LANG's es_ES is not listed.
    EXPECT_EQ(platform::PreferredLanguages(), (std::vector<std::string>{"pt_BR", "de", "fr", "it_IT"}));
    // LANG still holds es_ES here: POSIX in LC_MESSAGES must end the search, not pass it on to
    // LANG.
    EnvScope none("LANGUAGE", nullptr), c("LC_MESSAGES", "POSIX");
    EXPECT_EQ(platform::PreferredLanguages(), std::vector<std::string>{});
}

}  // namespace
