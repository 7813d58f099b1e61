// A private Xvfb server for one test program, on a display it picks itself
// (-displayfd), that never resets when its last client leaves (-noreset),
// and the opacity property of a window read back through xcb.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace halvane_test {

// A test environment: the server is up, and DISPLAY names it, from SetUp to
// TearDown. Display stays empty when Xvfb could not be started.
class TPrivateXServer : public ::testing::Environment {
public:
    explicit TPrivateXServer(std::string screen = "640x480x24") : Screen(std::move(screen)) {}
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",     "-displayfd", fd.c_str(), "-nolisten",    "tcp",
                              "-noreset", "-screen",    "0",        Screen.c_str(), nullptr};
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

private:
    std::string Screen;
};

// The window's _NET_WM_WINDOW_OPACITY (0 to 0xFFFFFFFF); present tells
// whether the window has the property at all.
inline uint32_t OpacityOf(xcb_connection_t* c, xcb_window_t window, bool* present) {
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

}  // namespace halvane_test
