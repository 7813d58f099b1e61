// Process handles, auto-reset events and the wait for any of them: the
// system's own objects. A process handle keeps the process object, and with
// it the id, from being reused until it is closed.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

// NoHandle (-1) is also the pseudo-handle of the current process, which a
// wait would take for a process that never ends: it is refused before any
// call, as is the null handle that failed calls answer.
bool Usable(Handle handle) {
    return handle != NoHandle && handle != 0;
}

HANDLE Native(Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

Handle FromNative(HANDLE handle) {
    return handle != nullptr ? reinterpret_cast<Handle>(handle) : NoHandle;
}

}  // namespace

Handle OpenProcessForWait(uint32_t pid) {
    // SYNCHRONIZE (0x100000) only, not inherited. The system refuses id 0
    // (the idle process) with ERROR_INVALID_PARAMETER.
    return FromNative(::OpenProcess(SYNCHRONIZE, FALSE, pid));
}

bool ProcessExists(uint32_t pid) {
    if (pid == 0) return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process != nullptr) {
        ::CloseHandle(process);
        return true;
    }
    // A process of another user, or a protected one, exists all the same.
    return ::GetLastError() == ERROR_ACCESS_DENIED;
}

Handle CreateAutoResetEvent() {
    return FromNative(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

bool SetEvent(Handle event) {
    if (!Usable(event)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return ::SetEvent(Native(event)) != 0;
}

void CloseHandle(Handle handle) {
    if (Usable(handle)) ::CloseHandle(Native(handle));
}

uint32_t WaitForAny(const Handle* handles, uint32_t count) {
    if (handles == nullptr || count == 0 || count > MaximumWaitObjects) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return WaitFailed;
    }
    HANDLE natives[MaximumWaitObjects];
    for (uint32_t i = 0; i < count; ++i) {
        if (!Usable(handles[i])) {
            ::SetLastError(ERROR_INVALID_HANDLE);
            return WaitFailed;
        }
        natives[i] = Native(handles[i]);
    }
    // Any one handle, no time limit: the lowest signalled index is reported.
    // WAIT_OBJECT_0 is 0, so a signalled handle's result is its index.
    return ::WaitForMultipleObjects(count, natives, FALSE, INFINITE);
}

uint32_t GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

}  // namespace platform
