// Language codes and the system's language ids of the languages the
// program has texts in: 0x10 Italian, 0x09 English, 0x07 German, 0x0C
// French, 0x0A Spanish in the low 10 bits, the sublanguage above them.
#include "platform/language_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(LanguageOfLocale, TwoOrThreeLowerCaseLettersBeforeTheTerritory) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"it_IT.UTF-8@euro", "it"},
        {"it", "it"},
        {"de_AT", "de"},
        {"es@euro", "es"},
        {"fr.UTF-8", "fr"},
        {"ast_ES", "ast"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"i", ""},
        {"itxy", ""},
        {"IT_it", ""},
        {"i1", ""},
        {"_IT", ""},
        {"it{", ""},
        {"`t", ""},
        {"zu_ZA", "zu"},
        {"aa", "aa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(platform::LanguageOfLocale(c.locale), c.language);
    }
}

TEST(LanguageIds, FiveLanguagesBothWaysAndNoneElse) {
    const struct {
        const char* code;
        uint16_t primary;
    } languages[] = {{"it", 0x10}, {"en", 0x09}, {"de", 0x07}, {"fr", 0x0C}, {"es", 0x0A}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.code);
        EXPECT_EQ(platform::PrimaryLanguageOf(l.code), std::optional<uint16_t>(l.primary));
        EXPECT_EQ(platform::PrimaryLanguageOf(std::string(l.code) + "_CH.UTF-8"),
                  std::optional<uint16_t>(l.primary));
        // The sublanguage (Italy 1, Switzerland 2, ...) does not count.
        for (uint16_t sublanguage : {0, 1, 2, 0x3F})
            EXPECT_EQ(platform::LanguageCodeOf(static_cast<uint16_t>(sublanguage << 10 | l.primary)), l.code);
    }
    EXPECT_EQ(platform::PrimaryEnglish, 0x09);
    for (const char* other : {"pt_BR", "nl", "ja_JP.UTF-8", "C", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(platform::PrimaryLanguageOf(other), std::nullopt);
    }
    // Portuguese (0x16), Dutch (0x13), neutral (0), the ids next to the five,
    // and ids whose low 10 bits are none of them (bit 9 is the language's).
    for (uint16_t other :
         {0x0416, 0x0013, 0x0000, 0x0011, 0x000F, 0x0008, 0x0006, 0x000B, 0x000D, 0x0210, 0x03FF})
        EXPECT_EQ(platform::LanguageCodeOf(other), "") << std::hex << other;
}

}  // namespace
