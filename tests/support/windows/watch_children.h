// The watcher's test processes on Windows: the test programs' helper
// (platform_child.exe, beside the test program) holding until the test ends
// it, and the handles this process holds.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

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
constexpr int HandleLooksApartMs = 10;

// The handles this process holds now, threads left out, from the system's
// table of every process's handles. (GetProcessHandleCount would tell the
// number, but Wine answers 0 to it.) The system's thread pool starts and
// ends threads of its own; the count of descriptors on Linux has no threads
// either.
inline int OpenHandleCountNow() {
    // SystemExtendedHandleInformation of NtQuerySystemInformation: the
    // number of entries and a reserved word, then the entries.
    struct Entry {
        void* object;
        ULONG_PTR processId;
        ULONG_PTR handle;
        ULONG access;
        USHORT creatorBackTrace;
        USHORT objectType;
        ULONG attributes;
        ULONG reserved;
    };
    using Query = LONG(NTAPI*)(ULONG, void*, ULONG, ULONG*);
    constexpr ULONG ExtendedHandleInformation = 64;
    constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return -1;
    // MinGW's threads library keeps an object of its own from the first
    // thread a process starts, and another from the first wait on a
    // condition that another thread ends: both are made here once, before
    // the first count. (The thread takes the lock only once the wait has
    // let go of it, so the wait is a real one.)
    static const bool threadsStarted = [] {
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
    // A handle to this thread, to learn the type of thread handles.
    HANDLE thread = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &thread, 0,
                           FALSE, DUPLICATE_SAME_ACCESS))
        return -1;
    std::vector<unsigned char> buffer(1 << 16);
    LONG status = 0;
    for (;;) {
        ULONG length = 0;
        status = query(ExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &length);
        if (status != InfoLengthMismatch || buffer.size() > (1u << 28)) break;
        buffer.resize(buffer.size() * 2);
    }
    ::CloseHandle(thread);
    if (status != 0) return -1;
    const ULONG_PTR entries = *reinterpret_cast<const ULONG_PTR*>(buffer.data());
    const auto* entry = reinterpret_cast<const Entry*>(buffer.data() + 2 * sizeof(ULONG_PTR));
    const ULONG_PTR self = ::GetCurrentProcessId();
    int threadType = -1;
    for (ULONG_PTR i = 0; i < entries; ++i)
        if (entry[i].processId == self && entry[i].handle == reinterpret_cast<ULONG_PTR>(thread))
            threadType = entry[i].objectType;
    if (threadType < 0) return -1;
    int count = 0;
    for (ULONG_PTR i = 0; i < entries; ++i)
        count += entry[i].processId == self && entry[i].objectType != threadType;
    return count;
}

}  // namespace halvane_test
