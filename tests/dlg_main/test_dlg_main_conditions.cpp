// The countdown window waiting for the quiet and idle conditions, on a fake
// machine and clocks the test moves: the waiting text with its figures, the
// count once they are met, and back to waiting on input during the count.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "support/countdown_window.h"
#include "support/fake_conditions.h"

namespace {

class DlgMainConditions : public halvane_test::CountdownWindowTest {
protected:
    bool Waiting() const {
        return window->LBL_Wait->isVisibleTo(window.get()) && !window->LBL_SecV->isVisibleTo(window.get());
    }
    bool Counting() const {
        return !window->LBL_Wait->isVisibleTo(window.get()) && window->LBL_SecV->isVisibleTo(window.get()) &&
               window->TM_Timer->isActive();
    }
    bool BarIsRed() const {
        return window->PB_Progress->palette().color(QPalette::Highlight) == QColor(AlarmRed);
    }
    // Looks count times, five seconds apart, the machine as given.
    void Looks(int count, double cpuPercent) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(5000);
            machine.Advance(5000, cpuPercent);
            window->ConditionWait()->LookNow();
        }
    }

    halvane_test::FakeConditions machine;
};

TEST_F(DlgMainConditions, QuietWaitShowsItsFiguresThenCounts) {
    ASSERT_EQ(window->WaitForConditions({std::nullopt, 1, {}}), CommandError::None);
    Start(30);
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(window->TM_Timer->isActive());
    Looks(3, 55);
    const QString text =
        "Waiting until the computer is quiet: CPU 55 %, network 0 KiB/s, disk 0 MiB/s: 0 of 1 minute";
    // Screen readers read the figures; on screen each stays with its unit.
    EXPECT_EQ(window->LBL_Wait->accessibleName(), text);
    EXPECT_EQ(window->LBL_Wait->text(), QString(text)
                                            .replace(" %", "\u00a0%")
                                            .replace(" KiB/s", "\u00a0KiB/s")
                                            .replace(" MiB/s", "\u00a0MiB/s"));
    Looks(11, 2);
    EXPECT_TRUE(Waiting());
    Looks(1, 2);
    EXPECT_TRUE(Counting());
    EXPECT_EQ(window->LBL_SecV->text(), "30");
    // The count is not broken by a busy machine; it runs to the power-off.
    Looks(1, 90);
    EXPECT_TRUE(Counting());
    Tick(30);
    EXPECT_EQ(power.calls(), 1);
}

TEST_F(DlgMainConditions, InputDuringTheCountWaitsAgainAndTheCountRunsAgainInFull) {
    machine.IdleMs = 0;
    ASSERT_EQ(window->WaitForConditions({1, std::nullopt, {}}), CommandError::None);
    Start(20);
    EXPECT_EQ(window->LBL_Wait->text(), "Waiting until nobody is at the keyboard: 0 of 1 minute");
    Looks(12, 1);
    ASSERT_TRUE(Counting());
    Tick(12);
    EXPECT_EQ(window->LBL_SecV->text(), "8");
    ASSERT_TRUE(BarIsRed());
    machine.IdleMs = 300;  // the mouse moved
    window->ConditionWait()->LookNow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(window->TM_Timer->isActive());
    EXPECT_EQ(window->LBL_Wait->text(), "Waiting until nobody is at the keyboard: 0 of 1 minute");
    EXPECT_FALSE(BarIsRed());
    EXPECT_EQ(window->PB_Progress->value(), 1);
    // The count's timer would have reached zero by now: nothing happens.
    clock.Advance(20000);
    EXPECT_EQ(power.calls(), 0);
    Looks(12, 1);
    ASSERT_TRUE(Counting());
    EXPECT_EQ(window->LBL_SecV->text(), "20");
    Tick(20);
    EXPECT_EQ(power.calls(), 1);
}

TEST_F(DlgMainConditions, AlreadyMetAtTheStartCountsAtOnceAndStillWaitsOnInput) {
    machine.IdleMs = 10 * 60000;
    ASSERT_EQ(window->WaitForConditions({5, std::nullopt, {}}), CommandError::None);
    Start(10);
    EXPECT_TRUE(Counting());
    // Input now: waiting, in the window on show.
    machine.IdleMs = 0;
    window->ConditionWait()->LookNow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Waiting());
    window->close();
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(window->ConditionWait()->NextLookInMs(), -1);  // no look after the close
}

TEST_F(DlgMainConditions, RefusedWhenNothingTellsTheIdleTime) {
    machine.IdleAvailable = false;
    EXPECT_EQ(window->WaitForConditions({5, std::nullopt, {}}), CommandError::NoIdleTime);
    EXPECT_EQ(window->ConditionWait(), nullptr);
}

}  // namespace
