// The window alpha setter against a private Xvfb server started by the test:
// the value reaches the window's _NET_WM_WINDOW_OPACITY from any thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"

extern char** environ;

namespace {

// A private X server for this test program, on a display it picks itself.
class TPrivateXServer : public ::testing::Environment {
public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                              "-screen", "0",          "640x480x24", nullptr};
        if (posix_spawnp(&Pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            Pid = 0;
            close(fds[0]);
            close(fds[1]);
            return;
        }
        close(fds[1]);
        char buffer[16] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 0) Display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
        if (!Display.empty()) setenv("DISPLAY", Display.c_str(), 1);
    }
    void TearDown() override {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    pid_t Pid = 0;
    std::string Display;
};
TPrivateXServer* Server = nullptr;

uint32_t OpacityOf(xcb_connection_t* c, xcb_window_t window, bool* present) {
    static const char name[] = "_NET_WM_WINDOW_OPACITY";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::free(atom);
    uint32_t value = 0;
    *present = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    if (*present) std::memcpy(&value, xcb_get_property_value(reply), 4);
    std::free(reply);
    return value;
}

TEST(WindowAlpha, SetsTheOpacityPropertyFromAnotherThread) {
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
    xcb_connection_t* c = xcb_connect(Server->Display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(c);

    struct Case {
        uint8_t alpha;
        bool present;
        uint32_t opacity;
    };
    const Case cases[] = {{128, true, 0x80808080u}, {0, true, 0u}, {50, true, 0x32323232u}, {255, false, 0u}};
    for (const Case& step : cases) {
        SCOPED_TRACE(int{step.alpha});
        std::thread worker([&] { platform::SetWindowAlpha(window, step.alpha); });
        worker.join();
        bool present = false;
        const uint32_t opacity = OpacityOf(c, window, &present);
        EXPECT_EQ(present, step.present);
        if (step.present) {
            EXPECT_EQ(opacity, step.opacity);
        }
    }
    xcb_disconnect(c);
}

}  // namespace

int RegisterServer = [] {
    Server = new TPrivateXServer;
    ::testing::AddGlobalTestEnvironment(Server);
    return 0;
}();
