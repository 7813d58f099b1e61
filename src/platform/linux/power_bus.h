// The power-off request over a bus connection that is already open, with
// the bound on logind's answer as a parameter (the tests give a short one).
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

namespace platform {

// PowerOff waits this long for logind's answer, which may come only after
// the user has authenticated.
constexpr uint64_t PowerOffTimeoutUsec = 120ull * 1000 * 1000;

// CanPowerOff, then PowerOff(interactive = true) on bus. False with the
// last error set when refused, failed, or not answered in time; in the last
// case the text is LateAnswerText's.
bool PowerOffOn(sd_bus* bus, uint64_t powerOffTimeoutUsec);

// What a power-off request without an answer after timeoutUsec says: that
// it is still waiting and may still be carried out (in Italian when the
// system's language is).
std::string LateAnswerText(uint64_t timeoutUsec);

}  // namespace platform
