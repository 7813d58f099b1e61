// Clocks a test moves by hand. While a FakeClock exists the countdown window
// reads it instead of the system's clocks: Advance is time passing with the
// machine awake, Sleep a suspend (the awake clock stands still), SetWall a
// correction of the calendar.
#pragma once

#include <cstdint>

#include "dlg_main/dlg_main.h"

namespace halvane_test {

class FakeClock {
public:
    // 2026-03-29 00:30 UTC on the calendar, an arbitrary uptime.
    FakeClock() : previous_(TDlgMain::SetClockSource(&Read)) {
        now_ = {50'000, 80'000, 1'774'744'200'000};
        current_ = this;
    }
    ~FakeClock() {
        TDlgMain::SetClockSource(previous_);
        current_ = nullptr;
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(int64_t ms) {
        now_.Awake += ms;
        now_.Boot += ms;
        now_.Wall += ms;
    }
    void Sleep(int64_t ms) {
        now_.Boot += ms;
        now_.Wall += ms;
    }
    void SetWall(int64_t wallMs) { now_.Wall = wallMs; }
    const deadline::TNow& now() const { return now_; }

private:
    static deadline::TNow Read() { return current_->now_; }

    static inline FakeClock* current_ = nullptr;
    TDlgMain::TClockSource previous_;
    deadline::TNow now_;
};

}  // namespace halvane_test
