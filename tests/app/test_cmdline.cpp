// The command line rules: options, value scanning, the wait, and what an
// error is about.
// Time runs on a fixed clock in Rome's zone, through the system's own
// conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "platform/ascii_text.h"
#include "platform/platform.h"
#include "support/scopes.h"

namespace {

// 15 January 2030, 09:00:00 in Rome (CET, UTC+1).
constexpr std::time_t Now = 1894694400;

// Two conversions, given by position: seconds to local calendar fields first, then fields back to
// seconds. The lambda is there because mktime takes a pointer while the rules hand over a
// reference. Both read the time zone of the process, so the expected waits hold only while
// RomeClock has its zone in place.
const LocalTime RomeTime{
    platform::LocalTimeOf,
    [](std::tm& record) { return std::mktime(&record); },
};

// Holds the time zone for the whole run, not for one test, because the rows of several suites
// count on it.
class RomeClock : public ::testing::Environment {
public:
    // The optional puts off setting the zone until the run starts. A plain member would set it
    // when the object is built, which happens while the program's static objects are still being
    // initialised.
    void SetUp() override { zone_.emplace(halvane_test::CentralEuropeanTime); }
    void TearDown() override { zone_.reset(); }

private:
    std::optional<halvane_test::TimeZoneScope> zone_;
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists to make the registration run during static initialisation, before the tests start; its
// value is not used.
const auto* const RomeClockEnvironment = ::testing::AddGlobalTestEnvironment(new RomeClock);

// Puts a program path in front, as in a real argument list, so that the parser's first option is
// the second element. An empty list of options still gives one argument.
std::vector<std::u16string> Args(const std::vector<std::u16string>& options) {
    std::vector<std::u16string> args{u"/usr/bin/halvane"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// ------------------------------------------------------------- the pass

struct ParseCase {
    // The rows fill these members by position, so the order is part of the table: a member added
    // in the middle would shift the values of the rows written out in braces. The name also
    // becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::u16string> options;
    CommandAction action;
    CommandError error = CommandError::None;
    // The wait when no option sets one, as the NoArguments row expects. Rows that expect an error
    // or a help text keep this value, but it is not compared for them.
    int32_t wait = 60;
    std::vector<uint32_t> pids = {};
    bool config = false;
    // An empty optional means that the option was not given, which differs from an empty text: the
    // Texts row passes an empty /LABEL and expects a label that is present and has no characters.
    std::optional<std::u16string> button = {}, label = {}, title = {};
    // In the order given and with repeats kept, so /NAME a given twice is expected as two entries.
    std::vector<std::u16string> names = {};
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure. Without it
// the row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// /PID 1 /PID 2 ... /PID count, and the ids they give.
std::vector<std::u16string> PidOptions(uint32_t count) {
    std::vector<std::u16string> options;
    // The ids start at 1 because 0 is refused as a process id, and the limit rows must fail on the
    // count and on nothing else. They also stay below OwnPid, which has an error of its own.
    for (uint32_t id = 1; id <= count; ++id) {
        options.push_back(u"/PID");
        const std::string digits = std::to_string(id);
        // Widens each digit to a 16-bit character. That is enough because decimal digits have the
        // same values in both encodings.
        options.emplace_back(digits.begin(), digits.end());
    }
    return options;
}
std::vector<uint32_t> PidList(uint32_t count) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= count; ++id) ids.push_back(id);
    return ids;
}

using A = CommandAction;
using E = CommandError;

// A row that opens the window. Settings not passed here keep their defaults, so the test also
// checks that the options did not touch the configuration flag, the texts or the names.
ParseCase Ok(const char* name, std::vector<std::u16string> options, int32_t wait,
             std::vector<uint32_t> pids = {}) {
    return {name, std::move(options), A::StartWindows, E::None, wait, std::move(pids)};
}
// A zero wait with no process to wait for powers off at once and opens no window. With a /PID or
// /NAME the same zero wait is an Ok or Names row, because the processes still come first.
ParseCase Now0(const char* name, std::vector<std::u16string> options) {
    return {name, std::move(options), A::PowerOffNow, E::None, 0};
}
// Rows for errors state no settings, as the test stops before comparing them.
ParseCase Fails(const char* name, std::vector<std::u16string> options, CommandError error) {
    return {name, std::move(options), A::Error, error};
}
// The names are the last member, behind several that should keep their defaults. Setting them
// afterwards avoids spelling out everything in between.
ParseCase Names(const char* name, std::vector<std::u16string> options, int32_t wait,
                std::vector<std::u16string> names, std::vector<uint32_t> pids = {}) {
    ParseCase c{name, std::move(options), A::StartWindows, E::None, wait, std::move(pids)};
    c.names = std::move(names);
    return c;
}
// The action can be passed because --version ends the pass in the same way as help but reports a
// different action.
ParseCase Helps(const char* name, std::vector<std::u16string> options, A action = A::Help) {
    return {name, std::move(options), action};
}

// The process id the rules are told is the program's own.
constexpr uint32_t OwnPid = 4321;

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Checks one row in stages: the action and error first, then the arguments of an error, and the
// settings last. It leaves early for errors, help and version, whose settings are not part of the
// result it tests.
TEST_P(ParseTest, GivesActionAndSettings) {
    const ParseCase& c = GetParam();
    // The own process id is passed here so that the PidOfHalvaneItself row can be refused. The
    // other suites leave this argument out.
    const CommandLineResult result = ParseCommandLine(Args(c.options), Now, RomeTime, OwnPid);
    // Stops the test on a wrong action, since the branches below choose what to compare by the
    // expected one.
    ASSERT_EQ(result.action, c.action);
    EXPECT_EQ(result.error, c.error);
    if (c.action == A::Error) {
        // The arguments it is about go with it.
        EXPECT_FALSE(result.arguments.empty());
        return;
    }
    EXPECT_TRUE(result.arguments.empty());
    // Only --help itself asks for the text on a terminal.
    EXPECT_EQ(result.terminalHelp, c.action == A::Help && c.options.back() == u"--help");
    if (c.action == A::Help || c.action == A::Version) return;
    EXPECT_EQ(result.settings.wait, c.wait);
    // A moment on the calendar is kept with its wait: the two agree.
    const bool moment = std::any_of(c.options.begin(), c.options.end(), [](const std::u16string& o) {
        return SameIgnoringCase(o, u"/TIME") || SameIgnoringCase(o, u"/DATE");
    });
    // Must stop the test on failure, because the target is dereferenced next. It works both ways:
    // a plain delay must leave the target empty.
    ASSERT_EQ(result.settings.target.has_value(), moment);
    if (moment) {
        // The target is in seconds since the epoch. For /TIME 10:00:00 it lies 3600 after Now, the
        // same number as the wait. TimeEqualToNow has a target too, with a difference of 0.
        EXPECT_EQ(*result.settings.target - Now, c.wait);
    }
    EXPECT_EQ(result.settings.pids, c.pids);
    EXPECT_EQ(result.settings.config, c.config);
    EXPECT_EQ(result.settings.button, c.button);
    EXPECT_EQ(result.settings.label, c.label);
    EXPECT_EQ(result.settings.title, c.title);
    EXPECT_EQ(result.settings.names, c.names);
}

// The fields of /DELAY add up as hours, minutes and seconds: 596523:14:07 is 2147482800 + 840 + 7
// = 2147483647, the largest signed 32-bit wait, and one second more is refused. A bad field
// outranks a wait that is too long, so 99999999999:60:0 is an illegal delay. A day past the end of
// its month carries over: 31/4/2030 becomes 1 May, 106 days less 9 hours away and one hour less
// again for summer time, 9122400 seconds. A repeated /TIME keeps fields left empty: 10:30:15 and
// then 11:: gives 11:30:15, or 9015.
const ParseCase ParseCases[] = {
    Ok("NoArguments", {}, 60),
    // Names: whole arguments, letter case ignored.
    Ok("LowerCaseDelays", {u"/delays", u"5"}, 5),
    Ok("MixedCaseDelay", {u"/DeLaY", u"1:30"}, 90),
    Fails("PrefixOfName", {u"/DELA", u"5"}, E::UnknownArgument),
    Fails("NameWithoutSlash", {u"DELAYS", u"5"}, E::UnknownArgument),
    Fails("NameWithTrailingText", {u"/DELAYSX", u"5"}, E::UnknownArgument),
    Fails("EmptyArgument", {u""}, E::UnknownArgument),
    Fails("NonAsciiLookalike", {u"/DELAY\u017F", u"5"}, E::UnknownArgument),
    // /DELAY forms.
    Fails("DelaySecondsOver59", {u"/DELAY", u"90"}, E::IllegalDelay),
    Ok("DelaySeconds", {u"/DELAY", u"59"}, 59),
    Ok("DelayMinutesSeconds", {u"/DELAY", u"1:30"}, 90),
    Ok("DelayLargestFields", {u"/DELAY", u"0:59:59"}, 3599),
    Fails("DelayMinutesOver59", {u"/DELAY", u"0:60:00"}, E::IllegalDelay),
    Fails("DelaySecondsOfThreeFieldsOver59", {u"/DELAY", u"0:00:60"}, E::IllegalDelay),
    Fails("DelaySecondsOfTwoFieldsOver59", {u"/DELAY", u"1:60"}, E::IllegalDelay),
    // /PID and /NAME can be given again and again, and keep no other
    // option from being given once.
    {"PidAndNameBeforeEveryOther",
     {u"/PID", u"5", u"/NAME", u"a", u"/BUTTON", u"b", u"/CONFIG", u"/DELAY", u"1", u"/LABEL", u"l",
      u"/TITLE", u"t", u"/PID", u"6", u"/NAME", u"a"},
     A::StartWindows,
     E::None,
     1,
     {5, 6},
     true,
     u"b",
     u"l",
     u"t",
     {u"a", u"a"}},
    Ok("DelayHours", {u"/DELAY", u"2:0:0"}, 7200),
    Ok("DelayTwoDigitFields", {u"/DELAY", u"1:02:03"}, 3723),
    Ok("DelaySurroundingBlanks", {u"/DELAY", u" 1: 2: 3 "}, 3723),
    Ok("DelayUnreadFieldStaysZero", {u"/DELAY", u"2:"}, 120),
    Ok("DelayEmptyTrailingFields", {u"/DELAY", u"1::"}, 3600),
    // Anything the form does not read is refused: read as far as digits go,
    // each of these would be a shorter wait, most an immediate power-off.
    Fails("DelayDecimalPoint", {u"/DELAY", u"0.5"}, E::IllegalDelay),
    Fails("DelayHex", {u"/DELAY", u"0x10"}, E::IllegalDelay),
    Fails("DelayTrailingText", {u"/DELAY", u" 1: 2: 3 left"}, E::IllegalDelay),
    Fails("DelayTrailingColonText", {u"/DELAY", u"1:30x"}, E::IllegalDelay),
    Fails("DelayBlankBeforeColon", {u"/DELAY", u"1 :30"}, E::IllegalDelay),
    Fails("DelayNumberAfterEmptyField", {u"/DELAY", u"1::30"}, E::IllegalDelay),
    Fails("DelaySecondNumber", {u"/DELAY", u"30 5"}, E::IllegalDelay),
    Fails("DelayPlusSigns", {u"/DELAY", u"+1:+2:+3"}, E::IllegalDelay),
    Fails("DelayLoneSign", {u"/DELAY", u"1:-"}, E::IllegalDelay),
    Fails("DelayFourFields", {u"/DELAY", u"1:2:3:4"}, E::IllegalDelay),
    Fails("DelayEmpty", {u"/DELAY", u""}, E::IllegalDelay),
    Fails("DelayBlank", {u"/DELAY", u"   "}, E::IllegalDelay),
    Fails("DelayNoNumber", {u"/DELAY", u"x:1"}, E::IllegalDelay),
    Fails("DelayMinutes60", {u"/DELAY", u"60:00"}, E::IllegalDelay),
    Fails("DelayNegativeHours", {u"/DELAY", u"-1:0:0"}, E::IllegalDelay),
    Fails("DelayNegativeSeconds", {u"/DELAY", u"-5"}, E::IllegalDelay),
    Ok("DelayLargestWait", {u"/DELAY", u"596523:14:07"}, 2147483647),
    Fails("DelayTotalPastSigned32", {u"/DELAY", u"596523:14:08"}, E::WaitTooLong),
    Fails("DelayHoursPastSigned32Seconds", {u"/DELAY", u"2147483647:0:0"}, E::WaitTooLong),
    Fails("DelayHoursTooLongFor32Bits", {u"/DELAY", u"99999999999:0:0"}, E::WaitTooLong),
    Fails("DelayHoursTooLongThenBadMinutes", {u"/DELAY", u"99999999999:60:0"}, E::IllegalDelay),
    Fails("DelayHoursTooLongThenText", {u"/DELAY", u"99999999999:0:0x"}, E::IllegalDelay),
    Fails("DelayMinutesTooLongFor32Bits", {u"/DELAY", u"4294967296:0"}, E::IllegalDelay),
    Fails("DelaySecondsTooLongFor32Bits", {u"/DELAY", u"0:0:4294967296"}, E::IllegalDelay),
    // /DELAYS.
    Fails("DelaysLetters", {u"/DELAYS", u"abc"}, E::IllegalDelay),
    Fails("DelaysEmpty", {u"/DELAYS", u""}, E::IllegalDelay),
    Ok("DelaysNoUpperRangeCheck", {u"/DELAYS", u"100000"}, 100000),
    Ok("DelaysLargestWait", {u"/DELAYS", u"2147483647"}, 2147483647),
    Fails("DelaysPastSigned32", {u"/DELAYS", u"2147483648"}, E::WaitTooLong),
    Fails("DelaysNegativeWouldWrap", {u"/DELAYS", u"-1"}, E::IllegalDelay),
    Fails("DelaysTooLongFor32Bits", {u"/DELAYS", u"4294967296"}, E::WaitTooLong),
    Fails("DelaysTooLongWithText", {u"/DELAYS", u"4294967296s"}, E::IllegalDelay),
    Ok("DelaysSurroundingBlanks", {u"/DELAYS", u" 7 "}, 7),
    Fails("DelaysPlusSign", {u"/DELAYS", u"+7"}, E::IllegalDelay),
    Fails("DelaysMinusZero", {u"/DELAYS", u"-0"}, E::IllegalDelay),
    Fails("DelaysClockForm", {u"/DELAYS", u"00:10:00"}, E::IllegalDelay),
    Fails("DelaysMinutesForm", {u"/DELAYS", u"0:30"}, E::IllegalDelay),
    Fails("DelaysHex", {u"/DELAYS", u"0x10"}, E::IllegalDelay),
    Fails("DelaysDecimalComma", {u"/DELAYS", u"0,5"}, E::IllegalDelay),
    Fails("DelaysDecimalPoint", {u"/DELAYS", u"5.5"}, E::IllegalDelay),
    Fails("DelaysExponent", {u"/DELAYS", u"1e3"}, E::IllegalDelay),
    Fails("DelaysSecondNumber", {u"/DELAYS", u"10 20"}, E::IllegalDelay),
    Fails("DelaysUnit", {u"/DELAYS", u"30s"}, E::IllegalDelay),
    Now0("DelaysZero", {u"/DELAYS", u"0"}),
    Now0("DelaysZeroWithBlanks", {u"/DELAYS", u" 0 "}),
    Now0("DelayZero", {u"/DELAY", u"0:0:0"}),
    Ok("DelaysZeroWithPid", {u"/DELAYS", u"0", u"/PID", u"1234"}, 0, {1234}),
    Ok("PidThenDelaysZero", {u"/PID", u"1234", u"/DELAYS", u"0"}, 0, {1234}),
    {"ConfigDelaysZero", {u"/CONFIG", u"/DELAYS", u"0"}, A::PowerOffNow, E::None, 0, {}, true},
    {"DelaysZeroConfig", {u"/DELAYS", u"0", u"/CONFIG"}, A::PowerOffNow, E::None, 0, {}, true},
    // Conflicts and duplicates, both orders.
    Fails("DelayTwice", {u"/DELAY", u"10", u"/DELAY", u"20"}, E::ConflictingArguments),
    Fails("DelayThenDelays", {u"/DELAY", u"10", u"/DELAYS", u"20"}, E::ConflictingArguments),
    Fails("DelaysThenDelay", {u"/DELAYS", u"10", u"/DELAY", u"20"}, E::ConflictingArguments),
    Fails("TimeThenDelays", {u"/TIME", u"12:00:00", u"/DELAYS", u"5"}, E::ConflictingArguments),
    Fails("DelaysThenTime", {u"/DELAYS", u"5", u"/TIME", u"12:00:00"}, E::ConflictingArguments),
    Fails("DateThenDelay", {u"/DATE", u"1/2/2030", u"/DELAY", u"5"}, E::ConflictingArguments),
    Fails("DelayThenDate", {u"/DELAY", u"5", u"/DATE", u"1/2/2030"}, E::ConflictingArguments),
    Fails("ConflictBeforeMissingValue", {u"/DELAYS", u"5", u"/DELAY"}, E::ConflictingArguments),
    Fails("TitleTwice", {u"/TITLE", u"a", u"/TITLE", u"b"}, E::DuplicatedArgument),
    Fails("ButtonTwice", {u"/BUTTON", u"a", u"/button", u"b"}, E::DuplicatedArgument),
    Fails("LabelTwice", {u"/LABEL", u"a", u"/LABEL", u"a"}, E::DuplicatedArgument),
    Fails("ConfigTwice", {u"/CONFIG", u"/config"}, E::DuplicatedArgument),
    Fails("DuplicateBeforeMissingValue", {u"/TITLE", u"a", u"/TITLE"}, E::DuplicatedArgument),
    // /TIME and /DATE; now is 09:00:00 on 15 January 2030.
    Ok("TimeLaterToday", {u"/TIME", u"10:00:00"}, 3600),
    Ok("TimeRepeatedLaterWins", {u"/TIME", u"10:00:00", u"/TIME", u"11:00:00"}, 7200),
    Ok("TimeUnreadFieldsKeepEarlierTime", {u"/TIME", u"10:30:15", u"/TIME", u"11::"}, 9015),
    Ok("TimeEmptyMinutesAndSeconds", {u"/TIME", u"10::"}, 3600),
    Fails("TimeAlreadyPastToday", {u"/TIME", u"8:00:00"}, E::TimeExceeded),
    Now0("TimeEqualToNow", {u"/TIME", u"9:00:00"}),
    Fails("TimeTwoFields", {u"/TIME", u"10:00"}, E::IllegalTime),
    Fails("TimeHour24", {u"/TIME", u"24:00:00"}, E::IllegalTime),
    Fails("TimeMinute60", {u"/TIME", u"10:60:00"}, E::IllegalTime),
    Fails("TimeSecond60", {u"/TIME", u"10:00:60"}, E::IllegalTime),
    Fails("TimeNegativeSecond", {u"/TIME", u"10:00:-1"}, E::IllegalTime),
    Fails("TimeNoHour", {u"/TIME", u"::"}, E::IllegalTime),
    Fails("TimeHourTooLongFor32Bits", {u"/TIME", u"99999999999:0:0"}, E::IllegalTime),
    Ok("TimeSurroundingBlanks", {u"/TIME", u" 10:00:00 "}, 3600),
    Fails("TimeTrailingText", {u"/TIME", u"10:00:00pm"}, E::IllegalTime),
    Fails("TimeDecimalSeconds", {u"/TIME", u"10:00:00.5"}, E::IllegalTime),
    Fails("TimeSign", {u"/TIME", u"+10:00:00"}, E::IllegalTime),
    Fails("TimeNumberAfterEmptyField", {u"/TIME", u"10::30"}, E::IllegalTime),
    Ok("DateAloneIsMidnight", {u"/DATE", u"24/12/2030"}, 29602800),
    Ok("DateDayCarriesIntoNextMonth", {u"/DATE", u"31/4/2030"}, 9122400),
    Ok("DateThenTimeDayCarry", {u"/DATE", u"31/2/2030", u"/TIME", u"10:00:00"}, 4064400),
    Ok("TimeThenDateOverwritesToday", {u"/TIME", u"10:00:00", u"/DATE", u"31/2/2030"}, 4064400),
    Ok("DateInSummerTime", {u"/DATE", u"1/7/2030", u"/TIME", u"12:00:00"}, 14436000),
    Fails("DateMonth13", {u"/DATE", u"1/13/2030"}, E::InvalidDate),
    Fails("DateDashes", {u"/DATE", u"1-1-2030"}, E::InvalidDate),
    Fails("DateThreeSlashes", {u"/DATE", u"1/1/2030/"}, E::InvalidDate),
    Fails("DateMissingMonth", {u"/DATE", u"1//2030"}, E::InvalidDate),
    Fails("DateDay0", {u"/DATE", u"0/1/2030"}, E::InvalidDate),
    Fails("DateDay32", {u"/DATE", u"32/1/2030"}, E::InvalidDate),
    Fails("DateYear1899", {u"/DATE", u"1/1/1899"}, E::InvalidDate),
    // 1900 is a year the option takes: the date is only long past.
    Fails("DateYear1900", {u"/DATE", u"1/1/1900"}, E::TimeExceeded),
    Fails("DateYearTooLongFor32Bits", {u"/DATE", u"1/1/99999999999"}, E::WaitTooLong),
    Fails("DateDayTooLongFor32Bits", {u"/DATE", u"99999999999/1/2030"}, E::InvalidDate),
    Fails("DateYearTooLongBadMonth", {u"/DATE", u"1/13/99999999999"}, E::InvalidDate),
    Ok("DateSurroundingBlanks", {u"/DATE", u" 24/12/2030 "}, 29602800),
    Fails("DateTrailingText", {u"/DATE", u"24/12/2030x"}, E::InvalidDate),
    Fails("DateTwoDigitYearAndMore", {u"/DATE", u"24/12/20 30"}, E::InvalidDate),
    Fails("DateSign", {u"/DATE", u"+24/12/2030"}, E::InvalidDate),
    Fails("DateInThePast", {u"/DATE", u"1/1/1960"}, E::TimeExceeded),
    Fails("DateYesterday", {u"/DATE", u"14/1/2030", u"/TIME", u"23:59:59"}, E::TimeExceeded),
    Fails("DateLargestYear", {u"/DATE", u"1/1/2147483647"}, E::WaitTooLong),
    Fails("DateWaitPastSigned32", {u"/DATE", u"1/1/2100"}, E::WaitTooLong),
    Fails("DateAndTimePastSigned32", {u"/TIME", u"10:00:00", u"/DATE", u"1/1/2100"}, E::WaitTooLong),
    Fails("DateLastMomentOfTheRange", {u"/DATE", u"31/12/2999", u"/TIME", u"23:59:59"}, E::WaitTooLong),
    Fails("DateAfterTheRange", {u"/DATE", u"1/1/3000"}, E::WaitTooLong),
    // /PID.
    Ok("Pid", {u"/PID", u"4242", u"/DELAYS", u"30"}, 30, {4242}),
    Ok("PidRepeatedKeepsBoth", {u"/PID", u"12", u"/PID", u"12"}, 60, {12, 12}),
    Ok("PidOrderKept", {u"/PID", u"3", u"/PID", u"1", u"/PID", u"2"}, 60, {3, 1, 2}),
    Ok("PidLargest", {u"/PID", u"4294967295"}, 60, {4294967295u}),
    Fails("PidZero", {u"/PID", u"0"}, E::InvalidProcessId),
    // Halvane's own process would be waited for for ever; process 1 may stay.
    Fails("PidOfHalvaneItself", {u"/PID", u"12", u"/PID", u"4321"}, E::OwnProcess),
    Ok("PidOfInitStays", {u"/PID", u"1"}, 60, {1}),
    Fails("PidLetters", {u"/PID", u"abc"}, E::InvalidProcessId),
    Fails("PidEmpty", {u"/PID", u""}, E::InvalidProcessId),
    Fails("PidTooLongFor32Bits", {u"/PID", u"4294967296"}, E::InvalidProcessId),
    // /NAME: repeatable, any case, with /PID; a zero wait then still waits.
    Names("Name", {u"/NAME", u"make"}, 60, {u"make"}),
    Names("NameLowerCaseOptionRepeated", {u"/name", u"make", u"/Name", u"ffmpeg"}, 60, {u"make", u"ffmpeg"}),
    Names("NameKeepsItsValueAsGiven", {u"/NAME", u"My App (2).exe"}, 60, {u"My App (2).exe"}),
    Names("NameWithPidAndZeroDelay", {u"/NAME", u"make", u"/PID", u"12", u"/DELAYS", u"0"}, 0, {u"make"},
          {12}),
    Fails("NameEmpty", {u"/NAME", u""}, E::InvalidProcessName),
    Fails("NameMissing", {u"/NAME"}, E::MissingArgument),
    Ok("PidSurroundingBlanks", {u"/PID", u" 4242 "}, 60, {4242}),
    Fails("PidTrailingText", {u"/PID", u"12abc"}, E::InvalidProcessId),
    Fails("PidNegativeWouldWrap", {u"/PID", u"-1"}, E::InvalidProcessId),
    Fails("PidPlusSign", {u"/PID", u"+12"}, E::InvalidProcessId),
    Fails("PidSecondNumber", {u"/PID", u"12 13"}, E::InvalidProcessId),
    // One wait covers 63 processes; the 64th /PID is refused with the limit.
    Ok("PidsAtTheLimit", PidOptions(63), 60, PidList(63)),
    Fails("PidsPastTheLimit", PidOptions(64), E::TooManyProcesses),
    // A value-taking option as the last argument.
    Fails("ButtonLast", {u"/BUTTON"}, E::MissingArgument),
    Fails("PidLast", {u"/PID"}, E::MissingArgument),
    Fails("DateLast", {u"/DATE"}, E::MissingArgument),
    Fails("DelaysLast", {u"/DELAYS"}, E::MissingArgument),
    Fails("TitleLastAfterOthers", {u"/TIME", u"10:00:00", u"/TITLE"}, E::MissingArgument),
    // Help, and what comes before it.
    Helps("Help", {u"/HELP"}),
    Helps("HelpLowerCase", {u"/help"}),
    Helps("H", {u"/h"}),
    Helps("QuestionMark", {u"/?"}),
    Helps("HelpBeforeUnknown", {u"/HELP", u"/X"}),
    Helps("HelpAfterGoodOptions", {u"/DELAYS", u"0", u"/HELP"}),
    Fails("UnknownBeforeHelp", {u"/X", u"/HELP"}, E::UnknownArgument),
    Fails("BadValueBeforeHelp", {u"/DELAY", u"90", u"/HELP"}, E::IllegalDelay),
    // The long forms, read where they stand like /HELP, spelt in lower case.
    Helps("LongHelp", {u"--help"}),
    Helps("LongHelpAfterGoodOptions", {u"/DELAYS", u"0", u"--help"}),
    Helps("Version", {u"--version"}, A::Version),
    Helps("VersionBeforeUnknown", {u"--version", u"/X"}, A::Version),
    Helps("HelpBeforeVersion", {u"/HELP", u"--version"}),
    Fails("UnknownBeforeVersion", {u"/X", u"--version"}, E::UnknownArgument),
    Fails("LongHelpInCapitals", {u"--HELP"}, E::UnknownArgument),
    Fails("SingleDashVersion", {u"-version"}, E::UnknownArgument),
    Fails("QuestionMarkWithMore", {u"/??"}, E::UnknownArgument),
    // Texts: the value is the next argument, whatever it looks like.
    {"ButtonTakesOptionNameAsText",
     {u"/BUTTON", u"/CONFIG"},
     A::StartWindows,
     E::None,
     60,
     {},
     false,
     u"/CONFIG"},
    {"Texts",
     {u"/TITLE", u"Spegnimento \u00e8 vicino", u"/LABEL", u"", u"/BUTTON", u"Stop"},
     A::StartWindows,
     E::None,
     60,
     {},
     false,
     u"Stop",
     u"",
     u"Spegnimento \u00e8 vicino"},
    {"Config", {u"/CONFIG"}, A::StartWindows, E::None, 60, {}, true},
    // The first error ends the pass.
    Fails("FirstErrorWins", {u"/DELAY", u"90", u"/X"}, E::IllegalDelay),
};

// Each row becomes a test of its own, named after the row, so one can be run or filtered alone.
// The name is turned into a std::string because that is the type GoogleTest expects from the
// function.
INSTANTIATE_TEST_SUITE_P(Options, ParseTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------ /IDLE and /QUIET

struct ConditionCase {
    // Filled by position, like ParseCase. The error comes early here, so a failing row can stop
    // after it.
    const char* name;
    std::vector<std::u16string> options;
    CommandError error = CommandError::None;
    // Minutes, empty when the option was not given. Rows about one condition thereby also check
    // that the other one stayed unset.
    std::optional<int32_t> idle = {}, quiet = {};
    // In the order processor, network, disk, as the QuietWithLimits row shows with 25, 100 and 1.
    // Left empty, the row expects the limits that apply when none is given.
    condition_rules::TLimits limits = {};
    int32_t wait = 60;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class ConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// Keeps conditions apart from the main table, because they change what a zero wait means:
// PowerOffNow is not expected for any row here.
TEST_P(ConditionTest, ReadsMinutesAndLimits) {
    const ConditionCase& c = GetParam();
    const CommandLineResult result = ParseCommandLine(Args(c.options), Now, RomeTime);
    EXPECT_EQ(result.error, c.error);
    // After an error the settings may be half filled, so nothing beyond the action is compared.
    if (c.error != E::None) {
        EXPECT_EQ(result.action, A::Error);
        return;
    }
    // A condition always opens the window, a zero countdown after it too.
    EXPECT_EQ(result.action, A::StartWindows);
    // Comparing the optionals as a whole catches both a wrong number and a value where none was
    // asked for.
    EXPECT_EQ(result.settings.idleMinutes, c.idle);
    EXPECT_EQ(result.settings.quietMinutes, c.quiet);
    EXPECT_EQ(result.settings.quietLimits, c.limits);
    EXPECT_EQ(result.settings.wait, c.wait);
}

// The longest time is 35791394 minutes because 35791394 * 60 = 2147483640 still fits a signed
// 32-bit number of seconds, while one minute more gives 2147483700 and does not. Limits start at 1
// and end at 100 for /CPU and at 1048576 for /NET and /DISK; the rows test each end and the first
// value past it. A limit may stand before its /QUIET, so a missing /QUIET can be judged only after
// the last argument. The row with /DISK 5 alone expects 10 and 20 for the other two limits.
const ConditionCase ConditionCases[] = {
    {"Idle", {u"/IDLE", u"15"}, E::None, 15},
    {"IdleLowerCase", {u"/idle", u" 1 "}, E::None, 1},
    {"IdleLongest", {u"/IDLE", u"35791394"}, E::None, 35791394},
    {"Quiet", {u"/QUIET", u"10"}, E::None, {}, 10},
    {"QuietWithLimits",
     {u"/CPU", u"25", u"/QUIET", u"3", u"/NET", u"100", u"/DISK", u"1"},
     E::None,
     {},
     3,
     {25, 100, 1}},
    {"LimitsAtTheirLargest",
     {u"/QUIET", u"1", u"/CPU", u"100", u"/NET", u"1048576", u"/DISK", u"1048576"},
     E::None,
     {},
     1,
     {100, 1048576, 1048576}},
    {"AllConditionsWithADelay",
     {u"/PID", u"12", u"/NAME", u"ffmpeg", u"/IDLE", u"5", u"/QUIET", u"2", u"/DELAYS", u"0"},
     E::None,
     5,
     2,
     {},
     0},
    {"IdleBeforeAZeroDelay", {u"/IDLE", u"5", u"/DELAYS", u"0"}, E::None, 5, {}, {}, 0},
    {"QuietBeforeAZeroDelay", {u"/QUIET", u"5", u"/DELAY", u"0"}, E::None, {}, 5, {}, 0},
    // Bad minutes: zero, negative, not a whole number, too many.
    {"IdleZero", {u"/IDLE", u"0"}, E::IllegalMinutes},
    {"IdleNegative", {u"/IDLE", u"-5"}, E::IllegalMinutes},
    {"QuietPlusSign", {u"/QUIET", u"+5"}, E::IllegalMinutes},
    {"QuietFraction", {u"/QUIET", u"1.5"}, E::IllegalMinutes},
    {"QuietWord", {u"/QUIET", u"ten"}, E::IllegalMinutes},
    {"QuietEmpty", {u"/QUIET", u""}, E::IllegalMinutes},
    {"IdleTooMany", {u"/IDLE", u"35791395"}, E::IllegalMinutes},
    {"IdleTooLongForDigits", {u"/IDLE", u"99999999999"}, E::IllegalMinutes},
    {"IdleMissing", {u"/IDLE"}, E::MissingArgument},
    // Bad limits.
    {"CpuZero", {u"/QUIET", u"1", u"/CPU", u"0"}, E::IllegalLimit},
    {"CpuAboveAll", {u"/QUIET", u"1", u"/CPU", u"101"}, E::IllegalLimit},
    {"NetNotANumber", {u"/QUIET", u"1", u"/NET", u"20k"}, E::IllegalLimit},
    {"NetTooLarge", {u"/QUIET", u"1", u"/NET", u"1048577"}, E::IllegalLimit},
    {"DiskNegative", {u"/QUIET", u"1", u"/DISK", u"-2"}, E::IllegalLimit},
    {"DiskTooLarge", {u"/QUIET", u"1", u"/DISK", u"1048577"}, E::IllegalLimit},
    {"DiskFraction", {u"/QUIET", u"1", u"/DISK", u"0.5"}, E::IllegalLimit},
    // A limit means nothing without /QUIET, wherever it stands.
    {"LimitWithoutQuiet", {u"/IDLE", u"5", u"/CPU", u"20"}, E::LimitWithoutQuiet},
    {"QuietAfterItsLimit", {u"/DISK", u"5", u"/QUIET", u"1"}, E::None, {}, 1, {10, 20, 5}},
    // Twice, and with what they exclude.
    {"IdleTwice", {u"/IDLE", u"1", u"/IDLE", u"2"}, E::DuplicatedArgument},
    {"CpuTwice", {u"/QUIET", u"1", u"/CPU", u"1", u"/CPU", u"2"}, E::DuplicatedArgument},
    {"IdleAfterTime", {u"/TIME", u"23:00:00", u"/IDLE", u"1"}, E::ConflictingArguments},
    {"TimeAfterQuiet", {u"/QUIET", u"1", u"/TIME", u"23:00:00"}, E::ConflictingArguments},
    {"DateAfterIdle", {u"/IDLE", u"1", u"/DATE", u"1/1/2031"}, E::ConflictingArguments},
    {"QuietAfterDate", {u"/DATE", u"1/1/2031", u"/QUIET", u"1"}, E::ConflictingArguments},
    {"ConfigAfterIdle", {u"/IDLE", u"1", u"/CONFIG"}, E::ConflictingArguments},
    {"QuietAfterConfig", {u"/CONFIG", u"/QUIET", u"1"}, E::ConflictingArguments},
};

// A separate suite name keeps these rows apart from the option rows in the test list, where a name
// need be unique only within its own table.
INSTANTIATE_TEST_SUITE_P(Conditions, ConditionTest, ::testing::ValuesIn(ConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------- local time passed in

// /TIME alone takes today's date from localtime(now), and the wait comes
// from mktime with daylight saving left to the library.
TEST(ParseTimeConversion, UsesTheGivenConversionsAndNow) {
    // Both records are declared before the fake conversions, which hold references to them and
    // write to them during the parse.
    std::vector<std::time_t> asked;
    std::tm seenByMktime{};
    const LocalTime fake{
        [&](std::time_t t, std::tm& out) {
            asked.push_back(t);
            // Clears every field first, which leaves tm_isdst at 0. The negative value checked at
            // the end can then have come from the rules alone.
            out = {};
            // The C library counts months from 0 and years from 1900, so this is 5 July 2040. The
            // date has nothing to do with the time passed in, which shows that today comes from
            // the conversion and not from a calculation of the rules' own.
            out.tm_mday = 5;
            out.tm_mon = 6;
            out.tm_year = 140;
            return true;
        },
        [&](std::tm& record) {
            // Copies the fields as the rules filled them in. The real mktime would be free to
            // normalise the record, and this fake leaves it alone.
            seenByMktime = record;
            // A fixed answer unrelated to the fields. With now at 1000000 the wait must be 1000500
            // - 1000000 = 500, so the test sees that the wait is the plain difference.
            return std::time_t{1000500};
        },
    };
    const CommandLineResult result = ParseCommandLine(Args({u"/TIME", u"1:2:3"}), 1000000, fake);
    ASSERT_EQ(result.action, A::StartWindows);
    EXPECT_EQ(result.settings.wait, 500);
    // The moment itself goes with the wait, for the wall clock.
    EXPECT_EQ(result.settings.target, std::optional<int64_t>(1000500));
    // The list has one entry, so the comparison also proves that the conversion was asked exactly
    // once, and for the given now.
    EXPECT_EQ(asked, std::vector<std::time_t>{1000000});
    // The time is the one from the argument and the date the one from the fake, both in a single
    // record: the option replaces the hours, minutes and seconds and leaves the day alone.
    EXPECT_EQ(seenByMktime.tm_hour, 1);
    EXPECT_EQ(seenByMktime.tm_min, 2);
    EXPECT_EQ(seenByMktime.tm_sec, 3);
    EXPECT_EQ(seenByMktime.tm_mday, 5);
    EXPECT_EQ(seenByMktime.tm_mon, 6);
    EXPECT_EQ(seenByMktime.tm_year, 140);
    // A negative value tells mktime to find out for itself whether summer time applies on that
    // date. With 0 a moment in summer would come out an hour off in zones that change their
    // clocks.
    EXPECT_LT(seenByMktime.tm_isdst, 0);
}

// The date is within the range of years, so the parse gets as far as the conversion. mktime
// reports failure as -1, and as now is 0 that also lies before now; the result is an error and not
// a negative wait.
TEST(ParseTimeConversion, ConversionFailureIsTimeExceeded) {
    const LocalTime failing{
        [](std::time_t, std::tm& out) {
            out = {};
            out.tm_mday = 1;
            out.tm_year = 130;
            return true;
        },
        [](std::tm&) { return std::time_t{-1}; },
    };
    const CommandLineResult result = ParseCommandLine(Args({u"/DATE", u"1/1/2030"}), 0, failing);
    EXPECT_EQ(result.error, E::TimeExceeded);
}

// The range of target years is the rules' own, so that Linux (glibc converts
// any year) and Windows (its C runtime converts up to 3000) answer alike: the
// last year of the range is converted, a later one is refused unconverted.
TEST(ParseTimeConversion, YearsAfterTheRangeAreRefusedBeforeAnyConversion) {
    const struct {
        const char* date;
        // Whether the second conversion is expected to run at all. The error alone could not show
        // this, as a moment that was converted and found too far away gives WaitTooLong as well.
        bool converted;
        CommandError error;
    } cases[] = {
        {"31/12/2999", true, E::None},
        {"1/1/3000", false, E::WaitTooLong},
        {"1/1/2147483647", false, E::WaitTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Declared inside the loop so that each row starts from false and cannot inherit the call
        // of the row before.
        bool converted = false;
        // The first conversion reports failure, yet the 2999 row is expected to succeed: a full
        // /DATE does not depend on knowing today.
        const LocalTime recording{
            [](std::time_t, std::tm&) { return false; },
            [&](std::tm&) {
                converted = true;
                // A moment close to now, which is 0 here. It keeps the wait at 1000 seconds, so
                // the 2999 row passes; with a real conversion the same date is refused for its
                // length, as the main table shows.
                return std::time_t{1000};
            },
        };
        // Widens the date character by character, which is enough for digits and slashes. The
        // length is counted up to the closing zero.
        const std::u16string date(c.date, c.date + std::char_traits<char>::length(c.date));
        const CommandLineResult result = ParseCommandLine(Args({u"/DATE", date}), 0, recording);
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(result.error, c.error);
    }
}

// ---------------------------------------------------- what an error is about

struct ErrorCase {
    // Each row pairs an error with the exact text expected for it, so a change in quoting or order
    // shows up here and not in the main table, which checks merely that the text is not empty.
    const char* name;
    std::vector<std::u16string> options;
    const char16_t* arguments;  // the second line of the box: what was wrong
    CommandError error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorArgumentsTest : public ::testing::TestWithParam<ErrorCase> {};

// The error code is compared as well as the text, because several errors name the same kind of
// arguments: /DELAYS with its value could be an illegal delay or a wait that is too long.
TEST_P(ErrorArgumentsTest, NameTheErrorAndWhatItIsAbout) {
    const ErrorCase& c = GetParam();
    const CommandLineResult result = ParseCommandLine(Args(c.options), Now, RomeTime);
    EXPECT_EQ(result.action, A::Error);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.arguments, c.arguments);
}

// Errors about an option name it as it was typed, so /delay stays in lower case; errors about a
// value add the value. A value is quoted when it is empty or holds a blank, a tab or a carriage
// return, but a backspace does not bring quotes. When both a date and a time were given, the date
// comes first even if /TIME was typed first. For too many processes the text is the first /PID
// over the limit, number 64, and not the whole list.
const ErrorCase ErrorCases[] = {
    {"Unknown", {u"/X"}, u"/X", E::UnknownArgument},
    {"UnknownEmpty", {u""}, u"\"\"", E::UnknownArgument},
    {"Conflicting", {u"/DELAY", u"1", u"/delay", u"1"}, u"/delay", E::ConflictingArguments},
    {"Missing", {u"/LABEL"}, u"/LABEL", E::MissingArgument},
    {"Duplicated", {u"/CONFIG", u"/CONFIG"}, u"/CONFIG", E::DuplicatedArgument},
    {"Date", {u"/DATE", u"x"}, u"/DATE x", E::InvalidDate},
    {"Delay", {u"/DELAYS", u"00:10:00"}, u"/DELAYS 00:10:00", E::IllegalDelay},
    {"DelayWithBlanksQuoted", {u"/DELAYS", u"10 20"}, u"/DELAYS \"10 20\"", E::IllegalDelay},
    {"DelayWithATabQuoted", {u"/DELAYS", u"1\tx"}, u"/DELAYS \"1\tx\"", E::IllegalDelay},
    {"DelayWithALineBreakQuoted", {u"/DELAYS", u"1\rx"}, u"/DELAYS \"1\rx\"", E::IllegalDelay},
    {"DelayWithAControlCharacterUnquoted", {u"/DELAYS", u"1\b"}, u"/DELAYS 1\b", E::IllegalDelay},
    {"DelayEmptyQuoted", {u"/DELAY", u""}, u"/DELAY \"\"", E::IllegalDelay},
    {"Time", {u"/TIME", u"x"}, u"/TIME x", E::IllegalTime},
    {"Pid", {u"/PID", u"x"}, u"/PID x", E::InvalidProcessId},
    {"Exceeded", {u"/TIME", u"0:0:0"}, u"/TIME 0:0:0", E::TimeExceeded},
    {"ExceededNamesDateAndTime",
     {u"/TIME", u"23:59:59", u"/DATE", u"14/1/2030"},
     u"/DATE 14/1/2030 /TIME 23:59:59",
     E::TimeExceeded},
    {"DateTooFar", {u"/DATE", u"1/1/2100"}, u"/DATE 1/1/2100", E::WaitTooLong},
    {"TooManyPids", PidOptions(64), u"/PID 64", E::TooManyProcesses},
    {"Minutes", {u"/QUIET", u"0"}, u"/QUIET 0", E::IllegalMinutes},
    {"Limit", {u"/QUIET", u"5", u"/CPU", u"150"}, u"/CPU 150", E::IllegalLimit},
    {"LimitWithoutQuietNamesIt", {u"/NET", u"50"}, u"/NET 50", E::LimitWithoutQuiet},
};

// The rows are named in the same way as in the two tables above, so a failure points to the row by
// its name.
INSTANTIATE_TEST_SUITE_P(Errors, ErrorArgumentsTest, ::testing::ValuesIn(ErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
