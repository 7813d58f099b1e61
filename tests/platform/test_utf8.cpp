// The one UTF-8 decoder: arguments and /proc names both go through it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/utf8.h"

TEST(DecodeUtf8, ValidSequencesAndReplacementOfInvalidBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::u16string expected;
    };
    // ED A0 80 would be a surrogate and F4 90 80 80 a value above U+10FFFF. In both, the second
    // byte already rules the sequence out, so the lead and each byte after it are replaced one by
    // one, giving three and four U+FFFD.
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
        {"lone_high_surrogate_at_the_end", u"a" + std::u16string(1, char16_t(0xDBFF)), "a\xef\xbf\xbd"},
        {"last_low_surrogate_alone", std::u16string(1, char16_t(0xDFFF)), "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeUtf8(c.text), c.expected);
        // Rows with a replacement are left out of the way back: which surrogate stood there is
        // lost, so decoding gives U+FFFD and not the input.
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
    // With "a" and E2 82 AC, a limit of 3 would leave E2 82 behind, so the cut moves back to 1. A
    // stray continuation byte has no lead to go back to and is cut at the limit. In "a", C3 A9, A9
    // the character is complete after 3 bytes, and the stray A9 does not draw it into the cut.
    const Case cases[] = {
        {"shorter_than_limit", "abc", 24, 3},
        {"ascii_cut_at_limit", "abcdef", 4, 4},
        {"two_byte_split", "abc\xc3\xa9", 4, 3},
        {"two_byte_ends_at_limit", "ab\xc3\xa9z", 4, 4},
        {"three_byte_split_after_lead", "a\xe2\x82\xac", 2, 1},
        {"three_byte_split_before_last", "a\xe2\x82\xac", 3, 1},
        {"four_byte_split", "\xf0\x9f\x98\x80z", 3, 0},
        {"three_byte_from_E0_split", "a\xe0\xa0\x80", 3, 1},
        {"two_byte_from_C2_split", "a\xc2\x80", 2, 1},
        {"character_starting_at_limit", "abcd\xc3\xa9", 4, 4},
        {"stray_continuation_is_cut_where_asked", "abc\x80\x80", 4, 4},
        {"complete_character_then_stray_byte", "a\xc3\xa9\xa9z", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8PrefixLength(c.text, c.maxBytes), c.expected);
    }
}

namespace {

// The bytes of a scalar value, by the Unicode standard's bit distribution
// (its Table 3-6).
std::string StandardBytes(char32_t c) {
    // The cast is needed because the braces below refuse an implicit narrowing to char.
    auto b = [](uint32_t v) { return static_cast<char>(v); };
    if (c < 0x80) return {b(c)};
    if (c < 0x800) return {b(0xC0 | (c >> 6)), b(0x80 | (c & 0x3F))};
    // For U+20AC the shifts give 2, 2 and 0x2C, hence E2 82 AC. Surrogates are not refused here,
    // so the caller has to skip them.
    if (c < 0x10000) return {b(0xE0 | (c >> 12)), b(0x80 | ((c >> 6) & 0x3F)), b(0x80 | (c & 0x3F))};
    return {b(0xF0 | (c >> 18)), b(0x80 | ((c >> 12) & 0x3F)), b(0x80 | ((c >> 6) & 0x3F)),
            b(0x80 | (c & 0x3F))};
}

std::u16string Utf16(char32_t c) {
    if (c < 0x10000) return {static_cast<char16_t>(c)};
    // For U+1F600, 0xF600 >> 10 is 0x3D, giving D83D, and the low 10 bits are 0x200, giving DE00.
    // The low half needs no subtraction, as 0x10000 has none of those bits.
    return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// The well-formed byte sequences of the Unicode standard (its Table 3-7):
// a lead byte range and the ranges of the bytes that follow.
struct WellFormedRow {
    uint8_t leadLow, leadHigh;
    // One inclusive range for each byte after the lead, so its size is also the number of bytes
    // that must follow.
    std::vector<std::pair<uint8_t, uint8_t>> next;
};
// The narrower second ranges keep out longer forms of smaller values (E0, F0), surrogates (ED) and
// values above U+10FFFF (F4). C0, C1 and F5 to FF are in no row, since no valid sequence starts
// with them.
const std::vector<WellFormedRow> WellFormed = {
    {0xC2, 0xDF, {{0x80, 0xBF}}},
    {0xE0, 0xE0, {{0xA0, 0xBF}, {0x80, 0xBF}}},
    {0xE1, 0xEC, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {0xED, 0xED, {{0x80, 0x9F}, {0x80, 0xBF}}},
    {0xEE, 0xEF, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {0xF0, 0xF0, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {0xF1, 0xF3, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {0xF4, 0xF4, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

}  // namespace

TEST(Utf8, EveryScalarValueRoundTripsAsTheStandardEncodesIt) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = StandardBytes(c);
        const std::u16string units = Utf16(c);
        // Both directions are compared with bytes and units computed here, not just with each
        // other: a mistake shared by encoder and decoder would survive a plain round trip.
        if (EncodeUtf8(units) != bytes || DecodeUtf8(bytes) != units) {
            ADD_FAILURE() << "U+" << std::hex << uint32_t{c};
            // One failure is enough; a broken codec would otherwise report up to a million of
            // them.
            return;
        }
    }
}

// Each lead byte with second, third and fourth bytes on and just off the
// edges of every range: a sequence decodes without U+FFFD exactly when the
// standard calls it well-formed; a well-formed one cut short before its last
// byte is one U+FFFD.
TEST(DecodeUtf8, AcceptsExactlyTheStandardsWellFormedSequences) {
    const uint8_t edges[] = {0x00, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBE, 0xBF, 0xC0, 0xFF};
    // Wider than a byte on purpose: a uint8_t would wrap from 0xFF to 0 and the loop would never
    // end.
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const WellFormedRow* row = nullptr;
        for (const WellFormedRow& r : WellFormed)
            if (lead >= r.leadLow && lead <= r.leadHigh) row = &r;
        if (row == nullptr) {
            // No lead byte: it and each continuation byte after it stand alone.
            EXPECT_EQ(DecodeUtf8(std::string(1, static_cast<char>(lead)) + "a"), u"\uFFFDa") << lead;
            EXPECT_EQ(DecodeUtf8(std::string(1, static_cast<char>(lead)) + "\x80\x80\x80"),
                      u"\uFFFD\uFFFD\uFFFD\uFFFD")
                << lead;
            continue;
        }
        for (uint8_t second : edges)
            for (uint8_t later : {uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xBF}, uint8_t{0xC0}}) {
                std::string text(1, static_cast<char>(lead));
                bool wellFormed = true;
                for (size_t k = 0; k < row->next.size(); ++k) {
                    // The third and fourth bytes share one value. For two-byte leads it is never
                    // used, and the same text is simply tried again.
                    const uint8_t byte = k == 0 ? second : later;
                    text.push_back(static_cast<char>(byte));
                    wellFormed = wellFormed && byte >= row->next[k].first && byte <= row->next[k].second;
                }
                SCOPED_TRACE(::testing::Message() << std::hex << "lead " << lead << " second " << int{second}
                                                  << " later " << int{later});
                const std::u16string decoded = DecodeUtf8(text);
                // The search is a fair test of validity, because no text built here encodes U+FFFD
                // itself: that would need BD as its last byte, which is not among the values
                // tried.
                EXPECT_EQ(decoded.find(u'\uFFFD') == std::u16string::npos, wellFormed);
                if (wellFormed) {
                    EXPECT_EQ(EncodeUtf8(decoded), text);
                    // Without its last byte the sequence is still a proper beginning, one to three
                    // bytes long, and must give a single U+FFFD whatever its length.
                    EXPECT_EQ(DecodeUtf8(text.substr(0, text.size() - 1)), u"\uFFFD");
                }
            }
    }
}
