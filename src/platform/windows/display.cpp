// Whether windows can be shown: a process runs in a window station, and only
// the interactive one (WinSta0 of a logged-on user) is visible. A service or
// a scheduled task without a desktop runs in an invisible one, where a box
// would wait for an answer nobody can give.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

bool DisplayReachable() {
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    const HWINSTA station = ::GetProcessWindowStation();
    if (station == nullptr || !::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed))
        return true;  // cannot tell: let the system show what it can
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace platform
