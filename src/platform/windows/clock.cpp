// The clocks: the interrupt time without the time spent asleep, the tick
// count with it, and the calendar.
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <realtimeapiset.h>

#include "platform/platform.h"

namespace platform {

int64_t ClockNowMs(ClockId clock) {
    switch (clock) {
        case ClockId::Awake: {
            ULONGLONG unbiased = 0;  // 100 ns units, suspends left out
            ::QueryUnbiasedInterruptTime(&unbiased);
            return static_cast<int64_t>(unbiased / 10000);
        }
        case ClockId::Boot:
            return static_cast<int64_t>(::GetTickCount64());
        case ClockId::Wall:
            break;
    }
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const uint64_t since1601 = (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    constexpr uint64_t From1601To1970 = 116444736000000000ull;  // 100 ns units
    return static_cast<int64_t>((since1601 - From1601To1970) / 10000);
}

}  // namespace platform
