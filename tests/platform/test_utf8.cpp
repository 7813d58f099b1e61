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
