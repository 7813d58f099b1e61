// Whether windows can be shown: a process runs in a window station, and only
// the interactive one (WinSta0 of a logged-on user) is visible. A service or
// a scheduled task without a desktop runs in an invisible one, where a box
// would wait for an answer nobody can give.
#include <windows.h>

#include <cstring>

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

bool NativeWindowSystem() {
    return true;
}

// Windows has neither display server: DisplayReachable is the question there.
bool X11DisplayReachable() {
    return false;
}

bool WaylandDisplayReachable() {
    return false;
}

// Qt hands every message of its windows' procedures to the native event
// filters as "windows_generic_MSG"; WM_DESTROY is the last one a window gets.
bool NativeWindowDestroyed(const char* eventType, const void* event, uintptr_t window) {
    if (eventType == nullptr || event == nullptr || std::strcmp(eventType, "windows_generic_MSG") != 0)
        return false;
    const auto* message = static_cast<const MSG*>(event);
    return message->message == WM_DESTROY && reinterpret_cast<uintptr_t>(message->hwnd) == window;
}

bool NativeResumeEvent(const char* eventType, const void* event) {
    if (eventType == nullptr || event == nullptr || std::strcmp(eventType, "windows_generic_MSG") != 0)
        return false;
    const auto* message = static_cast<const MSG*>(event);
    return message->message == WM_POWERBROADCAST && message->wParam == PBT_APMRESUMEAUTOMATIC;
}

}  // namespace platform
