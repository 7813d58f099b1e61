// The requests to end the program that the countdown window catches, and a
// way to raise each at this process: on Linux the ending signals, on Windows
// the console's control events.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <initializer_list>
#else
#include <csignal>
#endif

namespace halvane_test {

struct TerminationRequest {
    const char* name;
    int value;  // the signal, or the control event
};

#ifdef _WIN32
inline constexpr TerminationRequest TerminationRequests[] = {
    {"CtrlC", CTRL_C_EVENT}, {"CtrlBreak", CTRL_BREAK_EVENT}, {"ConsoleClosed", CTRL_CLOSE_EVENT}};

// Delivered as the system delivers it: a new thread of this process runs the
// console's control routine, which calls the handlers, the last one set
// first, and ends the process when none takes the event. Returns once the
// handlers have run. (GenerateConsoleCtrlEvent needs a console, which the
// tests have not, and Wine generates only CTRL_C_EVENT through it.)
inline bool RaiseTerminationRequest(int event) {
    FARPROC routine = nullptr;
    for (const wchar_t* module : {L"kernelbase.dll", L"kernel32.dll"})
        if (routine == nullptr && ::GetModuleHandleW(module) != nullptr)
            routine = ::GetProcAddress(::GetModuleHandleW(module), "CtrlRoutine");
    if (routine == nullptr) return false;
    const HANDLE thread =
        ::CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine)),
                       reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
    if (thread == nullptr) return false;
    const bool ran = ::WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    ::CloseHandle(thread);
    return ran;
}
#else
inline constexpr TerminationRequest TerminationRequests[] = {
    {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// The handler runs before raise returns.
inline bool RaiseTerminationRequest(int signal) {
    return raise(signal) == 0;
}
#endif

}  // namespace halvane_test
