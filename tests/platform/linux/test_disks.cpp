// The disks' counters from /proc/diskstats: whole disks with hardware of
// their own only, so no byte is counted twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

TEST(DiskBytes, WholePhysicalDisksOnly) {
    std::vector<platform::DeviceBytes> disks;
    ASSERT_TRUE(platform::ReadDiskBytes(disks)) << platform::LastErrorText();
    // Every device /proc/diskstats lists is kept exactly when sysfs gives it
    // a device of its own and it is no partition.
    std::ifstream stats("/proc/diskstats");
    std::string line;
    size_t expected = 0;
    while (std::getline(stats, line)) {
        unsigned major = 0, minor = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%u %u %63s", &major, &minor, name) != 3) continue;
        const std::string sys = "/sys/class/block/" + std::string(name);
        const bool whole = ::access((sys + "/device").c_str(), F_OK) == 0 &&
                           ::access((sys + "/partition").c_str(), F_OK) != 0;
        const bool kept = std::any_of(disks.begin(), disks.end(),
                                      [&](const platform::DeviceBytes& d) { return d.name == name; });
        SCOPED_TRACE(name);
        EXPECT_EQ(kept, whole);
        expected += whole ? 1 : 0;
    }
    EXPECT_EQ(disks.size(), expected);
}

}  // namespace
