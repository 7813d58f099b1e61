// The countdown display rules, without a window: label widths come from a
// measuring function that stands in for the font.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dlg_main/countdown_display.h"

using countdown::ComputeDisplay;
using countdown::TDisplay;
using countdown::TDisplayInput;
using countdown::TNumber;

namespace {

// The bar of the form: left 134, width 283; the "s" label is 7 wide.
constexpr int BarLeft = 134, BarWidth = 283, SecUnitWidth = 7;

// A stand-in font: 30 px a digit, with the hour label one pixel wider so
// that mixing up the labels shows.
int Measure(TNumber label, const std::string& text) {
    return static_cast<int>(text.size()) * 30 + (label == TNumber::Hours ? 1 : 0);
}

TDisplayInput Input(int32_t left, int32_t total, bool hours = true, bool minutes = true) {
    TDisplayInput in;
    in.SecondsLeft = left;
    in.SecondsTotal = total;
    in.HoursShown = hours;
    in.MinutesShown = minutes;
    in.ProgressLeft = BarLeft;
    in.ProgressWidth = BarWidth;
    in.SecUnitWidth = SecUnitWidth;
    return in;
}

struct TextCase {
    const char* name;
    int32_t seconds;
    bool hours, minutes;
    const char *hoursText, *minutesText, *secondsText;
};

class DisplayTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayTexts, ShowsTheRightLabelsAndCentresThemOverTheBar) {
    const TextCase& c = GetParam();
    const TDisplay d = ComputeDisplay(Input(c.seconds, c.seconds), Measure);

    EXPECT_EQ(d.HoursShown, c.hours);
    EXPECT_EQ(d.MinutesShown, c.minutes);
    EXPECT_EQ(d.HoursText, c.hoursText);
    EXPECT_EQ(d.MinutesText, c.minutesText);
    EXPECT_EQ(d.SecondsText, c.secondsText);

    // Each unit sits 4 px right of its number; numbers are 24 px apart.
    const int hw = Measure(TNumber::Hours, d.HoursText);
    const int mw = Measure(TNumber::Minutes, d.MinutesText);
    const int sw = Measure(TNumber::Seconds, d.SecondsText);
    EXPECT_EQ(d.SecUnitLeft, d.SecondsLeft + sw + 4);
    int first = d.SecondsLeft;
    if (c.minutes) {
        EXPECT_EQ(d.MinUnitLeft, d.MinutesLeft + mw + 4);
        EXPECT_EQ(d.SecondsLeft, d.MinutesLeft + mw + 24);
        first = d.MinutesLeft;
    }
    if (c.hours) {
        EXPECT_EQ(d.HrsUnitLeft, d.HoursLeft + hw + 4);
        EXPECT_EQ(d.MinutesLeft, d.HoursLeft + hw + 24);
        first = d.HoursLeft;
    }
    // Centred: the margins on both sides of the group differ by at most one
    // pixel, the spare one on the right.
    const int leftMargin = first - BarLeft;
    const int rightMargin = BarLeft + BarWidth - (d.SecUnitLeft + SecUnitWidth);
    EXPECT_GE(rightMargin - leftMargin, 0);
    EXPECT_LE(rightMargin - leftMargin, 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, DisplayTexts,
                         ::testing::Values(TextCase{"OneHourTwoMinutesFive", 3725, true, true, "1", "02",
                                                    "05"},
                                           TextCase{"OneHourSharp", 3600, true, true, "1", "00", "00"},
                                           TextCase{"TwoMinutesFive", 125, false, true, "", "2", "05"},
                                           TextCase{"FiftyNineSeconds", 59, false, false, "", "", "59"},
                                           TextCase{"Zero", 0, false, false, "", "", "0"},
                                           TextCase{"TenMinutesSharp", 600, false, true, "", "10", "00"},
                                           TextCase{"HundredHours", 360000, true, true, "100", "00", "00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayLayout, PlacesTheFullGroupAtTheExpectedPixels) {
    // 3725 s: widths 31 + 60 + 60, group 31+24+60+24+60+4+7 = 210 px, so it
    // starts at 134 + (283 - 210) / 2 = 170 (73 halved toward minus infinity).
    const TDisplay d = ComputeDisplay(Input(3725, 3725), Measure);
    EXPECT_EQ(d.HoursLeft, 170);
    EXPECT_EQ(d.HrsUnitLeft, 205);
    EXPECT_EQ(d.MinutesLeft, 225);
    EXPECT_EQ(d.MinUnitLeft, 289);
    EXPECT_EQ(d.SecondsLeft, 309);
    EXPECT_EQ(d.SecUnitLeft, 373);
}

TEST(DisplayLayout, AGroupWiderThanTheBarRoundsTowardMinusInfinity) {
    // Seconds alone, 273 px wide: W = 273 + 7 + 4 = 284, one more than the
    // bar, so x = 134 + floor(-1 / 2) = 133 (plain division would give 134).
    auto wide = [](TNumber, const std::string&) { return 273; };
    const TDisplay d = ComputeDisplay(Input(5, 5), wide);
    EXPECT_EQ(d.SecondsLeft, 133);
}

// The whole run of displays from a starting count: the first display when the
// window is shown, then one per tick down to zero; shown labels are fed back.
std::vector<TDisplay> RunFrom(int32_t start) {
    std::vector<TDisplay> shown;
    bool hours = true, minutes = true;
    for (int32_t left = start; left >= 0; --left) {
        shown.push_back(ComputeDisplay(Input(left, start, hours, minutes), Measure));
        hours = shown.back().HoursShown;
        minutes = shown.back().MinutesShown;
    }
    return shown;
}

TEST(DisplayRun, FromSixtyTicksTenTimesAndTurnsRedOnceAtNine) {
    const std::vector<TDisplay> run = RunFrom(60);
    ASSERT_EQ(run.size(), 61u);
    int ticks = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        const int32_t left = 60 - static_cast<int32_t>(i);
        SCOPED_TRACE(left);
        EXPECT_EQ(run[i].TurnRed, left == 9);
        EXPECT_EQ(run[i].Tick, left <= 9);
        ticks += run[i].Tick ? 1 : 0;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(run.front().Progress, 1);
    EXPECT_EQ(run[59].Progress, 60);  // one second left: the bar is full
}

TEST(DisplayRun, FromFiveEveryDisplayTicksButNothingTurnsRed) {
    const std::vector<TDisplay> run = RunFrom(5);
    ASSERT_EQ(run.size(), 6u);
    for (const TDisplay& d : run) {
        EXPECT_TRUE(d.Tick);
        EXPECT_FALSE(d.TurnRed);
    }
}

TEST(DisplayRun, FromNineTheFirstDisplayIsAlreadyRed) {
    const std::vector<TDisplay> run = RunFrom(9);
    EXPECT_TRUE(run.front().TurnRed);
    for (size_t i = 1; i < run.size(); ++i) EXPECT_FALSE(run[i].TurnRed);
}

TEST(DisplayRed, ACountThatJumpsPastNineStillTurnsRedOnce) {
    // A suspend or a late timer takes the count from 12 straight to 7.
    TDisplayInput in = Input(7, 60);
    in.PreviousSeconds = 12;
    EXPECT_TRUE(ComputeDisplay(in, Measure).TurnRed);
    in.Red = true;
    EXPECT_FALSE(ComputeDisplay(in, Measure).TurnRed);
    // Below nine from the start it never does.
    in = Input(7, 8);
    in.PreviousSeconds = 8;
    EXPECT_FALSE(ComputeDisplay(in, Measure).TurnRed);
}

TEST(DisplayRed, ARedCountTicksAboveNineToo) {
    // The last seconds run again after a suspend: red and ticking from ten.
    TDisplayInput in = Input(10, 60);
    in.PreviousSeconds = 0;
    EXPECT_FALSE(ComputeDisplay(in, Measure).Tick);
    in.Red = true;
    const TDisplay d = ComputeDisplay(in, Measure);
    EXPECT_TRUE(d.Tick);
    EXPECT_FALSE(d.TurnRed);
}

TEST(DisplayRun, HiddenHoursAndMinutesStayHiddenAndTheGroupStaysCentred) {
    // Hidden labels are fed back as hidden: once the hours go they never
    // return, even though the labels of a later display would fit them.
    TDisplay d = ComputeDisplay(Input(3600, 3601), Measure);
    EXPECT_TRUE(d.HoursShown);
    d = ComputeDisplay(Input(3599, 3601, d.HoursShown, d.MinutesShown), Measure);
    EXPECT_FALSE(d.HoursShown);
    EXPECT_TRUE(d.MinutesShown);
    EXPECT_EQ(d.MinutesText, "59");
    EXPECT_EQ(d.SecondsText, "59");
    // The remaining group is centred: 60+24+60+4+7 = 155, x = 134 + 64.
    EXPECT_EQ(d.MinutesLeft, 198);

    // A label already hidden stays hidden even when the count has hours.
    d = ComputeDisplay(Input(7200, 7200, false, true), Measure);
    EXPECT_FALSE(d.HoursShown);
    EXPECT_EQ(d.HoursText, "2");
}

TEST(DisplayRun, HiddenMinutesStayHiddenToo) {
    const TDisplay d = ComputeDisplay(Input(600, 7200, false, false), Measure);
    EXPECT_FALSE(d.MinutesShown);
    EXPECT_EQ(d.MinutesText, "10");
}

TEST(DisplayRed, ACountThatRisesFromZeroToNineDoesNotTurnRed) {
    TDisplayInput in = Input(9, 60);
    in.PreviousSeconds = 0;
    EXPECT_FALSE(ComputeDisplay(in, Measure).TurnRed);
    in.PreviousSeconds = -1;  // no display before: the count itself decides
    EXPECT_TRUE(ComputeDisplay(in, Measure).TurnRed);
}

// The width of the whole group, from the first number to the end of the
// seconds' unit: what the window must give it.
TEST(GroupWidth, FromTheFirstShownNumberToTheSecondsUnit) {
    // 31 + 24 + 60 + 24 + 60 + 4 + 7, as PlacesTheFullGroupAtTheExpectedPixels.
    EXPECT_EQ(countdown::GroupWidth(3725, 7, Measure), 210);
    // Seconds alone: 30 + 4 + 7.
    EXPECT_EQ(countdown::GroupWidth(5, 7, Measure), 41);
    EXPECT_EQ(countdown::GroupWidth(5, 20, Measure), 54);
}

TEST(DisplayProgress, FollowsTheCountAndNeverOverflows) {
    EXPECT_EQ(ComputeDisplay(Input(60, 60), Measure).Progress, 1);
    EXPECT_EQ(ComputeDisplay(Input(1, 60), Measure).Progress, 60);
    EXPECT_EQ(ComputeDisplay(Input(0, INT32_MAX), Measure).Progress, INT32_MAX);
    EXPECT_EQ(ComputeDisplay(Input(INT32_MIN, INT32_MAX), Measure).Progress, INT32_MAX);
}

struct SplitCase {
    const char* name;
    int32_t seconds;
    int32_t h, m, s;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, IsExactForEveryCount) {
    const SplitCase& c = GetParam();
    const countdown::THms hms = countdown::SplitSeconds(c.seconds);
    EXPECT_EQ(hms.Hours, c.h);
    EXPECT_EQ(hms.Minutes, c.m);
    EXPECT_EQ(hms.Seconds, c.s);
}

INSTANTIATE_TEST_SUITE_P(Counts, Split,
                         ::testing::Values(SplitCase{"Zero", 0, 0, 0, 0},
                                           SplitCase{"OneHourTwoMinutesFive", 3725, 1, 2, 5},
                                           SplitCase{"JustUnderAnHour", 3599, 0, 59, 59},
                                           SplitCase{"NegativeTakesTheSign", -3725, -1, -2, -5},
                                           SplitCase{"Largest", INT32_MAX, 596523, 14, 7},
                                           SplitCase{"Smallest", INT32_MIN, -596523, -14, -8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartingCount, TakesANegativeCountAsZero) {
    EXPECT_EQ(countdown::StartingCount(-1), 0);
    EXPECT_EQ(countdown::StartingCount(INT32_MIN), 0);
    EXPECT_EQ(countdown::StartingCount(0), 0);
    EXPECT_EQ(countdown::StartingCount(300), 300);
}

// Spoken unasked at each whole minute of the last five and at 30 and 10
// seconds: every count from an hour down to below zero.
TEST(IsAnnounced, EachWholeMinuteOfTheLastFiveAndThirtyAndTenSeconds) {
    const std::vector<int32_t> spoken{300, 240, 180, 120, 60, 30, 10};
    std::vector<int32_t> found;
    for (int32_t seconds = 3600; seconds >= -70; --seconds)
        if (countdown::IsAnnounced(seconds)) found.push_back(seconds);
    EXPECT_EQ(found, spoken);
    EXPECT_FALSE(countdown::IsAnnounced(INT32_MAX));
    EXPECT_FALSE(countdown::IsAnnounced(INT32_MIN));
}

}  // namespace
