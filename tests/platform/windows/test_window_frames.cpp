// The window frame and work-area calls of the snapping and placement, on
// real windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/windows_version.h"
#include "support/windows/test_window.h"

using halvane_test::TestWindow;

namespace {

// These tests hold the platform layer's window calls against what the system itself reports for a
// real window. Outer reads the reference rectangle directly from the system, and the equality
// operator below compares it with the platform's answers. The later tests put RecordingProc in
// front of the window's procedure: it notes messages in globals and passes them on through
// StaticProc. Because those globals are shared, only one recorded window can be in use at a time.
platform::ScreenRect Outer(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// The tests write EXPECT_TRUE(a == b), since EXPECT_EQ's templates would not find an operator
// declared here, outside the namespace of ScreenRect.
bool operator==(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(WindowsVersionCode, IsAnNtCodeAndDecidesOnTheCompositor) {
    const int32_t code = platform::WindowsVersionCode();
    // The mask keeps bits 8 to 11: 0x260 would give 0x200 and pass, 0x160 would give 0x100 and
    // fail.
    EXPECT_EQ(code & 0xF00, 0x200) << "every system this runs on is of the NT family";
    EXPECT_EQ(platform::WindowsVersionCode(), code);
    // Checked in one direction only, as a newer system may still run with composition off.
    if (code < FirstCompositorVersion) {
        EXPECT_FALSE(platform::IsCompositionEnabled());
    }
}

TEST(FrameBounds, AreTheWindowRectangleWithoutTheCompositor) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr) << "no window: Wine needs a display (run under xvfb-run)";
    platform::ScreenRect frame, outer;
    ASSERT_TRUE(platform::GetFrameBounds(window.Native(), &frame));
    ASSERT_TRUE(platform::GetWindowRect(window.Native(), &outer));
    EXPECT_TRUE(outer == Outer(window.Handle()));
    // Relies on TestWindow creating its window 300 wide and 200 high, as the moves further down
    // do.
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 200);
    if (!platform::IsCompositionEnabled()) {
        EXPECT_TRUE(frame == outer);
    } else {
        // The compositor's frame leaves out the invisible resize borders.
        EXPECT_GE(frame.left, outer.left);
        EXPECT_LE(frame.right, outer.right);
    }
    // No window: an empty rectangle, never whatever the record held.
    ASSERT_TRUE(platform::GetFrameBounds(0, &frame));
    // The record still held the real window's frame, so equality with an empty one proves it was
    // overwritten. For no window this call succeeds, while GetWindowRect reports failure.
    EXPECT_TRUE(frame == platform::ScreenRect{});
    EXPECT_FALSE(platform::GetWindowRect(0, &outer));
}

TEST(WorkArea, IsTheWholeScreenWithOneMonitor) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    for (platform::WindowHandle handle : {window.Native(), platform::WindowHandle{0}}) {
        SCOPED_TRACE(handle == 0 ? "no window" : "a window");
        platform::ScreenRect area;
        platform::GetWorkArea(handle, &area);
        int32_t right = 0, bottom = 0;
        // The limits are the right and bottom edges in screen coordinates, not a width and a
        // height.
        platform::GetWorkAreaLimits(handle, &right, &bottom);
        EXPECT_EQ(right, area.right);
        EXPECT_EQ(bottom, area.bottom);
        EXPECT_GT(area.right - area.left, 0);
        EXPECT_GT(area.bottom - area.top, 0);
        if (::GetSystemMetrics(SM_CMONITORS) == 1) {
            EXPECT_TRUE(area == (platform::ScreenRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                                                      ::GetSystemMetrics(SM_CYSCREEN)}));
        }
    }
}

TEST(WindowShowState, FollowsTheWindow) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    const struct {
        int command;
        uint32_t state;
    } cases[] = {{SW_SHOWNORMAL, SW_SHOWNORMAL},
                 {SW_SHOWMINIMIZED, platform::SwShowMinimized},
                 {SW_SHOWMAXIMIZED, platform::SwShowMaximized},
                 {SW_RESTORE, SW_SHOWNORMAL}};
    // The cases share one window and their order counts: SW_RESTORE comes after the maximized
    // state, from which it leads back to normal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ::ShowWindow(window.Handle(), c.command);
        EXPECT_EQ(platform::GetWindowShowState(window.Native()), c.state);
    }
}

// Records the position messages a window's procedure receives.
std::vector<WINDOWPOS> PositionMessages;
std::vector<UINT> Messages;
WNDPROC StaticProc = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Messages.push_back(message);
    // The record belongs to the sender and lasts only for the message, so it is copied, and before
    // the window's own procedure can change it.
    if (message == WM_WINDOWPOSCHANGING) PositionMessages.push_back(*reinterpret_cast<WINDOWPOS*>(lParam));
    return ::CallWindowProcW(StaticProc, window, message, wParam, lParam);
}

class RecordedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_.Handle(), nullptr);
        PositionMessages.clear();
        Messages.clear();
        // StaticProc must stay set after the test body, because later messages to the window still
        // pass through RecordingProc.
        StaticProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window_.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    }
    TestWindow window_;
};

TEST_F(RecordedWindow, SetWindowPosHandsTheRecordToTheWindowInsideTheCall) {
    constexpr uint32_t NoSizeNoZOrderNoActivate = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The zero width and height are ignored because of SWP_NOSIZE.
    ASSERT_TRUE(platform::SetWindowPos(window_.Native(), 70, 80, 0, 0, NoSizeNoZOrderNoActivate));
    ASSERT_FALSE(PositionMessages.empty()) << "no WM_WINDOWPOSCHANGING during the call";
    EXPECT_EQ(PositionMessages[0].x, 70);
    EXPECT_EQ(PositionMessages[0].y, 80);
    // Masked because the system may add flags of its own.
    EXPECT_EQ(PositionMessages[0].flags & NoSizeNoZOrderNoActivate, NoSizeNoZOrderNoActivate);
    const platform::ScreenRect outer = Outer(window_.Handle());
    // 70 + 300 = 370 and 80 + 200 = 280.
    EXPECT_TRUE(outer == (platform::ScreenRect{70, 80, 370, 280})) << "moved, size unchanged";

    ASSERT_TRUE(platform::MoveWindow(window_.Native(), 10, 20, 250, 150, true));
    EXPECT_TRUE(Outer(window_.Handle()) == (platform::ScreenRect{10, 20, 260, 170}));
}

TEST_F(RecordedWindow, ShowAtStoredRectMovesOnShowingAndPutsTheProcedureBack) {
    platform::ShowAtStoredRect(window_.Native(), 120, 90, 200, 100);
    // Until the window is shown, another procedure stands in front of RecordingProc.
    EXPECT_NE(::GetWindowLongPtrW(window_.Handle(), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&RecordingProc));
    ::ShowWindow(window_.Handle(), SW_SHOWNOACTIVATE);
    // The stored values are position and size: 120 + 200 = 320, 90 + 100 = 190.
    EXPECT_TRUE(Outer(window_.Handle()) == (platform::ScreenRect{120, 90, 320, 190}));
    EXPECT_EQ(::GetWindowLongPtrW(window_.Handle(), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&RecordingProc));
    EXPECT_NE(std::find(Messages.begin(), Messages.end(), static_cast<UINT>(WM_SHOWWINDOW)), Messages.end())
        << "WM_SHOWWINDOW did not go on to the window's own procedure";
}

}  // namespace
