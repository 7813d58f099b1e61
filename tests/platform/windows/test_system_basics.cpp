// The small platform services of the start-up on the system's own calls:
// the language, the command line as the system splits it, the last error and
// the system's texts for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/windows/child_process.h"

using halvane_test::ChildProcess;

namespace {

// The lines a finished child wrote.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// One "args" line back into its UTF-16 units.
std::u16string Units(const std::string& hex) {
    std::u16string text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        text.push_back(static_cast<char16_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return text;
}

// The test setup starts this program under a Unix locale, from which Wine
// takes the system's default language, and names the primary language it
// expects. On Windows the language is the system's setting, which a child
// started with another locale reads all the same.
TEST(SystemDefaultLanguage, IsTheSystemsOwn) {
    static const bool underWine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const char* expected = std::getenv("HALVANE_TEST_PRIMARY_LANGUAGE");
    if (underWine) {
        ASSERT_NE(expected, nullptr) << "run through ctest, which names the expected language";
        EXPECT_EQ(platform::GetSystemDefaultLangID() & 0x3FF, std::stoul(expected, nullptr, 16));
    }
    ChildProcess child(L"language");
    ASSERT_TRUE(child.Started());
    const std::vector<std::string> lines = Lines(child.ReadOutput());
    ASSERT_TRUE(child.WaitForEnd());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::stoul(lines[0], nullptr, 16), platform::GetSystemDefaultLangID());
    EXPECT_EQ(platform::GetSystemDefaultLangID(), ::GetSystemDefaultLangID());
}

struct SplitCase {
    const char* name;
    const wchar_t* line;  // after the program's quoted path
    std::vector<std::u16string> args;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheSystemsRules) {
    const SplitCase& c = GetParam();
    ChildProcess child(std::wstring(L"args ") + c.line);
    ASSERT_TRUE(child.Started());
    const std::vector<std::string> lines = Lines(child.ReadOutput());
    ASSERT_TRUE(child.WaitForEnd());
    ASSERT_FALSE(lines.empty());
    std::vector<std::u16string> args;
    for (const std::string& line : lines) args.push_back(Units(line));
    // The program's own path first, as given.
    const std::wstring program = halvane_test::ChildProgram();
    EXPECT_EQ(args[0], std::u16string(program.begin(), program.end()));
    args.erase(args.begin());
    std::vector<std::u16string> expected{u"args"};
    expected.insert(expected.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(args, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineSplit,
    ::testing::Values(
        SplitCase{"Words", L"/DELAY 1:30", {u"/DELAY", u"1:30"}},
        SplitCase{"QuotesGroupWords",
                  L"/LABEL \"Going home now\" /DELAYS 5",
                  {u"/LABEL", u"Going home now", u"/DELAYS", u"5"}},
        SplitCase{"EmptyQuotedArgument", L"/DELAY \"\"", {u"/DELAY", u""}},
        SplitCase{"QuotesInsideAWord", L"/TITLE a\" b \"c", {u"/TITLE", u"a b c"}},
        SplitCase{"EscapedQuote", L"/TITLE \"say \\\"hi\\\"\"", {u"/TITLE", u"say \"hi\""}},
        SplitCase{"BackslashesBeforeAQuote", L"/TITLE \"C:\\dir\\\\\" x", {u"/TITLE", u"C:\\dir\\", u"x"}},
        SplitCase{"BackslashesAlone", L"/TITLE C:\\a\\\\b", {u"/TITLE", u"C:\\a\\\\b"}},
        SplitCase{"TabsAndRunsOfBlanks", L"/DELAYS\t \t5  ", {u"/DELAYS", u"5"}},
        SplitCase{"NonAscii",
                  L"/TITLE Spegnimento\u00e8 \u20ac\U0001F600",
                  {u"/TITLE", u"Spegnimento\u00e8", u"\u20ac\U0001F600"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemErrorText, IsTheSystemsTextWithoutTheLineBreak) {
    const std::string denied = platform::SystemErrorText(platform::ErrorAccessDenied);
    // Wine words it differently from Windows, so only its shape is checked.
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(denied.back(), '\n');
    EXPECT_NE(denied.back(), '\r');
    EXPECT_NE(platform::SystemErrorText(platform::ErrorAccessDenied),
              platform::SystemErrorText(platform::ErrorInvalidHandle));
    // A code the system has no text for: an empty text, shown as such.
    EXPECT_EQ(platform::SystemErrorText(0xDEADBEEF), "");
}

TEST(LastError, IsTheSystemsOwnAndEachThreadHasItsOwn) {
    // A failed call's error is there without any help from the backend.
    ASSERT_EQ(::OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
    EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(ERROR_INVALID_PARAMETER));

    platform::SetLastError(platform::ErrorAccessDenied);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(platform::ErrorAccessDenied));

    platform::SetLastError(platform::ErrorAccessDenied, "Handed over from the watcher.");
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorAccessDenied);
    EXPECT_EQ(platform::GetLastError().text, "Handed over from the watcher.");
    EXPECT_EQ(platform::LastErrorText(), "Handed over from the watcher.");

    // Each thread has its own. Starting and joining a thread are system
    // calls, which may reset this thread's last error, as any call may.
    platform::SystemError otherThread{1, "unset"};
    std::thread([&] {
        otherThread = platform::GetLastError();
        platform::SetLastError(platform::ErrorMoreData, "From the other thread.");
    }).join();
    EXPECT_EQ(otherThread.code, 0u);
    EXPECT_EQ(otherThread.text, "");
    EXPECT_NE(platform::GetLastError().code, platform::ErrorMoreData);
    EXPECT_NE(platform::LastErrorText(), "From the other thread.");

    // A later failure of the system's own replaces a handed-over text.
    platform::SetLastError(platform::ErrorAccessDenied, "Handed over from the watcher.");
    ::SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(platform::GetLastError().text, "");
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(platform::ErrorInvalidHandle));
}

TEST(LocalTimeOf, ConvertsAsTheCRuntimeDoes) {
    constexpr std::time_t OneYearOn = 365 * 86400;  // 1 January 1971 UTC, in every time zone after 1970
    std::tm tm{};
    ASSERT_TRUE(platform::LocalTimeOf(OneYearOn, tm));
    std::tm copy = tm;
    EXPECT_EQ(std::mktime(&copy), OneYearOn);
    EXPECT_FALSE(platform::LocalTimeOf(-1, tm)) << "the C runtime converts no time before 1970";
}

}  // namespace
