// The small platform services of the start-up: last error and its text,
// the command line's decoding, the language, and a power-off request that
// cannot reach any login manager (the tests' bus is a socket nobody serves).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(SystemErrorText, WindowsCodesHaveTheirOwnTextsOthersAreErrno) {
    // The function gets a bare number, and the two sets of codes overlap: 2 is both
    // ErrorFileNotFound and ENOENT. The Windows text wins there, and the last three rows are errno
    // values that fall through to strerror.
    const struct {
        uint32_t code;
        std::string text;
    } cases[] = {
        {platform::ErrorSuccess, "The operation completed successfully."},
        {platform::ErrorFileNotFound, "The system cannot find the file specified."},
        {platform::ErrorAccessDenied, "Access is denied."},
        {platform::ErrorInvalidHandle, "The handle is invalid."},
        {platform::ErrorInvalidParameter, "The parameter is incorrect."},
        {platform::ErrorMoreData, "More data is available."},
        {EPERM, std::strerror(EPERM)},
        {ECONNREFUSED, std::strerror(ECONNREFUSED)},
        {ETIMEDOUT, std::strerror(ETIMEDOUT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(platform::SystemErrorText(c.code), c.text);
    }
    // Even a number that neither set is expected to know gets some text, so a message built from
    // it is never left blank.
    EXPECT_FALSE(platform::SystemErrorText(0x7FFFFFFF).empty());
}

TEST(LastError, OwnTextWinsAndEachThreadHasItsOwn) {
    platform::SetLastError(platform::ErrorAccessDenied);
    EXPECT_EQ(platform::LastErrorText(), "Access is denied.");
    // A text given along with the code is kept beside it: LastErrorText returns that text, not the
    // one that belongs to EACCES.
    platform::SetLastError(EACCES, "Interactive authentication required.");
    EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(EACCES));
    EXPECT_EQ(platform::LastErrorText(), "Interactive authentication required.");

    std::string otherThread;
    // The new thread starts with success, not with this thread's error, and the code it sets stays
    // its own. The join comes before otherThread is read, so the two threads never touch the
    // string at once.
    std::thread([&] {
        otherThread = platform::LastErrorText();
        platform::SetLastError(platform::ErrorMoreData);
    }).join();
    EXPECT_EQ(otherThread, "The operation completed successfully.");
    EXPECT_EQ(platform::LastErrorText(), "Interactive authentication required.");

    platform::SetLastError(platform::ErrorInvalidHandle);  // a code alone drops the old text
    EXPECT_EQ(platform::LastErrorText(), "The handle is invalid.");
}

TEST(CommandLineArguments, DecodesUtf8WhateverTheLocale) {
    const struct {
        const char* name;
        // How many U+FFFD appear depends on how far the bytes could still begin a valid character.
        // E2 82 could, so together they become one; in E0 80 AF the 80 can never follow E0, so
        // each of the three bytes is replaced by itself.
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
    // The program's own path comes first, as in a real argv, so the row at index i is found at
    // args[i + 1].
    std::vector<std::string> storage{"/usr/bin/halvane"};
    for (const auto& c : cases) storage.push_back(c.bytes);
    std::vector<char*> argv;
    // The pointers are taken once storage is complete: a later push_back could move the strings
    // and leave them dangling.
    for (std::string& s : storage) argv.push_back(s.data());
    // Ends the array as main's argv ends. It is not counted, because the count passed below is the
    // size of storage.
    argv.push_back(nullptr);

    const auto args = platform::CommandLineArguments(static_cast<int>(storage.size()), argv.data());
    // Stops the test on a wrong count, since the loop below would index past the end.
    ASSERT_EQ(args.size(), storage.size());
    EXPECT_EQ(args[0], u"/usr/bin/halvane");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(args[i + 1], cases[i].expected);
    }
}

// Sets an environment variable for the life of the object, or removes it when the value is null,
// and puts the former state back at the end. It changes the environment of the whole process, so
// no other thread should be using it meanwhile.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the setenv or unsetenv that follows may invalidate what
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvScope() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Just the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty when the variable was not set, which differs from set to "": the first is restored by
    // unsetenv, the second by setenv.
    std::optional<std::string> old_;
};

TEST(GetSystemDefaultLangID, LocaleOfMessagesDecides) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty LC_ALL counts as not set. A
    // locale that names none of the known languages, such as "itx_YY" or "C.UTF-8", ends as
    // English, 0x09.
    const struct {
        const char* name;
        const char *all, *messages, *lang;
        uint16_t primary;
    } cases[] = {
        {"LangItalian", nullptr, nullptr, "it_IT.UTF-8", 0x10},
        {"LangItalianSwiss", nullptr, nullptr, "it_CH", 0x10},
        {"LangBareIt", nullptr, nullptr, "it", 0x10},
        {"LangEnglish", nullptr, nullptr, "en_US.UTF-8", 0x09},
        {"LangC", nullptr, nullptr, "C.UTF-8", 0x09},
        {"NothingSet", nullptr, nullptr, nullptr, 0x09},
        {"NotItButStartsSo", nullptr, nullptr, "itx_YY", 0x09},
        {"MessagesBeatsLang", nullptr, "it_IT.UTF-8", "en_GB.UTF-8", 0x10},
        {"AllBeatsMessages", "en_US.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", 0x09},
        {"EmptyAllIsSkipped", "", nullptr, "it_IT.UTF-8", 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are fixed in every row, those with null by removal, so the settings of the
        // machine running the tests cannot decide a row. Each is restored at the end of its turn.
        EnvScope all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        // The mask keeps the low 10 bits, the language without its sublanguage: 0x0810, Italian
        // with sublanguage 2, becomes 0x10.
        EXPECT_EQ(platform::GetSystemDefaultLangID() & 0x3FF, c.primary);
    }
}

// The test bus address names a socket nobody serves: the request cannot be
// made, and the reason is the last error.
TEST(PowerOff, UnreachableBusIsAFailureWithItsReason) {
    // Starts from success, so the code and text checked below must have been set by the failed
    // request.
    platform::SetLastError(platform::ErrorSuccess);
    EXPECT_FALSE(platform::PowerOff(0x19));
    EXPECT_NE(platform::GetLastError().code, platform::ErrorSuccess);
    EXPECT_FALSE(platform::LastErrorText().empty());
    EXPECT_NE(platform::LastErrorText(), "The operation completed successfully.");
    // The socket is missing (ENOENT, 2): the errno's own text, not the text
    // of the Windows status code that has the same number.
    EXPECT_EQ(platform::LastErrorText(), "Cannot connect to the system bus: No such file or directory");
}

}  // namespace
