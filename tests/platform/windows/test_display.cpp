// The display questions on Windows: a window station instead of a display
// server, and the end of a native window as the window procedure hears it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"
#include "support/windows/test_window.h"

namespace {

TEST(Display, NoX11NorWaylandAndTheTestsWindowStationIsVisible) {
    EXPECT_FALSE(platform::X11DisplayReachable());
    EXPECT_FALSE(platform::WaylandDisplayReachable());
    EXPECT_TRUE(platform::DisplayReachable());
}

// The messages a destroyed window's procedure gets, as Qt hands them on.
TEST(NativeWindowDestroyed, OnlyTheWindowsOwnDestroyMessage) {
    halvane_test::TestWindow window, other;
    ASSERT_NE(window.Handle(), nullptr) << "no window: Wine needs a display (run under xvfb-run)";
    ASSERT_NE(other.Handle(), nullptr);
    const struct {
        const char* name;
        const char* type;
        HWND hwnd;
        UINT message;
        bool destroyed;
    } cases[] = {
        {"its destroy message", "windows_generic_MSG", window.Handle(), WM_DESTROY, true},
        {"another window's", "windows_generic_MSG", other.Handle(), WM_DESTROY, false},
        {"a close request", "windows_generic_MSG", window.Handle(), WM_CLOSE, false},
        {"another kind of event", "xcb_generic_event_t", window.Handle(), WM_DESTROY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MSG message{};
        message.hwnd = c.hwnd;
        message.message = c.message;
        EXPECT_EQ(platform::NativeWindowDestroyed(c.type, &message, window.Native()), c.destroyed);
    }
    EXPECT_FALSE(platform::NativeWindowDestroyed("windows_generic_MSG", nullptr, window.Native()));
    EXPECT_FALSE(platform::NativeWindowDestroyed(nullptr, nullptr, window.Native()));
}

}  // namespace
