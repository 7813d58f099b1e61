// A recording stand-in for the desktop service of the countdown window.
// While a FakeDesktop exists, each new window gets a fake that records what
// the window asks (locks, questions, notices, the block it follows) and lets
// the test answer and send the login manager's and the desktop's events.
#pragma once

#include <string>
#include <vector>

#include "dlg_main/desktop_power.h"

namespace halvane_test {

class FakeDesktop {
public:
    struct TState {
        TDesktopPower::TEvents events;
        bool started = false;
        bool holding = false;
        int holds = 0;  // times the lock was taken
        int outlookAsked = 0;
        bool following = false;
        int releases = 0;
        std::vector<TDesktopPower::TNotice> notices;
        int closedNotices = 0;
    };

    FakeDesktop() : previous_(SetDesktopPowerFactory([this] { return std::make_unique<TFake>(state_); })) {}
    ~FakeDesktop() { SetDesktopPowerFactory(previous_); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    TState& state() { return state_; }
    const TDesktopPower::TEvents& events() const { return state_.events; }

private:
    class TFake : public TDesktopPower {
    public:
        explicit TFake(TState& state) : state_(state) {}
        void Start(TEvents events) override {
            state_.events = std::move(events);
            state_.started = true;
        }
        void HoldOffSuspend(bool hold) override {
            if (hold && !state_.holding) ++state_.holds;
            state_.holding = hold;
        }
        void AskOutlook() override { ++state_.outlookAsked; }
        void Notify(const TNotice& notice) override { state_.notices.push_back(notice); }
        void CloseNotice() override { ++state_.closedNotices; }
        void FollowShutdownBlock(bool follow) override { state_.following = follow; }
        void Release() override {
            state_.holding = false;
            ++state_.releases;
        }

    private:
        TState& state_;
    };

    TState state_;
    TDesktopPowerFactory previous_;
};

}  // namespace halvane_test
