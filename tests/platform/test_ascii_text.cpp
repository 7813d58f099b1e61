// ASCII letters and digits in UTF-16 texts: names compared with the ASCII
// letter case ignored, digits read and written.
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

namespace {

TEST(SameIgnoringCase, OnlyTheTwentySixLettersHaveTwoCases) {
    const struct {
        const char* name;
        std::u16string a, b;
        bool same;
    } cases[] = {
        {"Option", u"/HELP", u"/help", true},
        {"FirstAndLastLetters", u"AZ", u"az", true},
        {"ImageName", u"Notepad.EXE", u"notepad.exe", true},
        {"Empty", u"", u"", true},
        // Next to the letters: @ [ ` { are no letters, whatever their codes.
        {"AtAndBacktick", u"@", u"`", false},
        {"Brackets", u"[", u"{", false},
        // The first characters count too.
        {"FirstDiffers", u"Ab", u"xb", false},
        {"LastDiffers", u"abc", u"abd", false},
        {"Longer", u"abc", u"abcd", false},
        // Letters outside ASCII keep their case.
        {"EAcute", u"\u00c9", u"\u00e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same);
        EXPECT_EQ(SameIgnoringCase(c.b, c.a), c.same);
    }
}

TEST(AsciiDigits, TheTenDigitsOnly) {
    const std::u16string_view digits = u"0123456789";
    for (char16_t c = 0; c < 0x100; ++c) EXPECT_EQ(IsAsciiDigit(c), digits.find(c) != digits.npos) << int{c};
    EXPECT_FALSE(IsAsciiDigit(u'\u0661'));  // ARABIC-INDIC DIGIT ONE
    EXPECT_EQ(DecimalText(0), u"0");
    EXPECT_EQ(DecimalText(-42), u"-42");
    EXPECT_EQ(DecimalText(LLONG_MAX), u"9223372036854775807");
}

}  // namespace
