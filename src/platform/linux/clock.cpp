/*
 * Reads a kernel clock as whole milliseconds: Awake stands still while the system is suspended,
 * Boot counts through it, any other value gives wall time.
 */
#include <time.h>

#include "platform/platform.h"

namespace platform {

int64_t ClockNowMs(ClockId clock) {
    const clockid_t id = clock == ClockId::Awake  ? CLOCK_MONOTONIC
                         : clock == ClockId::Boot ? CLOCK_BOOTTIME
                                                  : CLOCK_REALTIME;
    timespec now{};
    clock_gettime(id, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace platform
