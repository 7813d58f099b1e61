// The configuration dialog's rules without a window: date-time values,
// StrToInt, the Apply rule, the hand-over, the id rule and the column count.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "dlg_config/config_rules.h"
#include "support/scopes.h"

namespace {

// Checks the dialog's rules with tables of inputs and results: date-times as a number of days,
// text to integer, ApplyRule, HandOver, the minimum size, the id in an item's text and the column
// count. ApplyRule and HandOver take the same TConfigInput, built by Countdown or by WaitFor and
// Timer, which start from Countdown and change the mode. ApplyRule judges whether the settings may
// be applied; HandOver turns them into seconds, ids and a target moment, or refuses. The current
// time, the conversion to universal time and the process lookup come in through the input, so the
// tests set them themselves.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    const auto value = EncodeDateTime({y, mo, d, h, mi, s, ms});
    EXPECT_TRUE(value.has_value()) << y << "-" << mo << "-" << d;
    // A date that does not exist records a failure above and then yields day 0, so that the
    // calculation goes on instead of reading an empty optional.
    return value.value_or(0);
}

// One day is 1.0 on this scale, so adding 1.75 * Second moves a value by 1750 milliseconds.
constexpr double Second = 1.0 / 86400;

// ------------------------------------------------------------ date-time

struct EncodeCase {
    const char* name;
    TDateTimeParts parts;
    double expected;
};

TEST(DateTime, EncodesDaysSinceTheEpochWithTheTimeAsFraction) {
    // The time is a fraction of 86400000 milliseconds: 18:00 adds 0.75 and 6:00 adds 0.25. The
    // last row lies one millisecond below the next whole day, where a careless rounding would
    // change the date.
    const EncodeCase cases[] = {
        {"epoch", {1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {"first of 1900", {1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {"unix epoch", {1970, 1, 1, 0, 0, 0, 0}, 25569.0},
        {"noon of 2000", {2000, 1, 1, 12, 0, 0, 0}, 36526.5},
        {"leap day evening", {2024, 2, 29, 18, 0, 0, 0}, 45351.75},
        {"day after leap day", {2024, 3, 1, 6, 0, 0, 0}, 45352.25},
        {"last millisecond of a day", {2026, 3, 14, 23, 59, 59, 999}, 46095.0 + 86399999.0 / 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = EncodeDateTime(c.parts);
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, c.expected);
        // The fraction is seldom exact in binary, so the encoded value is compared with a
        // tolerance, while decoding has to give back the very same parts.
        EXPECT_EQ(DecodeDateTime(*value), c.parts);
    }
}

TEST(DateTime, PartsLeftAsTheyAreMakeTheEpoch) {
    // Untouched parts hold 30 December 1899 at midnight, a date that exists, and not zeros, which
    // would be refused as month 0.
    EXPECT_EQ(EncodeDateTime(TDateTimeParts{}), std::optional<TDateTime>(0.0));
    EXPECT_EQ(DecodeDateTime(0), (TDateTimeParts{1899, 12, 30, 0, 0, 0, 0}));
}

TEST(DateTime, DaysFromCivilCountsFromTheUnixEpochOverAnyYear) {
    const struct {
        const char* name;
        // Wider than the year of TDateTimeParts needs to be: this count takes year 100000, while
        // EncodeDateTime refuses years from 10000 on.
        int64_t year;
        int month, day;
        int64_t days;
    } cases[] = {
        {"unix epoch", 1970, 1, 1, 0},
        {"the day before", 1969, 12, 31, -1},
        {"leap day of a century divisible by 400", 2000, 2, 29, 11016},
        {"the day after it", 2000, 3, 1, 11017},
        {"after a century's missing leap day", 2100, 3, 1, 47541},
        {"first day of the era", 1, 1, 1, -719162},
        {"past the pickers' range", 100000, 1, 1, 35804722},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Day 0 here is 1 January 1970, which is 25569 on the other scale. The row for 2100 adds
        // 130 * 365 = 47450 days, 32 leap days from 1972 to 2096 and 59 days of January and
        // February, which makes 47541; a leap day in 2100 would give one more.
        EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
    }
}

TEST(DateTime, RefusesDatesAndTimesThatDoNotExist) {
    const struct {
        const char* name;
        TDateTimeParts parts;
    } cases[] = {
        {"29 February of a common year", {2023, 2, 29, 0, 0, 0, 0}},
        {"29 February of 1900", {1900, 2, 29, 0, 0, 0, 0}},
        {"31 April", {2026, 4, 31, 0, 0, 0, 0}},
        {"month 13", {2026, 13, 1, 0, 0, 0, 0}},
        {"day 0", {2026, 1, 0, 0, 0, 0, 0}},
        {"hour 24", {2026, 1, 1, 24, 0, 0, 0}},
        {"minute 60", {2026, 1, 1, 0, 60, 0, 0}},
        {"second 60", {2026, 1, 1, 0, 0, 60, 0}},
        {"millisecond 1000", {2026, 1, 1, 0, 0, 0, 1000}},
        {"year 10000", {10000, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row breaks a single part and keeps the others valid, so a refusal can only come
        // from the part that its name tells.
        EXPECT_FALSE(EncodeDateTime(c.parts).has_value());
    }
    // The counterpart to the 1900 row: a century year divisible by 400 does have the day, so
    // refusing all century years would fail here.
    EXPECT_TRUE(EncodeDateTime({2000, 2, 29, 0, 0, 0, 0}).has_value());
}

// The calendar's months, 29 February in the years the Gregorian rule gives
// it, and the first and last days of the range: each last day exists and
// comes back as it went in, the day after it does not exist.
TEST(DateTime, EveryMonthEndsOnItsLastDay) {
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const int year : {1, 1900, 1999, 2000, 2030, 2032, 2100, 2400, 9999}) {
        // The leap rule is written out here instead of asked from the code under test, so that a
        // mistake there cannot confirm itself.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(::testing::Message() << year << "-" << month);
            const int last = month == 2 && leap ? 29 : common[month - 1];
            // For a February of 28 days the last two values are the same, which only repeats a
            // check.
            for (const int day : {1, 28, last}) {
                const TDateTimeParts parts{year, month, day, 12, 30, 15, 250};
                const auto value = EncodeDateTime(parts);
                ASSERT_TRUE(value.has_value()) << day;
                EXPECT_EQ(DecodeDateTime(*value), parts) << day;
            }
            // The first day that must not exist: 30 February in a leap year, 29 in another, 31
            // April, 32 December.
            EXPECT_FALSE(EncodeDateTime({year, month, last + 1, 0, 0, 0, 0}).has_value());
        }
    }
    // The day before 1 January of year 1, which is a valid date by its month and day but lies
    // below the range.
    EXPECT_FALSE(EncodeDateTime({0, 12, 31, 0, 0, 0, 0}).has_value());
}

// Days count on across the ends of months, years and 400-year cycles.
TEST(DateTime, ConsecutiveDaysAreOneApart) {
    // The time parts are left at zero, so both values are whole numbers and the difference can be
    // compared exactly with 1.0.
    const TDateTimeParts pairs[][2] = {
        {{2000, 2, 28}, {2000, 2, 29}},   {{2000, 2, 29}, {2000, 3, 1}}, {{2000, 12, 31}, {2001, 1, 1}},
        {{2100, 2, 28}, {2100, 3, 1}},    {{1600, 2, 29}, {1600, 3, 1}}, {{1, 1, 1}, {1, 1, 2}},
        {{9999, 12, 30}, {9999, 12, 31}},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(::testing::Message() << pair[0].Year << "-" << pair[0].Month << "-" << pair[0].Day);
        EXPECT_EQ(*EncodeDateTime(pair[1]) - *EncodeDateTime(pair[0]), 1.0);
    }
    // Day 0 is 30 December 1899.
    EXPECT_EQ(*EncodeDateTime({1899, 12, 30}), 0.0);
    // 1 January 2000 is day 36526; the 31 days of January and 29 of February bring it to 36586.
    EXPECT_EQ(*EncodeDateTime({2000, 3, 1}), 36586.0);
}

TEST(DateTime, DecodingRoundsToTheMillisecondAcrossMidnight) {
    // 0.4 milliseconds before midnight is nearer to midnight than to the last millisecond, so
    // rounding has to carry through day, month and year.
    const TDateTime almostMidnight = At(2026, 12, 31) + (86400000 - 0.4) / 86400000;
    EXPECT_EQ(DecodeDateTime(almostMidnight), (TDateTimeParts{2027, 1, 1, 0, 0, 0, 0}));
    // 0.6 milliseconds before midnight is nearer to 23:59:59.999, so the date must stay.
    const TDateTime justBefore = At(2026, 12, 31) + (86400000 - 0.6) / 86400000;
    EXPECT_EQ(DecodeDateTime(justBefore), (TDateTimeParts{2026, 12, 31, 23, 59, 59, 999}));
}

TEST(DateTime, PickerEditsReplaceOnlyTheirOwnPart) {
    const TDateTime created = At(2026, 3, 14, 10, 0, 0);
    const TDateTime otherMoment = At(2027, 8, 2, 21, 15, 30);
    // The first argument is the value being edited, the second gives the replacement. Each part of
    // the two moments that is asserted here differs, apart from the milliseconds, so a mix-up of
    // the arguments shows.
    EXPECT_EQ(DecodeDateTime(ReplaceTime(created, otherMoment)),
              (TDateTimeParts{2026, 3, 14, 21, 15, 30, 0}));
    EXPECT_EQ(DecodeDateTime(ReplaceDate(created, otherMoment)), (TDateTimeParts{2027, 8, 2, 10, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(DateOf(otherMoment), At(2027, 8, 2));
    // The time shares the bits of the number with a five-digit day count and so loses some
    // precision. The tolerance of 1e-9 days is about 0.09 milliseconds.
    EXPECT_NEAR(TimeOf(otherMoment), (21 * 3600 + 15 * 60 + 30) * Second, 1e-9);
}

// ----------------------------------------------------------- conversion

TEST(StrToIntRule, ConvertsSignedDecimal32BitTextOnly) {
    // The text converts as a whole or not at all: one optional sign, at least one digit, and
    // nothing before or after, not even a blank. Leading zeros do not count towards the size. The
    // negative range reaches one further than the positive one, so 2147483648 is refused while
    // -2147483648 converts.
    const struct {
        const char16_t* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {u"0", 0},
        {u"0042", 42},
        {u"-5", -5},
        {u"+7", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"99999999999", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        // 2^64 + 1: a count in 64 bits would wrap round to 1.
        {u"18446744073709551617", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"12a", std::nullopt},
        {u" 1", std::nullopt},
        {u"1 ", std::nullopt},
        {u"--1", std::nullopt},
        {u"\u0663", std::nullopt},  // a digit of another script
    };
    for (const auto& c : cases) {
        // Both temporary views point into the same literal, so their iterators belong to one
        // range. The characters are cut to one byte, which alters the digit of the other script,
        // but only in the trace.
        SCOPED_TRACE(std::string(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end()));
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

// ------------------------------------------------------- the Apply rule

// The dialog was opened at 10:00 on 14 March 2026; the rules run at Now.
const TDateTime Opened = At(2026, 3, 14, 10, 0, 0);

// The ids run from 1 to 9 and then repeat, so the tenth item is sleep (1) again. That is enough
// where only the number of items matters.
std::vector<std::u16string> Items(size_t count) {
    std::vector<std::u16string> items;
    for (size_t i = 0; i < count; ++i) items.push_back(u"sleep (" + std::u16string(1, u'1' + i % 9) + u")");
    return items;
}

// The texts are stored as they are, valid or not, so that rows can hold what a user may have
// typed. WaitFor and Timer build on the result.
TConfigInput Countdown(std::u16string h, std::u16string m, std::u16string s) {
    TConfigInput in;
    in.Mode = cmCountdown;
    in.Hours = std::move(h);
    in.Minutes = std::move(m);
    in.Seconds = std::move(s);
    // The pickers and the current time start out equal, so an input switched to timer mode without
    // further changes has a difference of zero.
    in.DateValue = in.TimeValue = in.Now = Opened;
    return in;
}

TConfigInput WaitFor(std::u16string h, std::u16string m, std::u16string s,
                     const std::vector<std::u16string>& items) {
    TConfigInput in = Countdown(std::move(h), std::move(m), std::move(s));
    in.Mode = cmWaitForProcess;
    // No identity is recorded, and Identify is left unset, so the hand-over rows using these items
    // expect the ids of the texts unfiltered.
    for (const auto& text : items) in.CheckedItems.push_back({text, std::nullopt});
    return in;
}

// Timer mode: DTP_Date keeps the time of day of the opening, DTP_Time the
// date of the opening, as the pickers do after user edits.
TConfigInput Timer(TDateTime target, TDateTime now) {
    TConfigInput in = Countdown(u"0", u"1", u"0");
    in.Mode = cmTimer;
    // The target is split over two values. For 15 March 9:00 DateValue is 15 March 10:00 and
    // TimeValue is 14 March 9:00, so a rule that took either one as the whole target would be
    // wrong.
    in.DateValue = ReplaceDate(Opened, target);
    in.TimeValue = ReplaceTime(Opened, target);
    in.Now = now;
    return in;
}

// One row of input and expected verdict. The last two members have defaults, so a row for an
// enabled Apply can stop at its state.
struct ApplyCase {
    const char* name;
    TConfigInput input;
    TApplyState expected;
    std::u16string errorText = {};          // Unchanged: the text that did not convert
    TConfigFault why = TConfigFault::None;  // Disabled: the reason given
};

// Has to stay in the namespace of ApplyCase, where GoogleTest looks it up by the argument's type.
// It keeps a failure message down to the case name instead of a dump of bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyRuleTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyRuleTest, EnablesApplyExactlyWhenTheSettingsCanBeHandedOver) {
    const auto& c = GetParam();
    const TApplyVerdict verdict = ApplyRule(c.input);
    EXPECT_EQ(verdict.State, c.expected);
    // A text that does not convert is a third outcome besides enabled and disabled, and it comes
    // with the text itself. For the other two only the fault is compared, which is None for an
    // enabled Apply.
    if (c.expected == TApplyState::Unchanged) {
        EXPECT_EQ(verdict.Error.Fault, TConfigFault::NotAnInteger);
        EXPECT_EQ(verdict.Error.Text, c.errorText);
    } else {
        EXPECT_EQ(verdict.Error.Fault, c.why);
        // A disabled Apply always has its reason.
        if (c.expected == TApplyState::Disabled) {
            // Also catches a row that left its own reason at None: the comparison above would
            // accept it if the rule gave no reason either.
            EXPECT_NE(verdict.Error.Fault, TConfigFault::None);
        }
    }
}

// The current time of most timer rows. It lies half an hour after Opened, so that a difference
// wrongly counted from the opening gives another result.
const TDateTime HalfPastTen = At(2026, 3, 14, 10, 30, 0);

// The limits follow from seconds in 32 bits: 596523 h 14 min 7 s is 2147482800 + 840 + 7 =
// 2147483647, and one second more is refused. A timer of 24855 days is 2147472000 seconds and
// fits; 24856 days are 2147558400 and do not. Rows with two faults fix the order: an empty field
// comes before a text that does not convert, and minutes of 60 before unreadable seconds. Hours
// differ from minutes: 99999999999 there is a wait too long, not an unchanged state. From 1 to 63
// processes may be checked.
INSTANTIATE_TEST_SUITE_P(
    Modes, ApplyRuleTest,
    ::
        testing::
            Values(
                ApplyCase{"CountdownFormDefault", Countdown(u"0", u"1", u"0"), TApplyState::Enabled},
                ApplyCase{"CountdownAllZero", Countdown(u"0", u"0", u"0"), TApplyState::Enabled},
                ApplyCase{"EmptyHours",
                          Countdown(u"", u"1", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::EmptyDelayField},
                ApplyCase{"EmptyMinutes",
                          Countdown(u"0", u"", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::EmptyDelayField},
                ApplyCase{"EmptySeconds",
                          Countdown(u"0", u"1", u""),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::EmptyDelayField},
                ApplyCase{"EmptyBeforeBadText",
                          Countdown(u"", u"99999999999", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::EmptyDelayField},
                ApplyCase{"Minutes59", Countdown(u"0", u"59", u"0"), TApplyState::Enabled},
                ApplyCase{"Minutes60",
                          Countdown(u"0", u"60", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::MinutesTooLarge},
                ApplyCase{"Seconds59", Countdown(u"0", u"0", u"59"), TApplyState::Enabled},
                ApplyCase{"Seconds60",
                          Countdown(u"0", u"0", u"60"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::SecondsTooLarge},
                ApplyCase{"NegativeMinutesPass", Countdown(u"0", u"-5", u"0"), TApplyState::Enabled},
                ApplyCase{"NegativeSecondsPass", Countdown(u"1", u"0", u"-30"), TApplyState::Enabled},
                ApplyCase{"LargestDelayThatFits", Countdown(u"596523", u"14", u"7"), TApplyState::Enabled},
                ApplyCase{"OneSecondTooLong",
                          Countdown(u"596523", u"14", u"8"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::WaitTooLong},
                ApplyCase{"SpinnerMaximumHours",
                          Countdown(u"1000000", u"0", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::WaitTooLong},
                ApplyCase{"NegativeDelayTooLong",
                          Countdown(u"-596524", u"0", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::WaitTooLong},
                ApplyCase{"MinutesNotAnInteger", Countdown(u"0", u"99999999999", u"0"),
                          TApplyState::Unchanged, u"99999999999"},
                ApplyCase{"SecondsNotAnInteger", Countdown(u"0", u"1", u"4294967296"), TApplyState::Unchanged,
                          u"4294967296"},
                ApplyCase{"HoursTooLongForThirtyTwoBits",
                          Countdown(u"99999999999", u"1", u"0"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::WaitTooLong},
                ApplyCase{"MinutesTooLargeBeforeBadSeconds",
                          Countdown(u"0", u"60", u"99999999999"),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::MinutesTooLarge},
                ApplyCase{"WaitNothingChecked",
                          WaitFor(u"0", u"1", u"0", {}),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::NoProcessChecked},
                ApplyCase{"WaitOneChecked", WaitFor(u"0", u"0", u"0", Items(1)), TApplyState::Enabled},
                ApplyCase{"Wait63Checked", WaitFor(u"0", u"0", u"0", Items(63)), TApplyState::Enabled},
                ApplyCase{
                    "Wait64Checked",
                    WaitFor(u"0", u"0", u"0", Items(64)),
                    TApplyState::Disabled,
                    {},
                    TConfigFault::TooManyProcesses},
                ApplyCase{
                    "WaitMinutes60",
                    WaitFor(u"0", u"60", u"0", Items(1)),
                    TApplyState::Disabled,
                    {},
                    TConfigFault::MinutesTooLarge},
                ApplyCase{
                    "WaitEmptyDelay",
                    WaitFor(u"0", u"0", u"", Items(1)),
                    TApplyState::Disabled,
                    {},
                    TConfigFault::EmptyDelayField},
                ApplyCase{
                    "TimerDifferenceZero",
                    Timer(HalfPastTen, HalfPastTen),
                    TApplyState::Disabled,
                    {},
                    TConfigFault::TimeExceeded},
                ApplyCase{
                    "TimerJustAhead", Timer(At(2026, 3, 14, 10, 30, 0, 1), HalfPastTen),
                    TApplyState::Enabled},
                ApplyCase{
                    "TimerPassed",
                    Timer(At(2026, 3, 14, 10, 29, 59), HalfPastTen),
                    TApplyState::Disabled,
                    {},
                    TConfigFault::TimeExceeded},
                ApplyCase{
                    "TimerEarlierTimeLaterDay", Timer(At(2026, 3, 15, 9, 0, 0), HalfPastTen),
                    TApplyState::Enabled},
                // Opened at 10:00, target 11:00, now 10:40: still ahead, though the
                // dialog has been open longer than the time left.
                ApplyCase{
                    "TimerAheadAfterLongOpen",
                    Timer(At(2026, 3, 14, 11, 0, 0), At(2026, 3, 14, 10, 40, 0)), TApplyState::Enabled},
                ApplyCase{
                    "TimerIgnoresDelayFields",
                    [] {
                        // Built by a function called on the spot, since the input is changed after
                        // Timer has made it. The empty seconds would disable Apply in the other
                        // two modes, so Enabled shows that timer mode does not look at the delay.
                        TConfigInput in = Timer(At(2026, 3, 14, 12, 0, 0), HalfPastTen);
                        in.Minutes = u"99999999999";
                        in.Seconds = u"";
                        return in;
                    }(),
                    TApplyState::Enabled},
                ApplyCase{"TimerWithin32Bits", Timer(HalfPastTen + 24855, HalfPastTen), TApplyState::Enabled},
                ApplyCase{"TimerBeyond32Bits",
                          Timer(HalfPastTen + 24856, HalfPastTen),
                          TApplyState::Disabled,
                          {},
                          TConfigFault::WaitTooLong}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// --------------------------------------------------------- the hand-over

// The mode is RG_Mode's item index: 0 Countdown, 1 Timer, 2 Wait for process.
TEST(ApplyRuleModes, TheModeIsTheIndexOfItsItem) {
    TConfigInput in = Countdown(u"0", u"1", u"0");
    // Plain numbers are used instead of the enumerators, because the order of the enumerators is
    // what is being tested. The input is the same for all three modes and has a different outcome
    // in each: nothing checked, no time left, or enabled.
    in.Mode = static_cast<TConfigMode>(2);
    EXPECT_EQ(ApplyRule(in).Error.Fault, TConfigFault::NoProcessChecked);
    in.Mode = static_cast<TConfigMode>(1);  // a target at the moment of opening
    EXPECT_EQ(ApplyRule(in).Error.Fault, TConfigFault::TimeExceeded);
    in.Mode = static_cast<TConfigMode>(0);
    EXPECT_EQ(ApplyRule(in).State, TApplyState::Enabled);
}

TEST(EpochMs, RoundTripsThroughTheScaleOfDays) {
    // 25569 is 1 January 1970 on the scale of days, where the count of milliseconds starts.
    EXPECT_EQ(EpochMsFromUniversal(25569.0), 0);
    for (const int64_t ms :
         {int64_t{0}, int64_t{1}, int64_t{1'774'744'200'123}, int64_t{253'402'300'799'999}}) {
        SCOPED_TRACE(ms);
        // The largest value is the last millisecond of year 9999, close to day 2958466.
        // Neighbouring doubles there are about 0.04 milliseconds apart, so rounding to the nearest
        // millisecond recovers the value, while cutting off the fraction could lose one.
        EXPECT_EQ(EpochMsFromUniversal(UniversalFromEpochMs(ms)), ms);
    }
}

TEST(TimerDifference, CountsElapsedTimeAcrossAClockChange) {
    // Clocks go forward one hour at 2:00 on the 29th: a universal value is
    // an hour less than the wall-clock one from then on.
    const TDateTime change = At(2026, 3, 29, 2, 0, 0);
    // Stands in for the system's conversion, so the result does not depend on the time zone of the
    // machine. Local values before the change are taken as universal already; from 2:00 on they
    // are 1.0 / 24 of a day less.
    const auto toUniversal = [change](TDateTime local) { return local < change ? local : local - 1.0 / 24; };
    TConfigInput in = Timer(At(2026, 3, 29, 4, 0, 0), At(2026, 3, 28, 22, 0, 0));
    // With no conversion set, the wall-clock values are simply subtracted: 22:00 to 4:00 makes six
    // hours.
    EXPECT_EQ(TimerSeconds(in), 6 * 3600);  // no offset changes
    in.ToUniversal = toUniversal;
    // 4:00 becomes 3:00 while 22:00 the evening before stays, so one hour less really passes.
    EXPECT_EQ(TimerSeconds(in), 5 * 3600);
    // HandOver must count in the same way as TimerSeconds, or the window would start from another
    // number than the one the rule judged.
    EXPECT_EQ(HandOver(in).SecondsLeft, 5 * 3600);
    // The moment itself is handed over on the universal scale: 4:00 local
    // is 3:00 universal after the change, five hours from 22:00.
    ASSERT_TRUE(HandOver(in).TargetEpochMs.has_value());
    EXPECT_EQ(*HandOver(in).TargetEpochMs, EpochMsFromUniversal(At(2026, 3, 29, 3, 0, 0)));
    EXPECT_EQ(*HandOver(in).TargetEpochMs - EpochMsFromUniversal(At(2026, 3, 28, 22, 0, 0)), 5 * 3600 * 1000);
    // Both sides after the change: the offset cancels out.
    in.Now = At(2026, 3, 29, 3, 30, 0);
    // 4:00 becomes 3:00 and 3:30 becomes 2:30. Converting only one of the two would give an hour
    // and a half, or a moment already past.
    EXPECT_EQ(TimerSeconds(in), 30 * 60);
    // Now given on the universal scale is taken as it is.
    in.UniversalNow = At(2026, 3, 29, 2, 30, 0);  // 3:30 local, an hour ahead
    EXPECT_EQ(TimerSeconds(in), 30 * 60);
    // Now still says 3:30 local, which would leave 30 minutes. The 90 minutes from 1:30 to 3:00
    // show that UniversalNow takes its place. In the hour that repeats when clocks go back a local
    // time names two moments, and a universal one does not.
    in.UniversalNow = At(2026, 3, 29, 1, 30, 0);
    EXPECT_EQ(TimerSeconds(in), 90 * 60);
}

// One row of input and the expected hand-over. The ids and the error may be left out, which then
// means no ids and no error.
struct HandOverCase {
    const char* name;
    TConfigInput input;
    THandOverAction action;
    // Not compared when the action is Abandon, so the 0 in those rows is only a filler.
    int32_t secondsLeft;
    std::vector<uint32_t> ids = {};
    TConfigError error = {};
};

// Plays the same part for this table as the function for ApplyCase does for its own: overload
// resolution picks it by the type of the case.
void PrintTo(const HandOverCase& c, std::ostream* os) {
    *os << c.name;
}

class HandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOverTest, WritesTheSecondsAndSaysWhatTheCountdownWindowDoes) {
    const auto& c = GetParam();
    const THandOver out = HandOver(c.input);
    EXPECT_EQ(out.Action, c.action);
    EXPECT_EQ(out.Error.Fault, c.error.Fault);
    EXPECT_EQ(out.Error.Text, c.error.Text);
    // A refused hand-over promises nothing about its seconds or its target, so the test stops here
    // after checking that no process would be watched.
    if (c.action == THandOverAction::Abandon) {
        EXPECT_FALSE(out.Watch);
        EXPECT_TRUE(out.ProcessIds.empty());
        return;
    }
    EXPECT_EQ(out.SecondsLeft, c.secondsLeft);
    // Only the timer hands a moment on the calendar over.
    EXPECT_EQ(out.TargetEpochMs.has_value(), c.input.Mode == cmTimer);
    // Follows from the mode alone and not from the ids: a wait with nothing checked still has
    // Watch set and an empty list.
    EXPECT_EQ(out.Watch, c.input.Mode == cmWaitForProcess);
    EXPECT_EQ(out.ProcessIds, c.ids);
}

// HandOver repeats the checks with its own results. Hours of 99999999999 are not an integer here,
// where ApplyRule calls the wait too long, and an empty field is reported as text that does not
// convert. A countdown of exactly zero powers off now, but a wait with no delay and a negative
// countdown are shown. A timer drops fractions of a second: 1.75 seconds give 1, and 0.75 leave
// none and are refused. The whole 22 hours show that the raw difference may not be cut off as it
// comes.
INSTANTIATE_TEST_SUITE_P(
    Modes, HandOverTest,
    ::testing::Values(
        HandOverCase{"CountdownMinute", Countdown(u"0", u"1", u"0"), THandOverAction::ShowCountdown, 60},
        HandOverCase{"CountdownMixed", Countdown(u"1", u"2", u"3"), THandOverAction::ShowCountdown, 3723},
        HandOverCase{"CountdownZeroPowersOff", Countdown(u"0", u"0", u"0"), THandOverAction::PowerOffNow, 0},
        HandOverCase{"CountdownNegativeShown", Countdown(u"0", u"-1", u"0"), THandOverAction::ShowCountdown,
                     -60},
        HandOverCase{"CountdownLargest", Countdown(u"596523", u"14", u"7"), THandOverAction::ShowCountdown,
                     INT32_MAX},
        HandOverCase{"CountdownTooLong",
                     Countdown(u"1000000", u"0", u"0"),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::WaitTooLong, {}}},
        HandOverCase{"HoursFailFirst",
                     Countdown(u"99999999999", u"x", u"0"),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::NotAnInteger, u"99999999999"}},
        HandOverCase{"SecondsFail",
                     Countdown(u"0", u"1", u"2147483648"),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::NotAnInteger, u"2147483648"}},
        HandOverCase{"EmptyFieldFails",
                     Countdown(u"0", u"", u"0"),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::NotAnInteger, u""}},
        HandOverCase{"WaitZeroDelayStillShown",
                     WaitFor(u"0", u"0", u"0", {u"bash (4242)", u"a(b).exe (12)"}),
                     THandOverAction::ShowCountdown,
                     0,
                     {4242, 12}},
        HandOverCase{"WaitWithDelay",
                     WaitFor(u"0", u"5", u"0", {u"sleep (77)"}),
                     THandOverAction::ShowCountdown,
                     300,
                     {77}},
        HandOverCase{"WaitNothingChecked", WaitFor(u"0", u"0", u"10", {}), THandOverAction::ShowCountdown,
                     10},
        HandOverCase{"WaitTooMany",
                     WaitFor(u"0", u"0", u"0", Items(64)),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::TooManyProcesses, {}}},
        HandOverCase{"WaitUnreadableItem",
                     WaitFor(u"0", u"0", u"0", {u"bash (4242)", u"odd (x1)"}),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::NotAnInteger, u"x1"}},
        // Opened at 10:00, target 12:00, applied at 10:30: an hour and a
        // half is left, not one hour.
        HandOverCase{"TimerFromNowNotFromOpening", Timer(At(2026, 3, 14, 12, 0, 0), HalfPastTen),
                     THandOverAction::ShowCountdown, 5400},
        HandOverCase{"TimerNextDay", Timer(At(2026, 3, 15, 9, 0, 0), HalfPastTen),
                     THandOverAction::ShowCountdown, (22 * 60 + 30) * 60},
        // 22 hours that the floating-point difference puts a hair below.
        HandOverCase{"TimerWholeHoursNotOneSecondShort",
                     Timer(At(2026, 3, 15, 9, 0, 0), At(2026, 3, 14, 11, 0, 0)),
                     THandOverAction::ShowCountdown, 22 * 3600},
        HandOverCase{"TimerMillisecondsTruncated",
                     Timer(At(2026, 3, 14, 12, 0, 0, 999), At(2026, 3, 14, 11, 0, 0, 0)),
                     THandOverAction::ShowCountdown, 3600},
        // A target reached while the dialog sat open, or one that leaves no
        // whole second, would power off at once: refused as the command line
        // refuses a time already past.
        HandOverCase{"TimerUnderASecondRefused",
                     Timer(HalfPastTen + 0.75 * Second, HalfPastTen),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::TimeExceeded, {}}},
        HandOverCase{"TimerReachedRefused",
                     Timer(HalfPastTen, HalfPastTen),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::TimeExceeded, {}}},
        HandOverCase{"TimerPassedRefused",
                     Timer(HalfPastTen - 10.25 * Second, HalfPastTen),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::TimeExceeded, {}}},
        HandOverCase{"TimerOneSecondAheadShown", Timer(HalfPastTen + Second, HalfPastTen),
                     THandOverAction::ShowCountdown, 1},
        HandOverCase{"TimerTruncatesNotRounds", Timer(HalfPastTen + 1.75 * Second, HalfPastTen),
                     THandOverAction::ShowCountdown, 1},
        HandOverCase{"TimerTooFarAhead",
                     Timer(HalfPastTen + 24856, HalfPastTen),
                     THandOverAction::Abandon,
                     0,
                     {},
                     {TConfigFault::WaitTooLong, {}}}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

// A process that ends between the listing and Apply, and one whose id has
// passed to another process since, count as ended; an item the list
// recorded no identity for counts as running while its id names a process.
TEST(HandOverProcesses, WaitsOnlyForTheListedProcessesStillRunning) {
    using platform::ProcessIdentity;
    // Plays the part of the system's processes, by id. The second number tells processes apart
    // that had the same id in turn; only the one at 102 differs from what the list recorded.
    const std::map<uint32_t, ProcessIdentity> running = {
        {101, {101, 5000}},  // as listed
        {102, {102, 9000}},  // the id of a listed process, taken by a later one
        {104, {104, 7000}},  // listed without an identity
    };
    TConfigInput in = WaitFor(u"0", u"0", u"0", {});
    // Covers the combinations: same identity, another identity, no process left, and an item
    // without an identity whose id is taken or free.
    in.CheckedItems = {{u"kept (101)", ProcessIdentity{101, 5000}},
                       {u"reused (102)", ProcessIdentity{102, 5000}},
                       {u"ended (103)", ProcessIdentity{103, 5000}},
                       {u"untagged (104)", std::nullopt},
                       {u"untagged ended (105)", std::nullopt}};
    std::vector<uint32_t> asked;
    // Notes each request before answering, so that the ids asked for can be compared, including
    // those for which there is no process.
    in.Identify = [&](uint32_t pid) -> std::optional<ProcessIdentity> {
        asked.push_back(pid);
        const auto it = running.find(pid);
        if (it == running.end()) return std::nullopt;
        return it->second;
    };
    const THandOver out = HandOver(in);
    EXPECT_EQ(out.Action, THandOverAction::ShowCountdown);
    EXPECT_TRUE(out.Watch);
    // 102 is left out because 5000 was recorded and 9000 is found: waiting for it would mean
    // waiting for a process that the user never chose. 104 stays, since there is no recorded
    // identity to compare with.
    EXPECT_EQ(out.ProcessIds, (std::vector<uint32_t>{101, 104}));
    // One request for each item, in the order of the list, also for the items without an identity.
    EXPECT_EQ(asked, (std::vector<uint32_t>{101, 102, 103, 104, 105}));
    // Every checked process gone: the window is still shown, waiting for none.
    in.CheckedItems = {{u"ended (103)", ProcessIdentity{103, 5000}}};
    // An empty list must not be taken for a refusal or for a reason to power off at once.
    EXPECT_EQ(HandOver(in).Action, THandOverAction::ShowCountdown);
    EXPECT_TRUE(HandOver(in).ProcessIds.empty());
}

TEST(MinimumClientSizeRule, OuterSizeAtLeastTheMinimumClientNeverAboveTheDesign) {
    const struct {
        const char* name;
        // The expected size is 461 x 329 less the frame, but at most 445 x 291 and never negative.
        // A frame of 24 x 60 gives 437 x 269. One of 2 x 24 would leave 459 x 305 and is held at
        // 445 x 291, and one of 500 x 400 would go below zero and gives 0 x 0.
        TSize frame, expected;
    } cases[] = {
        // Before the window manager has framed the window the frame is none:
        // the minimum must not hold the dialog open at 461 x 329.
        {"no_frame_yet", {0, 0}, {445, 291}},
        {"the_design_frame", {16, 38}, {445, 291}},
        {"a_thick_frame", {24, 60}, {437, 269}},
        {"a_thin_frame", {2, 24}, {445, 291}},
        {"a_frame_wider_than_the_minimum", {500, 400}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSize minimum = MinimumClientSize(c.frame);
        EXPECT_EQ(minimum.Width, c.expected.Width);
        EXPECT_EQ(minimum.Height, c.expected.Height);
    }
}

// ------------------------------------------------------------ id, columns

TEST(ProcessIdOfItemRule, ReadsTheNumberAfterTheLastParenthesis) {
    const struct {
        const char16_t* item;
        // The last opening parenthesis counts, so a(b).exe (12) gives 12 although its name
        // contains one. The type is unsigned, yet the number has to fit 32 signed bits: 2147483647
        // is read and 2147483648 gives nothing, the same as a missing parenthesis or an empty
        // pair.
        std::optional<uint32_t> expected;
    } cases[] = {
        {u"a(b).exe (12)", 12u},
        {u"bash (4242)", 4242u},
        {u"svchost.exe (688)", 688u},
        {u"((x)) (7)", 7u},
        {u"bash (2147483647)", 2147483647u},
        {u"bash (2147483648)", std::nullopt},
        {u"bash ()", std::nullopt},
        {u"bash", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(std::u16string_view(c.item).begin(), std::u16string_view(c.item).end()));
        EXPECT_EQ(ProcessIdOfItem(c.item), c.expected);
    }
}

TEST(ProcessColumnsRule, OneColumnPer202Pixels) {
    const struct {
        // Whole columns only: 605 / 202 is just below 3 and gives 2, while 606 gives 3. The widths
        // stand in pairs on either side of such a step. A width of 201 gives 0, not 1, and callers
        // have to accept that value.
        int width, columns;
    } cases[] = {{404, 2}, {405, 2}, {605, 2}, {606, 3}, {807, 3}, {808, 4}, {201, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ProcessColumns(c.width), c.columns);
    }
}

}  // namespace
