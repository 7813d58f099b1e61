// The countdown's end instant against clocks that a test moves: whole
// seconds on the way, a suspend across or short of the end, a calendar set
// forward and back, a daylight-saving change, and more time.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "dlg_main/deadline.h"

namespace {

using deadline::TClock;
using deadline::TDeadline;
using deadline::TNow;
using deadline::TStep;

// 2026-03-28 21:00 UTC (22:00 in Rome, the evening before clocks go forward).
constexpr int64_t Evening = 1'774'731'600'000;

struct Clocks {
    TNow now{40'000, 90'000, Evening};
    void Advance(int64_t ms) {
        now.Awake += ms;
        now.Boot += ms;
        now.Wall += ms;
    }
    void Sleep(int64_t ms) {
        now.Boot += ms;
        now.Wall += ms;
    }
};

struct ShownCase {
    const char* name;
    int64_t remainingMs;
    int32_t shown;
    int64_t nextMs;
};

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, ChangesOnEachWholeSecondBeforeTheEnd) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(deadline::ShownSeconds(c.remainingMs), c.shown);
    EXPECT_EQ(deadline::DelayToNextChange(c.remainingMs), c.nextMs);
}

INSTANTIATE_TEST_SUITE_P(
    Remaining, Shown,
    ::testing::Values(ShownCase{"AtTheEnd", 0, 0, 1}, ShownCase{"Past", -5000, 0, 1},
                      ShownCase{"OneMillisecond", 1, 1, 1}, ShownCase{"JustUnderASecond", 999, 1, 999},
                      ShownCase{"OneSecond", 1000, 1, 1000}, ShownCase{"JustOverASecond", 1001, 2, 1},
                      ShownCase{"TwentySeconds", 20000, 20, 1000},
                      ShownCase{"HalfwayThrough", 19500, 20, 500},
                      ShownCase{"Largest", int64_t{INT32_MAX} * 1000, INT32_MAX, 1000},
                      ShownCase{"BeyondTheLargest", int64_t{INT32_MAX} * 1000 + 5000, INT32_MAX, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// Evaluates as the window does and feeds the look back.
struct TCount {
    TDeadline deadline;
    deadline::TLook look;
    Clocks clocks;

    TCount(TClock clock, int64_t seconds) {
        deadline = deadline::After(clock, seconds, clocks.now);
        look = deadline::FirstLook(deadline, clocks.now);
    }
    deadline::TTick Look() {
        const deadline::TTick tick = deadline::Evaluate(deadline, look, clocks.now);
        deadline = tick.Deadline;
        look = tick.Look;
        return tick;
    }
};

TEST(Evaluate, CountsEachSecondAndPowersOffAtTheEnd) {
    TCount run(TClock::Boot, 3);
    for (int32_t left : {2, 1}) {
        run.clocks.Advance(1000);
        const deadline::TTick tick = run.Look();
        EXPECT_EQ(tick.Step, TStep::Count);
        EXPECT_EQ(tick.Seconds, left);
        EXPECT_EQ(tick.NextInMs, 1000);
    }
    run.clocks.Advance(1000);
    EXPECT_EQ(run.Look().Step, TStep::PowerOff);
}

TEST(Evaluate, AnEarlyLookAsksToLookAgainAtTheSecond) {
    TCount run(TClock::Boot, 10);
    run.clocks.Advance(400);
    const deadline::TTick tick = run.Look();
    EXPECT_EQ(tick.Seconds, 10);
    EXPECT_EQ(tick.NextInMs, 600);
}

TEST(Evaluate, ALateLookOfAnAwakeMachineStillPowersOff) {
    // A loaded machine runs its timer three seconds late: the end was due
    // while it was awake, so nothing was missed.
    TCount run(TClock::Boot, 2);
    run.clocks.Advance(1000);
    EXPECT_EQ(run.Look().Seconds, 1);
    run.clocks.Advance(3000);
    EXPECT_EQ(run.Look().Step, TStep::PowerOff);
}

TEST(Evaluate, ASuspendShortOfTheEndShowsTheTrueTimeLeft) {
    TCount run(TClock::Boot, 60);
    run.clocks.Advance(10'000);
    EXPECT_EQ(run.Look().Seconds, 50);
    run.clocks.Sleep(20'000);
    const deadline::TTick tick = run.Look();
    EXPECT_EQ(tick.Step, TStep::Count);
    EXPECT_EQ(tick.Seconds, 30);
}

TEST(Evaluate, ASuspendAcrossTheEndRunsTheLastTenSecondsAgain) {
    TCount run(TClock::Boot, 120);
    run.clocks.Advance(100'500);
    EXPECT_EQ(run.Look().Seconds, 20);
    run.clocks.Sleep(3'600'000);
    const deadline::TTick tick = run.Look();
    EXPECT_EQ(tick.Step, TStep::Rerun);
    EXPECT_EQ(tick.Seconds, 10);
    EXPECT_EQ(tick.NextInMs, 1000);
    EXPECT_EQ(deadline::RemainingMs(tick.Deadline, run.clocks.now), 10'000);
    // The ten seconds run as any count does, and end in the power-off.
    for (int32_t left = 9; left >= 1; --left) {
        run.clocks.Advance(1000);
        EXPECT_EQ(run.Look().Seconds, left);
    }
    run.clocks.Advance(1000);
    EXPECT_EQ(run.Look().Step, TStep::PowerOff);
}

TEST(Evaluate, ASuspendInTheLastSecondStillGivesTheSecondsBack) {
    TCount run(TClock::Boot, 2);
    run.clocks.Advance(1000);
    EXPECT_EQ(run.Look().Seconds, 1);
    run.clocks.Advance(400);
    run.clocks.Sleep(30'000);
    EXPECT_EQ(run.Look().Step, TStep::Rerun);
}

TEST(Evaluate, TheBootClockIgnoresTheCalendar) {
    TCount run(TClock::Boot, 600);
    run.clocks.now.Wall += 3'600'000;
    EXPECT_EQ(run.Look().Seconds, 600);
    run.clocks.now.Wall -= 7'200'000;
    EXPECT_EQ(run.Look().Seconds, 600);
}

struct WallCase {
    const char* name;
    int64_t targetMs;   // on the calendar
    int64_t setWallMs;  // the calendar after a correction
    TStep step;
    int32_t seconds;
};

class WallClock : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallClock, KeepsTheMomentOnTheCalendar) {
    const WallCase& c = GetParam();
    Clocks clocks;
    const TDeadline target = deadline::AtWallTime(c.targetMs);
    const deadline::TLook first = deadline::FirstLook(target, clocks.now);
    clocks.now.Wall = c.setWallMs;
    const deadline::TTick tick = deadline::Evaluate(target, first, clocks.now);
    EXPECT_EQ(tick.Step, c.step);
    EXPECT_EQ(tick.Seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, WallClock,
    ::testing::Values(
        // 04:00 in Rome on 29 March 2026 is 02:00 UTC: five hours after
        // 22:00 the evening before, across the change to summer time.
        WallCase{"AcrossTheSpringChangeFiveHoursNotSix", Evening + 5 * 3'600'000, Evening, TStep::Count,
                 5 * 3600},
        WallCase{"SetForwardShortensTheCount", Evening + 600'000, Evening + 120'000, TStep::Count, 480},
        WallCase{"SetBackLengthensTheCount", Evening + 600'000, Evening - 3'600'000, TStep::Count, 4200},
        // Set past the moment while the count was still long: nobody saw the
        // last seconds, so they run again.
        WallCase{"SetPastTheMomentRunsTheLastSecondsAgain", Evening + 600'000, Evening + 900'000,
                 TStep::Rerun, 10},
        WallCase{"AMomentAlreadyPastPowersOff", Evening - 1000, Evening, TStep::PowerOff, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddTime, MovesTheEndAndTheCountFollows) {
    TCount run(TClock::Boot, 8);
    run.clocks.Advance(3000);
    EXPECT_EQ(run.Look().Seconds, 5);
    EXPECT_EQ(deadline::AddTime(run.deadline, 300, run.clocks.now), 300);
    EXPECT_EQ(deadline::RemainingMs(run.deadline, run.clocks.now), 305'000);
    run.clocks.Advance(1000);
    EXPECT_EQ(run.Look().Seconds, 304);
}

TEST(AddTime, StopsAtTheLargestCount) {
    Clocks clocks;
    TDeadline end = deadline::After(TClock::Wall, INT32_MAX - 100, clocks.now);
    EXPECT_EQ(deadline::AddTime(end, 3600, clocks.now), 100);
    EXPECT_EQ(deadline::ShownSeconds(deadline::RemainingMs(end, clocks.now)), INT32_MAX);
    EXPECT_EQ(deadline::AddTime(end, 3600, clocks.now), 0);
    EXPECT_EQ(deadline::AddTime(end, -5, clocks.now), 0);
}

// Five minutes and one minute before zero the desktop is told, when the
// wait is longer than that.
TEST(NoticeDue, AtFiveMinutesAndAtOneMinuteLeft) {
    using deadline::TNotice;
    const struct {
        const char* name;
        int32_t previous, now;
        TNotice due;
    } cases[] = {
        {"FiveMinutesLeft", 301, 300, TNotice::First},
        {"JustBefore", 302, 301, TNotice::None},
        {"JustAfter", 300, 299, TNotice::None},
        {"OneMinuteLeft", 61, 60, TNotice::Last},
        {"JustBeforeTheLast", 62, 61, TNotice::None},
        {"JustAfterTheLast", 60, 59, TNotice::None},
        // A count that jumps (after a suspend) is told once, with what is left.
        {"JumpIntoTheLastFiveMinutes", 4000, 200, TNotice::First},
        {"JumpIntoTheLastMinute", 4000, 30, TNotice::Last},
        {"JumpPastTheFirstIntoTheLast", 290, 10, TNotice::Last},
        {"JumpToOneMinuteExactly", 4000, 60, TNotice::Last},
        // A wait that starts at or under a notice's time never reaches it.
        {"StartedAtFiveMinutes", 300, 300, TNotice::None},
        {"StartedAtOneMinute", 60, 59, TNotice::None},
        {"MoreTime", 50, 950, TNotice::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deadline::NoticeDue(c.previous, c.now), c.due);
    }
}

TEST(AddTime, AtTheEndCountsFromNow) {
    Clocks clocks;
    TDeadline end = deadline::After(TClock::Boot, 1, clocks.now);
    clocks.Advance(4000);
    EXPECT_EQ(deadline::AddTime(end, 900, clocks.now), 900);
    EXPECT_EQ(deadline::RemainingMs(end, clocks.now), 900'000);
}

TEST(Thresholds, ACountCrossesWhenItFallsToOrBelowThem) {
    EXPECT_TRUE(deadline::Crosses(301, 300, 300));
    EXPECT_TRUE(deadline::Crosses(4000, 10, 300));   // after a suspend
    EXPECT_FALSE(deadline::Crosses(300, 299, 300));  // a count that started at it
    EXPECT_FALSE(deadline::Crosses(299, 600, 300));  // more time
    EXPECT_FALSE(deadline::Crosses(302, 301, 300));  // not yet
    EXPECT_EQ(deadline::NoticeMinutes(300), 5);
    EXPECT_EQ(deadline::NoticeMinutes(100), 2);
    EXPECT_EQ(deadline::NoticeMinutes(60), 1);
    EXPECT_EQ(deadline::NoticeMinutes(10), 1);
    // Rounded up to whole minutes, and never less than one.
    EXPECT_EQ(deadline::NoticeMinutes(61), 2);
    EXPECT_EQ(deadline::NoticeMinutes(3600), 60);
    EXPECT_EQ(deadline::NoticeMinutes(0), 1);
    EXPECT_EQ(deadline::NoticeMinutes(-5), 1);
}

TEST(After, ANegativeOrZeroWaitEndsNow) {
    Clocks clocks;
    for (const int64_t seconds : {int64_t{0}, int64_t{-5}}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(deadline::RemainingMs(deadline::After(TClock::Boot, seconds, clocks.now), clocks.now), 0);
    }
}

TEST(Evaluate, TheLastMillisecondStillCounts) {
    TCount run(TClock::Boot, 1);
    run.clocks.Advance(999);
    const deadline::TTick tick = run.Look();
    EXPECT_EQ(tick.Step, TStep::Count);
    EXPECT_EQ(tick.Seconds, 1);
    EXPECT_EQ(tick.NextInMs, 1);
}

// Up to 250 milliseconds of the count may go by unseen and still power off;
// more run the last seconds again.
TEST(Evaluate, AQuarterSecondUnseenStillPowersOff) {
    for (const auto& [awake, step] : {std::pair{750, TStep::PowerOff}, std::pair{749, TStep::Rerun}}) {
        SCOPED_TRACE(awake);
        TCount run(TClock::Boot, 10);
        run.clocks.Advance(9000);
        ASSERT_EQ(run.Look().Seconds, 1);
        run.clocks.Advance(awake);
        run.clocks.Sleep(1300 - awake);
        EXPECT_EQ(run.Look().Step, step);
    }
}

TEST(AddTime, NoneOrOneSecond) {
    Clocks clocks;
    TDeadline end = deadline::After(TClock::Boot, 1, clocks.now);
    clocks.Advance(4000);
    EXPECT_EQ(deadline::AddTime(end, 0, clocks.now), 0);
    EXPECT_EQ(deadline::RemainingMs(end, clocks.now), -3000) << "nothing added leaves the end where it was";
    EXPECT_EQ(deadline::AddTime(end, 1, clocks.now), 1);
    EXPECT_EQ(deadline::RemainingMs(end, clocks.now), 1000);
}

}  // namespace
