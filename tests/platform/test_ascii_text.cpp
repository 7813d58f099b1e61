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
        std::u16string a, b;
        bool same;
    } cases[] = {
        {u"/HELP", u"/help", true},
        {u"AZ", u"az", true},
        {u"Notepad.EXE", u"notepad.exe", true},
        {u"", u"", true},
        // Next to the letters: @ [ ` { are no letters, whatever their codes.
        {u"@", u"`", false},
        {u"[", u"{", false},
        // The first characters count too.
        {u"Ab", u"xb", false},
        {u"abc", u"abd", false},
        {u"abc", u"abcd", false},
        // Letters outside ASCII keep their case.
        {u"\u00c9", u"\u00e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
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
