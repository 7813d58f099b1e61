// The window services of the form framework on real windows: alpha from any
// thread, the composited style, the visible frame and the work area.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/platform.h"

namespace {

// A plain top-level window of this thread, destroyed with the object.
class TestWindow {
public:
    TestWindow() {
        window_ = ::CreateWindowExW(0, L"STATIC", L"Halvane test", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~TestWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window_; }
    uintptr_t Native() const { return reinterpret_cast<uintptr_t>(window_); }
    LONG_PTR ExtendedStyle() const { return ::GetWindowLongPtrW(window_, GWL_EXSTYLE); }
    // The alpha the window is shown with, or -1 when it is not layered.
    int Alpha() const {
        BYTE alpha = 0;
        DWORD flags = 0;
        if ((ExtendedStyle() & WS_EX_LAYERED) == 0) return -1;
        if (!::GetLayeredWindowAttributes(window_, nullptr, &alpha, &flags) || (flags & LWA_ALPHA) == 0)
            return -1;
        return alpha;
    }

private:
    HWND window_ = nullptr;
};

TEST(WindowAlpha, TheWindowsThreadMakesItLayeredAndAnyThreadFadesIt) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr) << "no window: Wine needs a display (run under xvfb-run)";
    platform::SetWindowAlpha(window.Native(), 255);
    EXPECT_EQ(window.ExtendedStyle() & WS_EX_LAYERED, 0) << "an opaque window was made layered";
    platform::SetWindowAlpha(window.Native(), 50);
    EXPECT_EQ(window.Alpha(), 50);
    // This thread blocks in join and answers no message meanwhile: the
    // worker's call must not wait for it.
    std::thread([&] { platform::SetWindowAlpha(window.Native(), 128); }).join();
    EXPECT_EQ(window.Alpha(), 128);
    std::thread([&] { platform::SetWindowAlpha(window.Native(), 255); }).join();
    EXPECT_EQ(window.Alpha(), 255);
}

TEST(WindowAlpha, AnotherThreadNeverChangesTheStyle) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    std::thread([&] { platform::SetWindowAlpha(window.Native(), 128); }).join();
    EXPECT_EQ(window.ExtendedStyle() & WS_EX_LAYERED, 0);
    platform::SetWindowAlpha(0, 128);  // no window: nothing happens
}

TEST(WindowComposited, AddsTheStyleAndKeepsTheOthers) {
    TestWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    platform::SetWindowAlpha(window.Native(), 100);
    const LONG_PTR before = window.ExtendedStyle();
    platform::SetWindowComposited(window.Native());
    EXPECT_EQ(window.ExtendedStyle(), before | WS_EX_COMPOSITED);
    EXPECT_EQ(window.Alpha(), 100);
}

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
