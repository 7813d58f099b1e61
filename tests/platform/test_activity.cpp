// The CPU and network counters through the backend the tests are built for,
// on the machine itself: they only ever grow, and the loopback is left out.
// The disks' counters have a test per backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/platform.h"

namespace {

// Keeps this thread busy for a while, so the CPU times move.
void Spin(std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    volatile uint64_t sink = 0;
    while (std::chrono::steady_clock::now() < end) sink = sink + 1;
}

TEST(ActivityCounters, CumulativeAndGrowing) {
    platform::ActivityCounters first, second;
    ASSERT_TRUE(platform::ReadCpuTimes(first.cpuBusy, first.cpuTotal)) << platform::LastErrorText();
    ASSERT_TRUE(platform::ReadNetworkBytes(first.network)) << platform::LastErrorText();
    Spin(std::chrono::milliseconds(300));
    ASSERT_TRUE(platform::ReadCpuTimes(second.cpuBusy, second.cpuTotal)) << platform::LastErrorText();
    ASSERT_TRUE(platform::ReadNetworkBytes(second.network)) << platform::LastErrorText();
    EXPECT_GT(second.cpuTotal, first.cpuTotal);
    EXPECT_GT(second.cpuBusy, first.cpuBusy);  // this thread was busy all along
    EXPECT_LE(second.cpuBusy - first.cpuBusy, second.cpuTotal - first.cpuTotal);
    EXPECT_LE(second.cpuBusy, second.cpuTotal);
    for (const platform::DeviceBytes& device : second.network) {
        SCOPED_TRACE(device.name);
        EXPECT_NE(device.name, "lo");
        const auto before =
            std::find_if(first.network.begin(), first.network.end(),
                         [&](const platform::DeviceBytes& d) { return d.name == device.name; });
        if (before != first.network.end()) {
            EXPECT_GE(device.bytes, before->bytes);
        }
    }
}

}  // namespace
