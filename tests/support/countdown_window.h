// A countdown window of its own for each test, on the offscreen platform,
// with the recording power-off, a tick that only counts, clocks the test
// moves and a recording desktop.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "dlg_main/dlg_main.h"
#include "dlg_main/tick_sound.h"
#include "support/fake_clock.h"
#include "support/fake_desktop.h"
#include "support/fake_power.h"

namespace halvane_test {

class CountdownWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousPlayer = SetTickPlayer([this] { ++ticks; });
        window = std::make_unique<TDlgMain>();
        closed = std::make_unique<QSignalSpy>(window.get(), &TDlgMain::Closed);
    }
    void TearDown() override {
        closed.reset();
        window.reset();
        SetTickPlayer(previousPlayer);
    }

    // Shows the window with a count; FormShow displays it once.
    void Start(int32_t seconds) {
        window->SecondsLeft = seconds;
        window->show();
    }
    // A second passes awake and the timer event comes, second by second.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            clock.Advance(1000);
            window->TM_TimerEvent();
        }
    }

    FakePowerOff power;
    FakeClock clock;
    FakeDesktop desktop;
    TTickPlayer previousPlayer;
    int ticks = 0;
    std::unique_ptr<TDlgMain> window;
    std::unique_ptr<QSignalSpy> closed;
};

}  // namespace halvane_test
