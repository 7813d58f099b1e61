// The one UTF-8 decoder: arguments and /proc names both go through it.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

TEST(DecodeUtf8, ValidSequencesAndReplacementOfInvalidBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ascii", "bash", u"bash"},
        {"two_and_three_bytes", "\xc3\xa9\xe2\x82\xac", u"\u00e9\u20ac"},
        {"four_bytes_to_surrogates", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"stray_continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated_sequence_at_end_is_one_subpart", "a\xe2\x82", u"a\uFFFD"},
        {"truncated_sequence_before_ascii", "\xe2\x82z", u"\uFFFDz"},
        {"two_stray_continuations", "\x82\x82", u"\uFFFD\uFFFD"},
        {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"encoded_surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond_unicode", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.text), c.expected);
    }
}

TEST(EncodeUtf8, EveryLengthAndUnpairedSurrogates) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ascii", u"Quit", "Quit"},
        {"two_and_three_bytes", u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac"},
        {"surrogate_pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
        {"lone_high_surrogate", std::u16string(1, char16_t(0xD800)) + u"a",
         "\xef\xbf\xbd"
         "a"},
        {"lone_low_surrogate", std::u16string(1, char16_t(0xDC00)), "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeUtf8(c.text), c.expected);
        if (c.expected.find("\xef\xbf\xbd") == std::string::npos) {
            EXPECT_EQ(DecodeUtf8(c.expected), c.text);
        }
    }
}

// Cutting a text at a byte count never leaves half a character behind.
TEST(Utf8PrefixLength, CutsBeforeACharacterTheLimitWouldSplit) {
    struct Case {
        const char* name;
        std::string text;
        size_t maxBytes;
        size_t expected;
    };
    const Case cases[] = {
        {"shorter_than_limit", "abc", 24, 3},
        {"ascii_cut_at_limit", "abcdef", 4, 4},
        {"two_byte_split", "abc\xc3\xa9", 4, 3},
        {"two_byte_ends_at_limit", "ab\xc3\xa9z", 4, 4},
        {"three_byte_split_after_lead", "a\xe2\x82\xac", 2, 1},
        {"three_byte_split_before_last", "a\xe2\x82\xac", 3, 1},
        {"four_byte_split", "\xf0\x9f\x98\x80z", 3, 0},
        {"character_starting_at_limit", "abcd\xc3\xa9", 4, 4},
        {"stray_continuation_is_cut_where_asked", "abc\x80\x80", 4, 4},
        {"complete_character_then_stray_byte", "a\xc3\xa9\xa9z", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8PrefixLength(c.text, c.maxBytes), c.expected);
    }
}
