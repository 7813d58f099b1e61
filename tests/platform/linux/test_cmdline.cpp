// The program's arguments, decoded as UTF-8 whatever the locale.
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

// Each case's bytes become one argument of a hand-built argv, which is decoded in a single call
// and compared as UTF-16. A cut-off but valid prefix gives one U+FFFD, and a byte that fits
// nowhere gives its own: E2 82 before "z" yields one mark, while E0 80 AF yields three, because 80
// may not follow E0.
TEST(CommandLineArguments, DecodesUtf8WhateverTheLocale) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"Ascii", "/DELAY", u"/DELAY"},
        {"TwoByte", "Spegnimento \xc3\xa8 vicino", u"Spegnimento \u00e8 vicino"},
        {"ThreeByte", "\xe2\x82\xac", u"\u20ac"},
        {"FourByteToSurrogatePair", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"Empty", "", u""},
        {"StrayContinuation", "a\x80z", u"a\uFFFDz"},
        {"InvalidLead", "\xff\xfe", u"\uFFFD\uFFFD"},
        {"TruncatedAtEnd", "a\xe2\x82", u"a\uFFFD"},
        {"TruncatedBeforeAscii", "\xe2\x82z", u"\uFFFDz"},
        {"OverlongTwoByte", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"OverlongThreeByte", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"EncodedSurrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"PastLastCodePoint", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"LastCodePoint", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    };
    std::vector<std::string> storage{"/usr/bin/halvane"};
    for (const auto& c : cases) storage.push_back(c.bytes);
    std::vector<char*> argv;
    // Pointers are taken only after storage has stopped growing, since a reallocation would leave
    // them dangling.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    const auto args = platform::CommandLineArguments(static_cast<int>(storage.size()), argv.data());
    // Fatal on a mismatch, because the loop indexes args by case; the program's name takes index
    // 0, so case i is at i + 1.
    ASSERT_EQ(args.size(), storage.size());
    EXPECT_EQ(args[0], u"/usr/bin/halvane");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(args[i + 1], cases[i].expected);
    }
}

}  // namespace
