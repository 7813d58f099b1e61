// The early warning's lines from the login manager's answers, and what an
// outside program's lock may put in front of the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlg_main/power_outlook.h"
#include "platform/utf8.h"

namespace power_outlook {
// gtest finds it beside the type.
void PrintTo(const TLine& line, std::ostream* os) {
    *os << static_cast<int>(line.Note) << ' ' << ::testing::PrintToString(line.Who) << ' '
        << ::testing::PrintToString(line.Why) << ' ' << line.Count;
}
}  // namespace power_outlook

namespace {

using power_outlook::TAbility;
using Locks = std::vector<platform::LoginInhibitor>;
using power_outlook::TNote;
using Lines = std::vector<power_outlook::TLine>;

// Takes the fields in the order of the login manager's lock list: what it holds, who holds it,
// why, and the mode. The two closing numbers are the same for every lock built here, so no
// expectation in these tests can rest on them.
platform::LoginInhibitor Lock(const char* what, const char* who, const char* why, const char* mode) {
    return {what, who, why, mode, 1000, 4242};
}

// The answer is compared whole and with its case: "Yes" is as unknown as an empty string. Two
// spellings of a block give the same ability, so WarningLines needs no knowledge of either.
TEST(AbilityOf, ReadsEveryAnswerOfCanPowerOff) {
    EXPECT_EQ(power_outlook::AbilityOf("yes"), TAbility::Yes);
    EXPECT_EQ(power_outlook::AbilityOf("challenge"), TAbility::Challenge);
    EXPECT_EQ(power_outlook::AbilityOf("no"), TAbility::No);
    EXPECT_EQ(power_outlook::AbilityOf("na"), TAbility::NotAvailable);
    EXPECT_EQ(power_outlook::AbilityOf("inhibited"), TAbility::Blocked);
    EXPECT_EQ(power_outlook::AbilityOf("inhibitor-blocked"), TAbility::Blocked);
    // Kept apart from Blocked because it leads to a line more: WarningLines puts BlockAsksPassword
    // ahead of the blockers.
    EXPECT_EQ(power_outlook::AbilityOf("challenge-inhibitor-blocked"), TAbility::ChallengeBlocked);
    EXPECT_EQ(power_outlook::AbilityOf(""), TAbility::Unknown);
    EXPECT_EQ(power_outlook::AbilityOf("Yes"), TAbility::Unknown);
}

// Two conditions must hold together: the colon-separated list holds "shutdown", at any place in
// it, and the mode is "block" or "block-weak". A delay fails the second, "sleep:idle" the first.
TEST(BlocksShutdown, OnlyABlockOfTheShutdownItself) {
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("sleep:shutdown:idle", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "block-weak")));
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "delay")));
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("sleep:idle", "a", "b", "block")));
    // Entries are compared as whole words; a search for the bare text "shutdown" would wrongly
    // match here.
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("shutdownx", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::ShutdownAmong("sleep:shutdown"));
    EXPECT_FALSE(power_outlook::ShutdownAmong("sleep:idle"));
    EXPECT_FALSE(power_outlook::ShutdownAmong(""));
}

// A line written with its note alone, such as {TNote::AsksPassword}, leaves the other fields at
// their defaults, so the comparison also proves that the texts are empty and the count is unset.
struct WarningCase {
    const char* name;
    TAbility ability;
    Locks locks;
    Lines lines;
};

// The plain test further down may share this name: the parameterised suite is registered under its
// prefix, as Answers/Warning.
class Warning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warning, SaysWhatWillHappenAndWhoBlocks) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(power_outlook::WarningLines(c.ability, c.locks), c.lines);
}

// Holds the shutdown among other things, so it must be named whether the answer is "yes" or a
// block.
const Locks Backup = {Lock("shutdown:sleep", "Backup tool", "Copying the photos", "block")};
// Neither lock blocks a shutdown: the first blocks sleep alone, the second merely delays. With Yes
// they give no line; with Blocked they leave nobody to name, which gives OtherProgramBlocks.
const Locks Others = {Lock("sleep", "Halvane", "Counting down", "block-weak"),
                      Lock("shutdown", "Updater", "Installing", "delay")};

// Each case's name becomes part of a test name, so it has to be unique and made of letters, digits
// or underscores. In ManyLocksAreCounted five locks block: three are named in list order and 5 - 3
// = 2 go into the count, so the fifth lock's text never appears.
INSTANTIATE_TEST_SUITE_P(
    Answers, Warning,
    ::testing::Values(
        WarningCase{"YesAndNoLocksIsSilent", TAbility::Yes, {}, {}},
        WarningCase{"UnknownIsSilent", TAbility::Unknown, {}, {}},
        WarningCase{"OtherLocksAreSilent", TAbility::Yes, Others, {}},
        WarningCase{"Challenge", TAbility::Challenge, {}, {{TNote::AsksPassword}}},
        WarningCase{"No", TAbility::No, {}, {{TNote::UserMayNot}}},
        WarningCase{"NotAvailable", TAbility::NotAvailable, {}, {{TNote::NotFromHere}}},
        // Debian 12's logind answers "yes" whatever the locks: the list tells.
        WarningCase{"YesWithABlockNamesIt",
                    TAbility::Yes,
                    Backup,
                    {{TNote::BlockedBy, u"Backup tool", u"Copying the photos"}}},
        WarningCase{"BlockedNamesIt",
                    TAbility::Blocked,
                    Backup,
                    {{TNote::BlockedBy, u"Backup tool", u"Copying the photos"}}},
        WarningCase{"BlockedWithNobodyListed", TAbility::Blocked, Others, {{TNote::OtherProgramBlocks}}},
        WarningCase{"ChallengeBlocked",
                    TAbility::ChallengeBlocked,
                    Backup,
                    {{TNote::BlockAsksPassword}, {TNote::BlockedBy, u"Backup tool", u"Copying the photos"}}},
        WarningCase{"ManyLocksAreCounted",
                    TAbility::Yes,
                    {Lock("shutdown", "A", "", "block"), Lock("shutdown", "B", "b", "block"),
                     Lock("shutdown", "C", "c", "block-weak"), Lock("shutdown", "D", "d", "block"),
                     Lock("shutdown", "E", "e\nf", "block")},
                    {{TNote::BlockedBy, u"A", u""},
                     {TNote::BlockedBy, u"B", u"b"},
                     {TNote::BlockedBy, u"C", u"c"},
                     {TNote::AndMore, u"", u"", 2}}},
        WarningCase{"OutsideTextsAreShownSafely",
                    TAbility::Yes,
                    {Lock("shutdown", "two\nlines", "tab\there", "block")},
                    {{TNote::BlockedBy, u"two lines", u"tab here"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A control character turns into one space and what follows it stays, so an escape sequence is
// reduced to its printable rest, "[31m". A byte that is not UTF-8 becomes U+FFFD, and the text
// after it is kept.
TEST(Shown, AnOutsideTextCannotBreakTheWarningApart) {
    EXPECT_EQ(power_outlook::Shown("two\nlines\tand\x1b[31m"), u"two lines and [31m");
    EXPECT_EQ(power_outlook::Shown("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(power_outlook::Shown("bad \xff byte"), u"bad \ufffd byte");
    // The limit counts the ellipsis: ten letters at 5 keep four and add the mark.
    EXPECT_EQ(power_outlook::Shown("abcdefghij", 5), u"abcd\u2026");
    // A text exactly as long as the limit is left uncut.
    EXPECT_EQ(power_outlook::Shown("abcde", 5), u"abcde");
    // A cut never splits a character outside the basic plane.
    EXPECT_EQ(power_outlook::Shown("abc\xf0\x9f\x94\x8bz", 5), u"abc\u2026");
}

// Every C0 and C1 control character and the line and paragraph separators
// become spaces; their neighbours stay.
TEST(Shown, ControlCharactersAndSeparatorsBecomeSpaces) {
    // The values sit in pairs on the edges of the ranges, such as 0x1F and 0x20 or 0x2029 and
    // 0x202A, so a bound that is off by one fails a case.
    const struct {
        char16_t c;
        bool space;
    } cases[] = {{0x00, true},  {0x1F, true},    {0x20, false},  {0x7E, false},  {0x7F, true},   {0x9F, true},
                 {0xA0, false}, {0x2027, false}, {0x2028, true}, {0x2029, true}, {0x202A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.c});
        // Built from a list of units so that U+0000 is a real middle character; a null-terminated
        // literal would end at it.
        const std::u16string text = {u'a', c.c, u'b'};
        EXPECT_EQ(power_outlook::Shown(EncodeUtf8(text)), c.space ? u"a b" : text);
    }
}

// The cut steps back over a high surrogate only, whatever its value.
TEST(Shown, TheCutKeepsSurrogatePairsWhole) {
    // Six UTF-16 units against a limit of 5: four would stay, but the fourth is the high half of
    // the pair, so it goes too and three letters remain.
    EXPECT_EQ(power_outlook::Shown("abc\xf0\x90\x80\x80z", 5), u"abc\u2026") << "U+10000 after the cut";
    // Here the fourth unit is the low half, so the pair is complete and stays: four units and the
    // mark make 5.
    EXPECT_EQ(power_outlook::Shown("ab\xf0\x90\x80\x80xyz", 5), u"ab\U00010000\u2026")
        << "a whole pair before it";
    EXPECT_EQ(power_outlook::Shown("ab\xf4\x8f\xbf\xbfxyz", 5), u"ab\U0010FFFF\u2026");
    EXPECT_EQ(power_outlook::Shown("abc", 1), u"\u2026");
    // Even a limit of 0 yields the mark, so the result can be one unit longer than asked.
    EXPECT_EQ(power_outlook::Shown("abc", 0), u"\u2026");
    // One unit would stay and it is a high half; stepping back from it must end at an empty text,
    // not run past the start.
    EXPECT_EQ(power_outlook::Shown("\xf0\x90\x80\x80xyz", 2), u"\u2026") << "a pair at the very start";
    EXPECT_EQ(power_outlook::Shown("abcd\xf0\x90\x80\x80", 5), u"abcd\u2026") << "a pair just after the cut";
    // DBFF is the last high surrogate, so a range check that stops one short would leave half a
    // character here.
    EXPECT_EQ(power_outlook::Shown("abc\xf4\x8f\xb0\x80z", 5), u"abc\u2026") << "U+10FC00, high half DBFF";
}

// The smallest list that needs a count: 4 - 3 = 1.
TEST(Warning, CountsTheLocksPastTheThird) {
    const std::vector<platform::LoginInhibitor> four = {
        Lock("shutdown", "A", "", "block"), Lock("shutdown", "B", "", "block"),
        Lock("shutdown", "C", "", "block"), Lock("shutdown", "D", "", "block")};
    EXPECT_EQ(power_outlook::WarningLines(TAbility::Yes, four).back(),
              (power_outlook::TLine{TNote::AndMore, u"", u"", 1}));
    // A block the login manager reports while no listed lock holds it.
    EXPECT_EQ(power_outlook::WarningLines(TAbility::ChallengeBlocked, {}),
              (Lines{{TNote::BlockAsksPassword}, {TNote::OtherProgramBlocks}}));
}

// The middle of the wait's text comes from the locks if one blocks, else from the refusal. With
// Backup listed, the refusal passed along leaves no line.
TEST(BlockedWait, NamesTheBlockersOrElseTheRefusal) {
    EXPECT_EQ(power_outlook::BlockedWaitLines(Backup, "Operation inhibited by ..."),
              (Lines{{TNote::WaitsForBlock},
                     {TNote::BlockedBy, u"Backup tool", u"Copying the photos"},
                     {TNote::PowersOffWhenBlockEnds}}));
    // The refusal's text travels in the line's Who field, the same one that holds a blocker's
    // name.
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, "Operation inhibited by \"Backup\""),
              (Lines{{TNote::WaitsForBlock},
                     {TNote::Refusal, u"Operation inhibited by \"Backup\""},
                     {TNote::PowersOffWhenBlockEnds}}));
    // An empty refusal adds no line at all, so the opening and closing lines stand next to each
    // other.
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, ""),
              (Lines{{TNote::WaitsForBlock}, {TNote::PowersOffWhenBlockEnds}}));
    // A lock's names are shown up to 80 characters, the refusal up to 160.
    EXPECT_EQ(power_outlook::WarningLines(TAbility::Yes, {Lock("shutdown", std::string(80, 'w').c_str(),
                                                               std::string(81, 'y').c_str(), "block")}),
              (Lines{{TNote::BlockedBy, std::u16string(80, u'w'), std::u16string(79, u'y') + u"…"}}));
    // Index 1 is the refusal, right after WaitsForBlock. At 160 characters it is whole; at 161 it
    // becomes 159 and the mark.
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, std::string(160, 'r'))[1].Who, std::u16string(160, u'r'));
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, std::string(161, 'r'))[1].Who,
              std::u16string(159, u'r') + u"…");
}

}  // namespace
