// The power-off request: the shutdown privilege of the process's own token
// is enabled, then the system is asked to shut down and switch the power
// off, ending applications that do not answer (the flags 0x19).
#include <windows.h>

#include <atomic>

#include "platform/platform.h"
#include "platform/windows/power_request.h"

namespace platform {

namespace {

int SystemExitWindows(uint32_t flags, uint32_t reason) {
    return ::ExitWindowsEx(flags, reason);
}

std::atomic<ExitWindowsCall> CurrentExitWindows{&SystemExitWindows};

// Closes the token without disturbing the last error of a failed step.
struct Token {
    HANDLE handle = nullptr;
    ~Token() {
        if (handle == nullptr) return;
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        ::SetLastError(error);
    }
};

// The top bit of GetVersion marks the systems without a privilege model
// (Windows 95, 98 and Me); they need no token step.
bool HasPrivileges() {
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)  // GetVersion is deprecated, but answers this question exactly
#endif
    return (::GetVersion() & 0x80000000u) == 0;
}

// TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY (0x28); the privilege record holds
// one entry, SeShutdownPrivilege with SE_PRIVILEGE_ENABLED. Whether the
// adjustment took is not a condition: a privilege the token lacks makes
// ExitWindowsEx refuse, and that refusal is reported.
bool EnableShutdownPrivilege() {
    Token token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token.handle)) {
        token.handle = nullptr;
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    if (!::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        return false;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ::AdjustTokenPrivileges(token.handle, FALSE, &privileges, 0, nullptr, nullptr);
    return true;
}

}  // namespace

ExitWindowsCall SetExitWindowsCall(ExitWindowsCall call) {
    return CurrentExitWindows.exchange(call != nullptr ? call : &SystemExitWindows);
}

bool PowerOff(uint32_t flags) {
    if (HasPrivileges() && !EnableShutdownPrivilege()) return false;
    // Reason 0: an unplanned shutdown of the "other" kind, as the user asked.
    if (!CurrentExitWindows.load()(flags, 0)) return false;
    ::SetLastError(ERROR_SUCCESS);
    return true;
}

bool HoldOffIdleSleep(bool hold) {
    const EXECUTION_STATE state = hold ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS;
    return ::SetThreadExecutionState(state) != 0;
}

}  // namespace platform
