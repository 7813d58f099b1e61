// The display probes and the decoding of a native window's destruction.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// One destroy event is probed with its own window, another window and a foreign event type, next
// to a sent copy, an unmap event and a null event. Only the first and the sent copy may count as
// the window's destruction.
TEST(NativeWindowDestroyed, OnlyTheDestructionOfThatWindow) {
    xcb_destroy_notify_event_t destroyed{};
    destroyed.response_type = XCB_DESTROY_NOTIFY;
    destroyed.event = 0x400001;
    destroyed.window = 0x400001;
    xcb_destroy_notify_event_t sent = destroyed;
    // The top bit marks a sent event, so the type matches XCB_DESTROY_NOTIFY only once that bit is
    // masked off.
    sent.response_type |= 0x80;  // sent by another client with SendEvent
    xcb_unmap_notify_event_t unmapped{};
    unmapped.response_type = XCB_UNMAP_NOTIFY;
    // The window matches on purpose, which leaves the event's type as the only reason to reject
    // it.
    unmapped.window = 0x400001;
    struct {
        const char* name;
        const char* type;
        const void* event;
        uintptr_t window;
        bool destroyed;
    } cases[] = {
        {"ThisWindow", "xcb_generic_event_t", &destroyed, 0x400001, true},
        {"SentEvent", "xcb_generic_event_t", &sent, 0x400001, true},
        {"AnotherWindow", "xcb_generic_event_t", &destroyed, 0x400002, false},
        {"Unmapped", "xcb_generic_event_t", &unmapped, 0x400001, false},
        {"NotAnXcbEvent", "wayland", &destroyed, 0x400001, false},
        {"NoEvent", "xcb_generic_event_t", nullptr, 0x400001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::NativeWindowDestroyed(c.type, c.event, c.window), c.destroyed);
    }
}

// A Wayland socket counts when something listens on it, under
// XDG_RUNTIME_DIR, and not when nothing does.
TEST(WaylandDisplayReachable, TakesAConnectionOnTheNamedSocket) {
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/halvane-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/wayland-test";
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Connections complete in the backlog, so the probes succeed although the test never calls
    // accept.
    ASSERT_EQ(listen(listener, 4), 0);

    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    EXPECT_TRUE(platform::WaylandDisplayReachable());
    setenv("WAYLAND_DISPLAY", path.c_str(), 1);  // an absolute path
    EXPECT_TRUE(platform::WaylandDisplayReachable());
    setenv("WAYLAND_DISPLAY", "wayland-none", 1);
    EXPECT_FALSE(platform::WaylandDisplayReachable());
    // The listener is still running here, so the failure comes from the missing folder alone: a
    // relative name cannot be resolved without it.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    EXPECT_FALSE(platform::WaylandDisplayReachable());
    unsetenv("WAYLAND_DISPLAY");

    close(listener);
    // Closing a Unix socket leaves its file behind, and rmdir removes only an empty folder.
    unlink(path.c_str());
    rmdir(folder);
}

}  // namespace
