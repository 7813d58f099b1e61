// A recording stand-in for the power-off service. While a FakePowerOff
// exists, RequestShutdown calls it instead of the system; it counts the calls,
// keeps the flags, and can be told to refuse with a last-error text.
#pragma once

#include <cstdint>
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

    int calls() const { return calls_; }
    uint32_t lastFlags() const { return lastFlags_; }

private:
    static bool Call(uint32_t flags) {
        FakePowerOff& self = *current_;
        ++self.calls_;
        self.lastFlags_ = flags;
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
};

}  // namespace halvane_test
