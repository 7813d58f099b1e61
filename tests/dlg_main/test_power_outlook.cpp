// The early warning's texts from the login manager's answers, and what an
// outside program's lock may put in front of the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlg_main/power_outlook.h"
#include "platform/utf8.h"

namespace {

using power_outlook::TAbility;
using Locks = std::vector<platform::LoginInhibitor>;
using Lines = std::vector<std::u16string>;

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
    bool italian;
    Lines lines;
};

class Warning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warning, SaysWhatWillHappenAndWhoBlocks) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(power_outlook::WarningLines(c.ability, c.locks, c.italian), c.lines);
}

const Locks Backup = {Lock("shutdown:sleep", "Backup tool", "Copying the photos", "block")};
const Locks Others = {Lock("sleep", "Halvane", "Counting down", "block-weak"),
                      Lock("shutdown", "Updater", "Installing", "delay")};

INSTANTIATE_TEST_SUITE_P(
    Answers, Warning,
    ::testing::Values(
        WarningCase{"YesAndNoLocksIsSilent", TAbility::Yes, {}, false, {}},
        WarningCase{"UnknownIsSilent", TAbility::Unknown, {}, false, {}},
        WarningCase{"OtherLocksAreSilent", TAbility::Yes, Others, false, {}},
        WarningCase{"Challenge", TAbility::Challenge, {}, false, {u"Powering off will ask for a password."}},
        WarningCase{"ChallengeItalian",
                    TAbility::Challenge,
                    {},
                    true,
                    {u"Lo spegnimento chieder\u00e0 una password."}},
        WarningCase{"No", TAbility::No, {}, false, {u"This user may not power the computer off."}},
        WarningCase{
            "NoItalian", TAbility::No, {}, true, {u"Questo utente non pu\u00f2 spegnere il computer."}},
        WarningCase{"NotAvailable",
                    TAbility::NotAvailable,
                    {},
                    false,
                    {u"This computer cannot be powered off from here."}},
        // Debian 12's logind answers "yes" whatever the locks: the list tells.
        WarningCase{"YesWithABlockNamesIt",
                    TAbility::Yes,
                    Backup,
                    false,
                    {u"Blocked by Backup tool: Copying the photos"}},
        WarningCase{"BlockedNamesIt",
                    TAbility::Blocked,
                    Backup,
                    true,
                    {u"Bloccato da Backup tool: Copying the photos"}},
        WarningCase{"BlockedWithNobodyListed",
                    TAbility::Blocked,
                    Others,
                    false,
                    {u"Another program blocks the power-off."}},
        WarningCase{"ChallengeBlocked",
                    TAbility::ChallengeBlocked,
                    Backup,
                    false,
                    {u"Powering off despite the block will ask for a password.",
                     u"Blocked by Backup tool: Copying the photos"}},
        WarningCase{"ManyLocksAreCounted",
                    TAbility::Yes,
                    {Lock("shutdown", "A", "", "block"), Lock("shutdown", "B", "b", "block"),
                     Lock("shutdown", "C", "c", "block-weak"), Lock("shutdown", "D", "d", "block"),
                     Lock("shutdown", "E", "e", "block")},
                    false,
                    {u"Blocked by A", u"Blocked by B: b", u"Blocked by C: c", u"\u2026 and 2 more"}}),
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

// Every C0 and C1 control character and the line and paragraph separators
// become spaces; their neighbours stay.
TEST(Shown, ControlCharactersAndSeparatorsBecomeSpaces) {
    const struct {
        char16_t c;
        bool space;
    } cases[] = {{0x00, true},  {0x1F, true},    {0x20, false},  {0x7E, false},  {0x7F, true},   {0x9F, true},
                 {0xA0, false}, {0x2027, false}, {0x2028, true}, {0x2029, true}, {0x202A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.c});
        const std::u16string text = {u'a', c.c, u'b'};
        EXPECT_EQ(power_outlook::Shown(EncodeUtf8(text)), c.space ? u"a b" : text);
    }
}

// The cut steps back over a high surrogate only, whatever its value.
TEST(Shown, TheCutKeepsSurrogatePairsWhole) {
    EXPECT_EQ(power_outlook::Shown("abc\xf0\x90\x80\x80z", 5), u"abc\u2026") << "U+10000 after the cut";
    EXPECT_EQ(power_outlook::Shown("ab\xf0\x90\x80\x80xyz", 5), u"ab\U00010000\u2026")
        << "a whole pair before it";
    EXPECT_EQ(power_outlook::Shown("ab\xf4\x8f\xbf\xbfxyz", 5), u"ab\U0010FFFF\u2026");
    EXPECT_EQ(power_outlook::Shown("abc", 1), u"\u2026");
}

TEST(Warning, CountsTheLocksPastTheThirdInBothLanguages) {
    const std::vector<platform::LoginInhibitor> four = {
        Lock("shutdown", "A", "", "block"), Lock("shutdown", "B", "", "block"),
        Lock("shutdown", "C", "", "block"), Lock("shutdown", "D", "", "block")};
    EXPECT_EQ(power_outlook::WarningLines(TAbility::Yes, four, false).back(), u"\u2026 and 1 more");
    EXPECT_EQ(power_outlook::WarningLines(TAbility::Yes, four, true).back(), u"\u2026 e altri 1");
    // A block the login manager reports while no listed lock holds it.
    EXPECT_EQ(power_outlook::WarningLines(TAbility::ChallengeBlocked, {}, false),
              (Lines{u"Powering off despite the block will ask for a password.",
                     u"Another program blocks the power-off."}));
}

TEST(BlockedWait, NamesTheBlockersOrElseTheRefusal) {
    EXPECT_EQ(power_outlook::BlockedWaitLines(Backup, "Operation inhibited by ...", false),
              (Lines{u"The power-off waits: another program blocks it.",
                     u"Blocked by Backup tool: Copying the photos",
                     u"The computer powers off as soon as the block ends."}));
    EXPECT_EQ(
        power_outlook::BlockedWaitLines({}, "Operation inhibited by \"Backup\"", true),
        (Lines{u"Lo spegnimento attende: un altro programma lo impedisce.",
               u"Operation inhibited by \"Backup\"", u"Il computer si spegne appena il blocco termina."}));
    // The refusal is shown up to 160 characters.
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, std::string(160, 'r'), false)[1],
              std::u16string(160, u'r'));
    EXPECT_EQ(power_outlook::BlockedWaitLines({}, std::string(161, 'r'), false)[1],
              std::u16string(159, u'r') + u"\u2026");
}

}  // namespace
