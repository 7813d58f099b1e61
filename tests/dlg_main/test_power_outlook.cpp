// The early warning's lines from the login manager's answers, and what an
// outside program's lock may put in front of the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlg_main/power_outlook.h"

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

platform::LoginInhibitor Lock(const char* what, const char* who, const char* why, const char* mode) {
    return {what, who, why, mode, 1000, 4242};
}

TEST(AbilityOf, ReadsEveryAnswerOfCanPowerOff) {
    EXPECT_EQ(power_outlook::AbilityOf("yes"), TAbility::Yes);
    EXPECT_EQ(power_outlook::AbilityOf("challenge"), TAbility::Challenge);
    EXPECT_EQ(power_outlook::AbilityOf("no"), TAbility::No);
    EXPECT_EQ(power_outlook::AbilityOf("na"), TAbility::NotAvailable);
    EXPECT_EQ(power_outlook::AbilityOf("inhibited"), TAbility::Blocked);
    EXPECT_EQ(power_outlook::AbilityOf("inhibitor-blocked"), TAbility::Blocked);
    EXPECT_EQ(power_outlook::AbilityOf("challenge-inhibitor-blocked"), TAbility::ChallengeBlocked);
    EXPECT_EQ(power_outlook::AbilityOf(""), TAbility::Unknown);
    EXPECT_EQ(power_outlook::AbilityOf("Yes"), TAbility::Unknown);
}

TEST(BlocksShutdown, OnlyABlockOfTheShutdownItself) {
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("sleep:shutdown:idle", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "block-weak")));
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("shutdown", "a", "b", "delay")));
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("sleep:idle", "a", "b", "block")));
    EXPECT_FALSE(power_outlook::BlocksShutdown(Lock("shutdownx", "a", "b", "block")));
    EXPECT_TRUE(power_outlook::ShutdownAmong("sleep:shutdown"));
    EXPECT_FALSE(power_outlook::ShutdownAmong("sleep:idle"));
    EXPECT_FALSE(power_outlook::ShutdownAmong(""));
}

struct WarningCase {
    const char* name;
    TAbility ability;
    Locks locks;
    Lines lines;
};

class Warning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warning, SaysWhatWillHappenAndWhoBlocks) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(power_outlook::WarningLines(c.ability, c.locks), c.lines);
}

const Locks Backup = {Lock("shutdown:sleep", "Backup tool", "Copying the photos", "block")};
const Locks Others = {Lock("sleep", "Halvane", "Counting down", "block-weak"),
                      Lock("shutdown", "Updater", "Installing", "delay")};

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

TEST(Shown, AnOutsideTextCannotBreakTheWarningApart) {
    EXPECT_EQ(power_outlook::Shown("two\nlines\tand\x1b[31m"), u"two lines and [31m");
    EXPECT_EQ(power_outlook::Shown("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(power_outlook::Shown("bad \xff byte"), u"bad \ufffd byte");
    EXPECT_EQ(power_outlook::Shown("abcdefghij", 5), u"abcd\u2026");
    EXPECT_EQ(power_outlook::Shown("abcde", 5), u"abcde");
    // A cut never splits a character outside the basic plane.
    EXPECT_EQ(power_outlook::Shown("abc\xf0\x9f\x94\x8bz", 5), u"abc\u2026");
}

TEST(BlockedWait, NamesTheBlockersOrElseTheRefusal) {
    EXPECT_EQ(power_outlook::BlockedWaitLines(Backup, "Operation inhibited by ..."),
              (Lines{{TNote::WaitsForBlock},
                     {TNote::BlockedBy, u"Backup tool", u"Copying the photos"},
                     {TNote::PowersOffWhenBlockEnds}}));
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, "Operation inhibited by \"Backup\""),
              (Lines{{TNote::WaitsForBlock},
                     {TNote::Refusal, u"Operation inhibited by \"Backup\""},
                     {TNote::PowersOffWhenBlockEnds}}));
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, ""),
              (Lines{{TNote::WaitsForBlock}, {TNote::PowersOffWhenBlockEnds}}));
}

}  // namespace
