// The requests to end the program that come as console control events
// (Ctrl+C, Ctrl+Break, the console window closed) are turned into an event
// the window can wait for, so that it ends the run as its Abort button does.
// A program started without a console gets none of them; its window hears a
// request to end as a close message instead.
#include <windows.h>

#include <atomic>

#include "platform/platform.h"

namespace platform {
namespace {

// Manual-reset: set by the handler, reset when taken. Made once and kept for
// the life of the process, like the Linux backend's pipe.
std::atomic<HANDLE> Arrived{nullptr};

BOOL WINAPI OnControlEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            if (const HANDLE event = Arrived.load()) ::SetEvent(event);
            return TRUE;  // handled: the process is not ended at once
        default:
            return FALSE;  // logoff and shutdown go on to the default handling
    }
}

}  // namespace

Handle CatchTerminationSignals() {
    HANDLE event = Arrived.load();
    if (event == nullptr) {
        event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) return NoHandle;
        Arrived.store(event);
    }
    if (!::SetConsoleCtrlHandler(&OnControlEvent, TRUE)) return NoHandle;
    return reinterpret_cast<Handle>(event);
}

bool TakeTerminationSignals(Handle handle) {
    const HANDLE event = reinterpret_cast<HANDLE>(handle);
    if (handle == NoHandle || event == nullptr || ::WaitForSingleObject(event, 0) != WAIT_OBJECT_0)
        return false;
    ::ResetEvent(event);
    return true;
}

void ReleaseTerminationSignals() {
    const HANDLE event = Arrived.load();
    if (event == nullptr) return;
    ::SetConsoleCtrlHandler(&OnControlEvent, FALSE);
    // A request caught before is not carried over to the next catch.
    ::ResetEvent(event);
}

}  // namespace platform
