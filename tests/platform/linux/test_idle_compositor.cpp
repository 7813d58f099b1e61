// The idle time on Wayland from the compositor's idle notification, against
// the stand-in compositor: the notification it asks for, the idle time from
// "idled" on and back to zero at "resumed", and what happens when the
// compositor offers no notifier, does not answer, or goes away. logind is a
// socket nobody serves here, so a fall-back to it finds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/linux/idle_compositor.h"
#include "platform/platform.h"
#include "support/linux/fake_compositor.h"
#include "support/mapped_libraries.h"
#include "support/scopes.h"

namespace {

using halvane_test::FakeCompositor;
using namespace std::chrono_literals;

// Time the test machine may take between the compositor's event and the read.
constexpr int64_t SlackMs = 2000;

TEST(CompositorIdle, CountsFromIdledAndFallsBackToZeroAtResumed) {
    halvane_test::EnvScope noX("DISPLAY", nullptr);
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.Running());
    std::unique_ptr<platform::IdleSource> idle = platform::OpenIdleSource();
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(compositor.ReadLine(), "notification " + std::to_string(platform::CompositorIdleNoticeMs));
    // Opened for it (test_idle.cpp: not on X11).
    EXPECT_TRUE(halvane_test::LibraryMapped("libwayland-client.so"));
    // Before "idled" somebody may be at the keyboard.
    EXPECT_EQ(idle->IdleMs(), 0);

    ASSERT_TRUE(compositor.Send("idle"));
    ASSERT_EQ(compositor.ReadLine(), "idled 1");
    const std::optional<int64_t> first = idle->IdleMs();
    ASSERT_TRUE(first);
    // "idled" says nobody has touched the seat for the notification's time.
    EXPECT_GE(*first, platform::CompositorIdleNoticeMs);
    EXPECT_LT(*first, platform::CompositorIdleNoticeMs + SlackMs);
    std::this_thread::sleep_for(300ms);
    const std::optional<int64_t> later = idle->IdleMs();
    ASSERT_TRUE(later);
    EXPECT_GE(*later - *first, 300);

    ASSERT_TRUE(compositor.Send("resume"));
    ASSERT_EQ(compositor.ReadLine(), "resumed 1");
    EXPECT_EQ(idle->IdleMs(), 0);

    // Idle again: counted from the new "idled", not the first.
    ASSERT_TRUE(compositor.Send("idle"));
    ASSERT_EQ(compositor.ReadLine(), "idled 1");
    const std::optional<int64_t> again = idle->IdleMs();
    ASSERT_TRUE(again);
    EXPECT_LT(*again, *later);
}

TEST(CompositorIdle, WithoutANotifierOrAnAnswerLogindIsAsked) {
    // Without the notifier, and from a compositor that never answers, the
    // source is logind's; here logind tells nothing, so there is none. The
    // silent one holds the caller for half a second, not for good.
    halvane_test::EnvScope noX("DISPLAY", nullptr);
    for (const char* option : {"--no-notifier", "--mute"}) {
        SCOPED_TRACE(option);
        FakeCompositor compositor(option);
        ASSERT_TRUE(compositor.Running());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::OpenCompositorIdle(), nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        EXPECT_EQ(platform::OpenIdleSource(), nullptr);
    }
}

TEST(CompositorIdle, ACompositorThatGoesAwayEndsTheSourceAtOnce) {
    halvane_test::EnvScope noX("DISPLAY", nullptr);
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.Running());
    std::unique_ptr<platform::IdleSource> compositorIdle = platform::OpenCompositorIdle();
    ASSERT_NE(compositorIdle, nullptr);
    ASSERT_TRUE(compositor.ReadLine());
    std::unique_ptr<platform::IdleSource> idle = platform::OpenIdleSource();
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(compositor.ReadLine());
    ASSERT_TRUE(compositor.Send("idle"));
    ASSERT_EQ(compositor.ReadLine(), "idled 2");
    ASSERT_TRUE(compositorIdle->IdleMs());
    ASSERT_TRUE(idle->IdleMs());

    compositor.Stop();
    const auto start = std::chrono::steady_clock::now();
    // The compositor's own source: lost, and it stays so.
    EXPECT_EQ(compositorIdle->IdleMs(), std::nullopt);
    EXPECT_EQ(compositorIdle->IdleMs(), std::nullopt);
    // The desktop's source has turned to logind, which tells nothing here:
    // the idle time is unknown, which the wait counts as input.
    EXPECT_EQ(idle->IdleMs(), std::nullopt);
    EXPECT_EQ(idle->IdleMs(), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
