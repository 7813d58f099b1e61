// The watcher's test processes on Windows: the test programs' helper
// (platform_child.exe, beside the test program) holding until the test ends
// it, and the handles this process holds.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <winternl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "support/gone_within.h"
#include "support/windows/child_process.h"
#include "support/windows/test_child.h"

namespace halvane_test {

// A process that lives until the test ends it (End) or the object dies. It
// holds until its standard input ends, so it also ends with the test
// program, which holds the other end of that pipe.
class HeldProcess {
public:
    HeldProcess() : child_(L"hold") {
        // Once it says so it runs: listed, and open to a wait.
        if (!child_.Started() || child_.ReadLine() != "holding")
            ADD_FAILURE() << "the held process did not start";
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    uint32_t Pid() const { return child_.Pid(); }
    // Ends the process. It opens and closes no handle, so tests can count
    // them around it; the process object stays until Reap.
    void End() { child_.Terminate(); }
    // Lets the ended process go: the last handle to it is closed, and the
    // system forgets its id (Wine a moment later, and nothing signals it).
    void Reap() {
        child_.ReleaseProcess();
        if (!GoneWithin(child_.Pid())) ADD_FAILURE() << "process " << child_.Pid() << " is still known";
    }

private:
    ChildProcess child_;
};

// Between two looks at the handles: Wine lets go of the objects behind a
// closed wait of the system's thread pool a moment later.
constexpr int HandleLooksApartMs = 25;

// The handles this process holds now, threads left out. The system's thread
// pool starts and ends threads of its own, and the count of descriptors on
// Linux has no threads either. GetProcessHandleCount would tell the number,
// but Wine answers 0 to it; the system's table of every process's handles
// (NtQuerySystemInformation) tells it too, but Wine's server can crash
// walking it. So the handle values are tried one by one: the system hands
// out the lowest free value, multiples of 4, so past a long run of free ones
// there are no more.
inline int OpenHandleCountNow() {
    // MinGW's threads library keeps an object of its own from the first
    // thread a process starts, another from the first wait on a condition
    // that another thread ends, and one of the calling thread's from its
    // first sleep: all are made here once, before the first count. (The
    // thread takes the lock only once the wait has let go of it, so the wait
    // is a real one.)
    static const bool threadsStarted = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::mutex mutex;
        std::condition_variable woken;
        bool done = false;
        std::unique_lock<std::mutex> lock(mutex);
        std::thread thread([&] {
            {
                const std::lock_guard<std::mutex> held(mutex);
                done = true;
            }
            woken.notify_all();
        });
        woken.wait(lock, [&] { return done; });
        lock.unlock();
        thread.join();
        return true;
    }();
    static_cast<void>(threadsStarted);
    using QueryObject = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto queryObject = reinterpret_cast<QueryObject>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    if (queryObject == nullptr) return -1;
    constexpr int ObjectTypeInformation = 2;  // its first member: the type's name
    constexpr ULONG_PTR FreeRunEnd = 1024;    // free values in a row, in steps of 4
    int count = 0;
    for (ULONG_PTR value = 4, lastOpen = 0; value - lastOpen <= FreeRunEnd * 4; value += 4) {
        const HANDLE handle = reinterpret_cast<HANDLE>(value);
        DWORD flags = 0;
        if (!::GetHandleInformation(handle, &flags)) continue;
        lastOpen = value;
        alignas(8) unsigned char type[512];
        ULONG length = 0;
        if (queryObject(handle, ObjectTypeInformation, type, sizeof type, &length) == 0) {
            const auto* name = reinterpret_cast<const UNICODE_STRING*>(type);
            if (std::wstring_view(name->Buffer, name->Length / sizeof(wchar_t)) == L"Thread") continue;
        }
        ++count;
    }
    return count;
}

}  // namespace halvane_test
