// The countdown window on Qt's windows platform (under Wine on Linux), whose
// windows get the system's messages: Windows tells every top-level window of
// a wake from a suspend, and the window's desktop service, the system's own
// here, hears it. The clocks are moved by hand; the timer is stopped, as a
// timer may stand still across a suspend, so only the message can bring the
// count up to date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "dlg_main/dlg_main.h"
#include "dlg_main/tick_sound.h"
#include "support/fake_clock.h"
#include "support/fake_power.h"

// After dlg_main.h, whose event type WM_USER the system's macro would rename.
#include <windows.h>

namespace {

class ResumeOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        previousPlayer = SetTickPlayer([] {});
        window = std::make_unique<TDlgMain>();
    }
    void TearDown() override {
        window.reset();
        SetTickPlayer(previousPlayer);
    }
    // The power message as the system sends it, then the events it queued.
    void Broadcast(WPARAM event) {
        ::SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_POWERBROADCAST, event, 0);
        QCoreApplication::processEvents();
    }

    halvane_test::FakePowerOff power;
    halvane_test::FakeClock clock;
    TTickPlayer previousPlayer;
    std::unique_ptr<TDlgMain> window;
};

TEST_F(ResumeOnWindows, TheCountShowsTheTrueTimeLeftAsSoonAsTheSystemSaysItWoke) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("windows"));
    window->SecondsLeft = 60;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    clock.Advance(10'000);
    window->TM_TimerEvent();
    ASSERT_EQ(window->SecondsLeft, 50);
    window->TM_Timer->stop();

    Broadcast(PBT_APMSUSPEND);
    clock.Sleep(20'000);
    QTest::qWait(20);
    EXPECT_EQ(window->SecondsLeft, 50);
    Broadcast(PBT_APMRESUMEAUTOMATIC);
    EXPECT_EQ(window->SecondsLeft, 30);
    EXPECT_TRUE(window->TM_Timer->isActive()) << "the count goes on from the true time";
    EXPECT_EQ(power.calls(), 0);

    // Across the end: the last ten seconds again, to abort.
    window->TM_Timer->stop();
    clock.Sleep(3'600'000);
    Broadcast(PBT_APMRESUMEAUTOMATIC);
    EXPECT_EQ(window->SecondsLeft, 10);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
