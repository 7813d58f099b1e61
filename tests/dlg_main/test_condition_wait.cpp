// The condition wait with fake counters, a fake idle time and a clock the
// test moves: what it opens, when its conditions are met, what it says, and
// how often it looks.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "dlg_main/condition_wait.h"
#include "support/fake_conditions.h"
#include "support/language_scope.h"

namespace {

class ConditionWaitTest : public ::testing::Test {
protected:
    static deadline::TNow Now() { return Clock; }
    // Looks count times, five seconds apart, the machine moving on as given.
    void Looks(TConditionWait& wait, int count, double cpuPercent, uint64_t netBytes = 0) {
        for (int i = 0; i < count; ++i) {
            Clock.Awake += 5000;
            Clock.Boot += 5000;
            Clock.Wall += 5000;
            machine.Advance(5000, cpuPercent, netBytes);
            wait.LookNow();
        }
    }

    static inline deadline::TNow Clock{1000000, 1000000, 1700000000000};
    halvane_test::FakeConditions machine;
};

TEST_F(ConditionWaitTest, RefusesWhatCannotBeMeasured) {
    TConditionWait wait(&Now);
    machine.IdleAvailable = false;
    EXPECT_EQ(wait.Open({1, std::nullopt, {}}), CommandError::NoIdleTime);
    EXPECT_FALSE(wait.Any());
    machine.IdleAvailable = true;
    machine.CountersReadable = false;
    EXPECT_EQ(wait.Open({1, 1, {}}), CommandError::NoActivity);
    EXPECT_FALSE(wait.Any());
    machine.CountersReadable = true;
    EXPECT_EQ(wait.Open({1, 1, {}}), CommandError::None);
    EXPECT_TRUE(wait.Any());
}

TEST_F(ConditionWaitTest, QuietForItsMinutesThenMet) {
    TConditionWait wait(&Now);
    ASSERT_EQ(wait.Open({std::nullopt, 1, {}}), CommandError::None);
    QSignalSpy looked(&wait, &TConditionWait::Looked);
    EXPECT_EQ(wait.Text(), "Waiting until the computer is quiet: 0 of 1 minute");
    Looks(wait, 6, 40);  // a busy half minute
    EXPECT_EQ(wait.Text(),
              "Waiting until the computer is quiet: CPU 40 %, network 0 KiB/s, disk 0 MiB/s: 0 of 1 minute");
    Looks(wait, 11, 3, 5 * 12 * 1024);
    EXPECT_FALSE(wait.Met());
    Looks(wait, 1, 3, 5 * 12 * 1024);
    EXPECT_TRUE(wait.Met());
    EXPECT_EQ(wait.Text(),
              "Waiting until the computer is quiet: CPU 3 %, network 12 KiB/s, disk 0 MiB/s: 1 of 1 minute");
    EXPECT_EQ(looked.count(), 18);
    // The countdown does not break what was met; waiting again does.
    wait.SetCounting(true);
    Looks(wait, 1, 90);
    EXPECT_TRUE(wait.Met());
    wait.SetCounting(false);
    EXPECT_FALSE(wait.Met());
}

TEST_F(ConditionWaitTest, ACounterThatCannotBeReadBreaksTheQuietTime) {
    TConditionWait wait(&Now);
    ASSERT_EQ(wait.Open({std::nullopt, 1, {}}), CommandError::None);
    Looks(wait, 11, 1);
    machine.CountersReadable = false;
    Looks(wait, 1, 1);
    machine.CountersReadable = true;
    Looks(wait, 2, 1);
    EXPECT_FALSE(wait.Met());
    EXPECT_EQ(wait.Text(),
              "Waiting until the computer is quiet: CPU 1 %, network 0 KiB/s, disk 0 MiB/s: 0 of 1 minute");
}

TEST_F(ConditionWaitTest, NobodyAtTheKeyboardAndInputDuringTheCount) {
    TConditionWait wait(&Now);
    machine.IdleMs = 100;
    ASSERT_EQ(wait.Open({2, std::nullopt, {}}), CommandError::None);
    wait.Start();
    // No busy loop: the next look is seconds away.
    EXPECT_EQ(wait.NextLookInMs(), 5000);
    Looks(wait, 23, 1);
    EXPECT_FALSE(wait.Met());
    EXPECT_EQ(wait.Text(), "Waiting until nobody is at the keyboard: 1 of 2 minutes");
    // Close to the need, the next look falls on it.
    EXPECT_EQ(wait.NextLookInMs(), 4900);
    Looks(wait, 1, 1);
    EXPECT_TRUE(wait.Met());
    // Met while the window may still wait for processes: no busy loop.
    EXPECT_EQ(wait.NextLookInMs(), 5000);
    wait.SetCounting(true);
    EXPECT_EQ(wait.NextLookInMs(), 1000);
    machine.IdleMs = 40;  // someone touched the mouse
    wait.LookNow();
    EXPECT_FALSE(wait.Met());
    EXPECT_EQ(wait.Text(), "Waiting until nobody is at the keyboard: 0 of 2 minutes");
    // An idle time the desktop could not tell counts as input.
    machine.IdleMs = std::nullopt;
    wait.LookNow();
    EXPECT_FALSE(wait.Met());
    wait.Stop();
    EXPECT_EQ(wait.NextLookInMs(), -1);
}

TEST_F(ConditionWaitTest, BothConditionsAtOnce) {
    TConditionWait wait(&Now);
    ASSERT_EQ(wait.Open({1, 1, {50, 20, 2}}), CommandError::None);
    Looks(wait, 12, 45);
    EXPECT_TRUE(wait.Met());
    machine.IdleMs = 0;
    wait.LookNow();
    EXPECT_FALSE(wait.Met());
}

// The texts with their figures, in English and Italian.
TEST_F(ConditionWaitTest, TheWaitingTextsInBothLanguages) {
    TConditionWait wait(&Now);
    ASSERT_EQ(wait.Open({15, 10, {}}), CommandError::None);
    // 4 min 10 s at 3.9 % CPU, 12.2 KiB/s and 0.99 MiB/s; 2 min 5 s idle.
    for (int i = 0; i < 50; ++i) {
        if (i == 49) machine.IdleMs = 120000;
        Clock.Awake += 5000;
        Clock.Boot += 5000;
        machine.Advance(5000, 3.9, 5 * 12 * 1024 + 900);
        machine.Counters.disks = {{"sda", static_cast<uint64_t>(i + 1) * (5 * 1024 * 1024 - 5)}};
        wait.LookNow();
    }
    EXPECT_EQ(
        wait.Text(),
        "Waiting until the computer is quiet: CPU 3 %, network 12 KiB/s, disk 0 MiB/s: 4 of 10 minutes\n"
        "Waiting until nobody is at the keyboard: 2 of 15 minutes");
    const halvane_test::LanguageScope italian("it");
    EXPECT_EQ(wait.Text(),
              "Attendo che il computer sia inattivo: CPU 3 %, rete 12 KiB/s, disco 0 MiB/s: 4 di 10 minuti\n"
              "Attendo che nessuno usi la tastiera: 2 di 15 minuti");
}

}  // namespace
