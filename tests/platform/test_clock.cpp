// The backend's clocks against the system: the calendar is the calendar,
// and over a short wait every clock moves on by about as much.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/platform.h"

namespace {

using platform::ClockId;
using platform::ClockNowMs;

TEST(Clock, TheWallClockIsTheCalendarInMilliseconds) {
    const int64_t seconds = static_cast<int64_t>(std::time(nullptr));
    const int64_t wall = ClockNowMs(ClockId::Wall);
    EXPECT_GE(wall, seconds * 1000 - 1000);
    EXPECT_LE(wall, seconds * 1000 + 2000);
}

TEST(Clock, EveryClockMovesOnWhileAwakeAndNoneGoesBack) {
    const int64_t awake = ClockNowMs(ClockId::Awake), boot = ClockNowMs(ClockId::Boot);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const int64_t awakeLater = ClockNowMs(ClockId::Awake), bootLater = ClockNowMs(ClockId::Boot);
    EXPECT_GE(awakeLater - awake, 50);
    EXPECT_GE(bootLater - boot, 50);
    // The boot clock is at least as far as the awake one: it adds the time
    // asleep, which only grows. Two readings a moment apart may differ by the
    // resolution of the coarser clock.
    EXPECT_GE(bootLater - awakeLater, boot - awake - 20);
}

}  // namespace
