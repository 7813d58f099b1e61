// Real processes for the watcher's tests, from the helper of the system they
// run on (the same names in both): HeldProcess, a process that lives until
// the test ends it; EndedProcessId, an id that names no process; and
// OpenHandleCount and OpenHandlesSettleAt, the handles this process holds,
// to find leaked ones.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#ifdef _WIN32
#include "support/windows/watch_children.h"
#else
#include "support/linux/watch_children.h"
#endif

namespace halvane_test {

// The handles that stay open: the fewest of the looks a moment apart
// (HandleLooksApartMs), looking on until five looks in a row find no fewer.
// Other threads open handles for a moment (a sanitizer's background thread
// reads /proc/self now and then, a pooled thread of Qt's comes and goes), and
// the system may let go of an object a moment after it was closed (Wine, of
// a thread-pool wait's); a leaked handle is there at every look.
inline int OpenHandleCount() {
    int fewest = OpenHandleCountNow();
    for (int look = 0, same = 0; same < 5 && look < 100; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(HandleLooksApartMs));
        const int now = OpenHandleCountNow();
        if (now < fewest) {
            fewest = now;
            same = 0;
        } else {
            ++same;
        }
    }
    return fewest;
}

// Whether the handles open come back to `expected` within a few seconds. The
// system may let go of a closed object well after the close (Wine, of the
// objects behind a closed thread-pool wait, on a loaded machine); a leaked
// handle stays.
inline ::testing::AssertionResult OpenHandlesSettleAt(int expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int now = OpenHandleCount();
    while (now != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = OpenHandleCount();
    }
    if (now == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << now << " handles open, " << expected << " expected";
}

}  // namespace halvane_test
