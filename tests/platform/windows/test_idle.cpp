// The desktop's idle time from GetLastInputInfo: it grows while nobody
// touches the keyboard or the mouse.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace {

TEST(IdleTime, GrowsWithoutInput) {
    std::unique_ptr<platform::IdleSource> idle = platform::OpenIdleSource();
    ASSERT_NE(idle, nullptr) << platform::LastErrorText();
    const std::optional<int64_t> before = idle->IdleMs();
    ASSERT_TRUE(before);
    EXPECT_GE(*before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::optional<int64_t> after = idle->IdleMs();
    ASSERT_TRUE(after);
    // The tick count moves in steps of up to 16 ms.
    EXPECT_GE(*after - *before, 350);
}

}  // namespace
