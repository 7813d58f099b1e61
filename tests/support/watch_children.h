// Real processes for the watcher's tests, from the helper of the system they
// run on (the same names in both): HeldProcess, a process that lives until
// the test ends it; EndedProcessId, an id that names no process; and
// OpenHandleCount, the handles this process holds, to find leaked ones.
#pragma once

#include <chrono>
#include <thread>

#ifdef _WIN32
#include "support/windows/watch_children.h"
#else
#include "support/linux/watch_children.h"
#endif

namespace halvane_test {

// The handles that stay open: the fewest of a few looks a moment apart
// (HandleLooksApartMs). Other threads open handles for a moment (a
// sanitizer's background thread reads /proc/self now and then, a pooled
// thread of Qt's comes and goes); a leaked handle is there at every look.
inline int OpenHandleCount() {
    int fewest = OpenHandleCountNow();
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(HandleLooksApartMs));
        const int now = OpenHandleCountNow();
        if (now < fewest) fewest = now;
    }
    return fewest;
}

}  // namespace halvane_test
