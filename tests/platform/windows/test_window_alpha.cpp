// Window alpha from any thread and the composited style, on real windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/platform.h"
#include "support/windows/test_window.h"

using halvane_test::TestWindow;

namespace {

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

}  // namespace
