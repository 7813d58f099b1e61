// The power-off request over a bus connection that is already open, with
// the bounds on logind's answers as parameters (the tests give short ones).
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

namespace platform {

// PowerOff waits this long for logind's answer, which may come only after
// the user has authenticated; CanPowerOff answers at once, so it and any
// other call on the connection get the shorter bound.
constexpr uint64_t PowerOffTimeoutUsec = 120ull * 1000 * 1000;
constexpr uint64_t QueryTimeoutUsec = 25ull * 1000 * 1000;

// CanPowerOff, then PowerOff(interactive = true) on bus. False with the
// last error set when refused, failed, or not answered in time; in the last
// case the text is LateAnswerText's.
bool PowerOffOn(sd_bus* bus, uint64_t powerOffTimeoutUsec, uint64_t queryTimeoutUsec = QueryTimeoutUsec);

// What a power-off request without an answer after timeoutUsec says: that
// it is still waiting and may still be carried out (in Italian when the
// system's language is).
std::string LateAnswerText(uint64_t timeoutUsec);

}  // namespace platform
