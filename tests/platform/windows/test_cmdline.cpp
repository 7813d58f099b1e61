// The command line as the system hands it to a process and splits it, seen
// from a child process started with a line of the test's choosing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/windows/child_process.h"

using halvane_test::ChildProcess;

namespace {

// One "args" line back into its UTF-16 units.
std::u16string Units(const std::string& hex) {
    std::u16string text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        text.push_back(static_cast<char16_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return text;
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
    const std::vector<std::string> lines = child.ReadLines();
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

}  // namespace
