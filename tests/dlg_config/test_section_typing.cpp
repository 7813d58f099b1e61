// Typing into the Timer's hours, minutes and seconds and into the date's day,
// month and year: what the user types lands in the section meant for it.
#include "dlg_config/section_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each entry gives the digits a section holds, its lowest and highest value, and the value it
// drops to once a section before it is typed into: "7" over 07:56:12 leaves 7, 0, 0.
const std::vector<TSectionSpec> TimeSections = {{2, 0, 23, 0}, {2, 0, 59, 0}, {2, 0, 59, 0}};
// With no value to drop to, a section keeps what it held, so typing a day leaves December 2026
// alone. The minimum of 1 is what keeps a lone 0 from counting as a finished day.
const TSectionSpec Day{2, 1, 31, std::nullopt}, Month{2, 1, 12, std::nullopt}, Year{4, 1, 9999, std::nullopt};
const std::vector<TSectionSpec> DayFirst = {Day, Month, Year};
const std::vector<TSectionSpec> MonthFirst = {Month, Day, Year};

struct TypingCase {
    const char* name;
    std::vector<TSectionSpec> specs;
    std::vector<int> start;
    int section;
    std::string keys;
    std::vector<int> expected;
    int refused = 0;  // keys the field did not take
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// without it the struct's raw bytes would be printed.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(SectionTyping, LandsWhereMeant) {
    const TypingCase& c = GetParam();
    TSectionTyping typing = BeginTyping(c.specs, c.start, c.section);
    int refused = 0;
    for (const char key : c.keys) {
        // Anything but a digit counts as a separator, so ':' and '/' take the same path. A refused
        // key is only counted, and the typing goes on with the next one.
        const bool taken = key >= '0' && key <= '9' ? TypeDigit(typing, key - '0') : TypeSeparator(typing);
        if (!taken) ++refused;
    }
    EXPECT_EQ(typing.Values, c.expected);
    EXPECT_EQ(refused, c.refused);
}

// The field opens at the current time, 07:56:12, or today, 25/12/2026.
const std::vector<int> At0756{7, 56, 12};
const std::vector<int> Today{25, 12, 2026};

// A section closes when it is full or when no further digit could fit: in "10:61" the 6 closes the
// minutes, as 60 is over 59, and the 1 falls to the seconds. The separator typed after a section
// that closed by itself is taken without skipping another, so "23:30:00" has no refusals. In "250"
// the 5 is refused, as 25 is over 23, and the 0 then makes 20. In "0/5" the separator is refused,
// a day of 0 being too low, and the 5 completes the day as 05.
INSTANTIATE_TEST_SUITE_P(
    Keys, SectionTyping,
    ::testing::Values(TypingCase{"HoursMinutesSeconds", TimeSections, At0756, 0, "23:30:00", {23, 30, 0}},
                      TypingCase{"HoursMinutes", TimeSections, At0756, 0, "21:15", {21, 15, 0}},
                      TypingCase{"OneDigitHour", TimeSections, At0756, 0, "9:05", {9, 5, 0}},
                      TypingCase{"OneDigitHourWithSeconds", TimeSections, At0756, 0, "9:05:00", {9, 5, 0}},
                      TypingCase{"LeadingZeroHour", TimeSections, At0756, 0, "08:45:00", {8, 45, 0}},
                      TypingCase{"NoSeparators", TimeSections, At0756, 0, "233000", {23, 30, 0}},
                      TypingCase{"HourAlone", TimeSections, At0756, 0, "7", {7, 0, 0}},
                      TypingCase{"OneDigitMinutes", TimeSections, At0756, 0, "1:5", {1, 5, 0}},
                      TypingCase{"HourPastTheDay", TimeSections, At0756, 0, "250", {20, 0, 0}, 1},
                      TypingCase{"MinuteDigitThatFillsIt", TimeSections, At0756, 0, "10:61", {10, 6, 1}},
                      TypingCase{"FromTheMinutes", TimeSections, At0756, 1, "45", {7, 45, 0}},
                      TypingCase{"SeparatorsOnly", TimeSections, At0756, 0, ":::", {7, 0, 0}, 1},
                      // The last section, once full, takes the next digit afresh.
                      TypingCase{"DigitPastTheLastSection", TimeSections, At0756, 0, "2330001", {23, 30, 1}},
                      // A section up to 20 still takes a 0 after its 2.
                      TypingCase{
                          "MaximumEndingInZero", {{2, 0, 20, 0}, {2, 0, 59, 0}}, {0, 0}, 0, "205", {20, 5}},
                      TypingCase{"SeparatorAfterAZeroDay", DayFirst, Today, 0, "0/5", {5, 12, 2026}, 1},
                      TypingCase{"DayMonthYear", DayFirst, Today, 0, "24/12/2027", {24, 12, 2027}},
                      TypingCase{"OneDigitDayAndMonth", DayFirst, Today, 0, "1/3/2027", {1, 3, 2027}},
                      TypingCase{"DateWithoutSeparators", DayFirst, Today, 0, "24122027", {24, 12, 2027}},
                      TypingCase{"LastDayOfJanuary", DayFirst, Today, 0, "31/1/2027", {31, 1, 2027}},
                      TypingCase{"MonthPastTheYear", DayFirst, Today, 0, "1/13/2027", {1, 1, 2027}, 1},
                      TypingCase{"ZeroDayRefused", DayFirst, Today, 0, "00", {0, 12, 2026}, 1},
                      TypingCase{"MonthFirst", MonthFirst, {12, 25, 2026}, 0, "12/24/2027", {12, 24, 2027}},
                      TypingCase{"YearAlone", DayFirst, Today, 2, "2030", {25, 12, 2030}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
