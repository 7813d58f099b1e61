// The disks' performance counters: every physical drive's, or, under Wine,
// which has no such counters, a plain refusal.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(DiskBytes, EveryPhysicalDriveOrARefusal) {
    std::vector<platform::DeviceBytes> disks{{"stale", 1}};
    if (!platform::ReadDiskBytes(disks)) {
        ASSERT_TRUE(UnderWine()) << platform::LastErrorText();
        EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(ERROR_NOT_SUPPORTED));
        EXPECT_TRUE(disks.empty());
        return;
    }
    ASSERT_FALSE(disks.empty());
    EXPECT_EQ(disks.front().name.rfind("PhysicalDrive", 0), 0u);
    // A second reading never goes back.
    std::vector<platform::DeviceBytes> again;
    ASSERT_TRUE(platform::ReadDiskBytes(again));
    ASSERT_EQ(again.size(), disks.size());
    for (size_t i = 0; i < disks.size(); ++i) EXPECT_GE(again[i].bytes, disks[i].bytes);
}

}  // namespace
