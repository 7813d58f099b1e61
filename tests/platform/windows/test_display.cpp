// The display questions on Windows: a window station instead of a display
// server, and the end of a native window as the window procedure hears it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"
#include "support/windows/test_window.h"

namespace {

// The first two answers are fixed for this platform, but the third depends on where the tests run:
// in a session whose window station is not visible, the last line fails.
TEST(Display, NoX11NorWaylandAndTheTestsWindowStationIsVisible) {
    EXPECT_FALSE(platform::X11DisplayReachable());
    EXPECT_FALSE(platform::WaylandDisplayReachable());
    EXPECT_TRUE(platform::DisplayReachable());
}

// The messages a destroyed window's procedure gets, as Qt hands them on.
TEST(NativeWindowDestroyed, OnlyTheWindowsOwnDestroyMessage) {
    // Two live windows, so that the row for another window differs from the first row by a real
    // handle and nothing else.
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
    // Rows two to four each change one field of the first: the window, the message, then the event
    // type. A failing row thus names the condition that was not checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is filled in by hand and never dispatched, so both windows stay alive while
        // WM_DESTROY is tried on them.
        MSG message{};
        message.hwnd = c.hwnd;
        message.message = c.message;
        EXPECT_EQ(platform::NativeWindowDestroyed(c.type, &message, window.Native()), c.destroyed);
    }
    // With the matching type the message pointer would be read next, so a null one has to answer
    // false first. The second call leaves out the type as well.
    EXPECT_FALSE(platform::NativeWindowDestroyed("windows_generic_MSG", nullptr, window.Native()));
    EXPECT_FALSE(platform::NativeWindowDestroyed(nullptr, nullptr, window.Native()));
}

// The power messages every top-level window gets: only the wake that the
// system always announces counts.
TEST(NativeResumeEvent, OnlyTheAutomaticResume) {
    const struct {
        const char* name;
        const char* type;
        UINT message;
        WPARAM event;
        bool resumed;
    } cases[] = {
        {"the automatic resume", "windows_generic_MSG", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, true},
        {"the resume a user's input adds", "windows_generic_MSG", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND,
         false},
        {"the suspend", "windows_generic_MSG", WM_POWERBROADCAST, PBT_APMSUSPEND, false},
        {"a change of the power source", "windows_generic_MSG", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE,
         false},
        {"another message", "windows_generic_MSG", WM_TIMER, PBT_APMRESUMEAUTOMATIC, false},
        {"another kind of event", "xcb_generic_event_t", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, false},
    };
    // The WM_TIMER row carries the accepted wParam on purpose: the value means a resume only
    // together with WM_POWERBROADCAST.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window stays null, since the question takes no window to compare with.
        MSG message{};
        message.message = c.message;
        message.wParam = c.event;
        EXPECT_EQ(platform::NativeResumeEvent(c.type, &message), c.resumed);
    }
    EXPECT_FALSE(platform::NativeResumeEvent("windows_generic_MSG", nullptr));
    EXPECT_FALSE(platform::NativeResumeEvent(nullptr, nullptr));
}

}  // namespace
