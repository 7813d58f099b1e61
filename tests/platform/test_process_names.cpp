#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/process_names.h"

TEST(ProcessDisplayName, BaseNameOfTheFirstWordElseTheShortName) {
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        std::string_view cmdline, comm;
        std::u16string expected;
    };
    const Case cases[] = {
        {"path_and_arguments", "/usr/bin/bash\0-l\0"sv, "bash\n", u"bash"},
        {"bare_word",
         "sleep\0"
         "30\0"sv,
         "sleep\n", u"sleep"},
        {"argv0_differs_from_comm",
         "/tmp/x/halvane-probe\0"
         "30\0"sv,
         "sleep\n", u"halvane-probe"},
        {"long_name_beyond_comm", "/opt/app/a-very-long-program-name\0"sv, "a-very-long-pro\n",
         u"a-very-long-program-name"},
        {"empty_cmdline_uses_comm", ""sv, "kworker/0:1\n", u"kworker/0:1"},
        {"rewritten_title", "sshd: alice@pts/0\0\0\0"sv, "sshd\n", u"sshd"},
        {"rewritten_title_with_path", "/usr/lib/firefox/firefox -contentproc 12\0"sv, "Isolated Web Co\n",
         u"firefox"},
        {"blank_inside_a_real_argument", "/opt/My App/run\0--x\0"sv, "run\n", u"run"},
        {"trailing_slash_uses_comm", "/usr/bin/\0"sv, "weird\n", u"weird"},
        {"utf8_name", "/usr/bin/caf\xc3\xa9\0"sv, "caf\xc3\xa9\n", u"caf\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessDisplayName(c.cmdline, c.comm), c.expected);
    }
}
