// The visible frame of a real window and the work area windows snap to.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"
#include "support/windows/test_window.h"

using halvane_test::TestWindow;

namespace {

TEST(FrameBounds, LieWithinTheWindowRectangle) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    RECT outer{};
    ASSERT_TRUE(::GetWindowRect(window.Handle(), &outer));
    platform::ScreenRect frame;
    ASSERT_TRUE(platform::GetFrameBounds(window.Native(), frame));
    // The compositor's frame leaves out the invisible resize borders; without
    // it (Wine) the frame is the window rectangle itself.
    EXPECT_GE(frame.left, outer.left);
    EXPECT_GE(frame.top, outer.top);
    EXPECT_LE(frame.right, outer.right);
    EXPECT_LE(frame.bottom, outer.bottom);
    EXPECT_GT(frame.right - frame.left, 200);
    EXPECT_GT(frame.bottom - frame.top, 100);
    ::DestroyWindow(window.Handle());
    EXPECT_FALSE(platform::GetFrameBounds(window.Native(), frame)) << "a destroyed window has no frame";
}

TEST(WorkArea, IsTheScreenWithOneMonitor) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    for (uintptr_t native : {window.Native(), uintptr_t{0}}) {
        SCOPED_TRACE(native == 0 ? "no window" : "a window");
        platform::ScreenRect area;
        ASSERT_TRUE(platform::GetWorkArea(native, area));
        EXPECT_GT(area.right - area.left, 0);
        EXPECT_GT(area.bottom - area.top, 0);
        if (::GetSystemMetrics(SM_CMONITORS) == 1) {
            EXPECT_EQ(area.left, 0);
            EXPECT_EQ(area.top, 0);
            EXPECT_EQ(area.right, ::GetSystemMetrics(SM_CXSCREEN));
            EXPECT_EQ(area.bottom, ::GetSystemMetrics(SM_CYSCREEN));
        }
    }
}

}  // namespace
