/*
 * Turns the raw bytes that Linux keeps for a process, the NUL-separated command line and the short
 * name ending in a newline, into text for display, and checks the results row by row.
 * ProcessDisplayName picks a single name out of both inputs, while CommandLineShown uses the
 * command line alone and cuts it to a limit. Neither test needs a running process, because the
 * bytes are written out in the tables. Both functions also decode UTF-8 into UTF-16.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/process_names.h"

TEST(ProcessDisplayName, BaseNameOfTheFirstWordElseTheShortName) {
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        // Written with the sv suffix because the texts contain NULs; made from a plain literal,
        // the view would end at the first one. Some literals are split for a similar reason: "\0"
        // directly before "30" would be read as the single octal escape \030.
        std::string_view cmdline, comm;
        std::u16string expected;
    };
    // A blank ends the name just where the whole command line is one word, as in a rewritten
    // title: "sshd: alice@pts/0" gives "sshd", its colon dropped too, while "/opt/My App/run"
    // followed by another argument gives "run". Where no name is left, after a final slash or
    // before a leading blank, the short name is used without its newline.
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
        {"rewritten_title_without_a_blank_keeps_its_colon", "daemon:\0\0"sv, "daemon\n", u"daemon:"},
        {"rewritten_title_starting_with_a_blank", " sshd\0\0"sv, "sshd\n", u"sshd"},
        {"nothing_at_all", ""sv, "\n"sv, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessDisplayName(c.cmdline, c.comm), c.expected);
    }
}

TEST(CommandLineShown, WordsJoinedByBlanksAndCutAtTheLimit) {
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        std::string_view cmdline;
        // Counted in UTF-16 units, the dots included: "abcdefg" at 6 keeps 3 units and becomes
        // "abc...". With "ab", a surrogate pair and "cdef", the third unit would be half a pair,
        // so "ab..." remains, one unit short. A limit below 3 still gives all three dots.
        size_t limit;
        std::u16string expected;
    } cases[] = {
        {"words", "/usr/bin/python3\0-m\0http.server\0"sv, 100, u"/usr/bin/python3 -m http.server"},
        {"rewritten_title", "sshd: alice@pts/0\0\0\0"sv, 100, u"sshd: alice@pts/0"},
        {"empty", ""sv, 100, u""},
        {"only_nuls", "\0\0"sv, 100, u""},
        {"empty_word_inside", "a\0\0b\0"sv, 100, u"a  b"},
        {"at_the_limit", "abcdef\0"sv, 6, u"abcdef"},
        {"over_the_limit", "abcdefg\0"sv, 6, u"abc..."},
        {"utf8", "caf\xc3\xa9\0x\0"sv, 100, u"caf\u00e9 x"},
        // A character beyond the basic plane is never cut in half.
        {"surrogate_pair_at_the_cut",
         "ab\xf0\x9f\x98\x80"
         "cdef"sv,
         6, u"ab..."},
        {"U+10000_at_the_cut",
         "ab\xf0\x90\x80\x80"
         "cdef"sv,
         6, u"ab..."},
        {"U+10FFFF_at_the_cut",
         "ab\xf4\x8f\xbf\xbf"
         "cdef"sv,
         6, u"ab..."},
        {"whole_pair_before_the_cut",
         "a\xf0\x90\x80\x80"
         "cdef"sv,
         6, u"a\U00010000..."},
        {"last_character_before_the_surrogates_at_the_cut",
         "ab\xed\x9f\xbf"
         "cdef"sv,
         6, u"ab\uD7FF..."},
        {"limit_below_the_ellipsis", "abcdef\0"sv, 2, u"..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandLineShown(c.cmdline, c.limit), c.expected);
    }
}
