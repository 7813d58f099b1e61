// Whether an id names no process within a bound, asked again and again: a
// system may forget an ended process a moment after it is let go, and
// nothing signals it (Wine does so after the last handle is closed).
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/platform.h"

namespace halvane_test {

inline bool GoneWithin(uint32_t id, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (platform::ProcessExists(id)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace halvane_test
