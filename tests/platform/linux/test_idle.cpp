// The desktop's idle time on a private X server: it grows while nobody
// touches the server and falls back when the pointer moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/mapped_libraries.h"
#include "support/private_x_server.h"
#include "support/scopes.h"

namespace {

halvane_test::TPrivateXServer* Server = nullptr;

// Moves the pointer as a user would (xdotool goes through XTEST).
void MovePointer(int x, int y) {
    const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(IdleTime, X11ScreenSaverExtension) {
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
    halvane_test::EnvScope noWayland("WAYLAND_DISPLAY", nullptr);
    std::unique_ptr<platform::IdleSource> idle = platform::OpenIdleSource();
    ASSERT_NE(idle, nullptr) << platform::LastErrorText();
    // The Wayland client library is opened for a compositor only.
    EXPECT_FALSE(halvane_test::LibraryMapped("libwayland-client.so"));
    MovePointer(10, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::optional<int64_t> before = idle->IdleMs();
    ASSERT_TRUE(before);
    EXPECT_GE(*before, 500);
    MovePointer(200, 100);
    const std::optional<int64_t> after = idle->IdleMs();
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *before);
}

TEST(IdleTime, NoneWithoutADisplayOrALoginManager) {
    // No X display, and logind is a socket nobody serves.
    halvane_test::EnvScope noDisplay("DISPLAY", nullptr);
    halvane_test::EnvScope noWayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(platform::OpenIdleSource(), nullptr);
}

}  // namespace

int RegisterServer = [] {
    Server = new halvane_test::TPrivateXServer;
    ::testing::AddGlobalTestEnvironment(Server);
    return 0;
}();
