// A recording stand-in for the power-off service. While a FakePowerOff
// exists, RequestShutdown calls it instead of the system; it counts the calls,
// keeps the flags, and can be told to refuse with a last-error text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "services/shutdown.h"

namespace halvane_test {

class FakePowerOff {
public:
    FakePowerOff() : previous_(SetPowerOffService(&Call)) { current_ = this; }
    ~FakePowerOff() {
        SetPowerOffService(previous_);
        current_ = nullptr;
    }
    FakePowerOff(const FakePowerOff&) = delete;
    FakePowerOff& operator=(const FakePowerOff&) = delete;

    // From now on each call fails, setting the last error to code and text.
    void FailWith(std::string text, uint32_t code = platform::ErrorAccessDenied) {
        fail_ = true;
        failCode_ = code;
        failText_ = std::move(text);
    }
    void Succeed() { fail_ = false; }
    // Runs at each call, before it answers: what the caller had done by then.
    void OnCall(std::function<void()> hook) { onCall_ = std::move(hook); }

    int calls() const { return calls_; }
    uint32_t lastFlags() const { return lastFlags_; }

private:
    static bool Call(uint32_t flags) {
        FakePowerOff& self = *current_;
        ++self.calls_;
        self.lastFlags_ = flags;
        if (self.onCall_) self.onCall_();
        if (self.fail_) {
            platform::SetLastError(self.failCode_, self.failText_);
            return false;
        }
        platform::SetLastError(platform::ErrorSuccess);
        return true;
    }

    static inline FakePowerOff* current_ = nullptr;
    PowerOffService previous_;
    int calls_ = 0;
    uint32_t lastFlags_ = 0;
    bool fail_ = false;
    uint32_t failCode_ = 0;
    std::string failText_;
    std::function<void()> onCall_;
};

}  // namespace halvane_test
