// Whether a window can be opened at all. Qt ends the program with abort()
// when its platform cannot connect, so the program asks first and falls back
// to standard error instead. Also: the destruction of a native window.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The last probe's connection, kept open until the next probe has its own.
// An X server with no other client resets when its last client leaves, and
// a connection made during the reset fails: closing the probe at once would
// make Qt's own connection, made a moment later, fail and abort.
xcb_connection_t* HeldProbe = nullptr;

}  // namespace

bool X11DisplayReachable() {
    const char* display = Variable("DISPLAY");
    if (display == nullptr) return false;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    if (HeldProbe != nullptr) xcb_disconnect(HeldProbe);
    HeldProbe = connection;
    return true;
}

bool WaylandDisplayReachable() {
    const char* name = Variable("WAYLAND_DISPLAY");
    std::string path = name != nullptr ? name : "wayland-0";  // the compositor's default socket
    if (path[0] != '/') {
        const char* runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime == nullptr) return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return reachable;
}

bool NativeWindowSystem() {
    return false;
}

bool DisplayReachable() {
    if (const char* platform = Variable("QT_QPA_PLATFORM")) {
        if (std::strncmp(platform, "xcb", 3) == 0) return X11DisplayReachable();
        if (std::strncmp(platform, "wayland", 7) == 0) return WaylandDisplayReachable();
        return true;  // offscreen, vnc, ...: no display server to reach
    }
    return X11DisplayReachable() || (Variable("WAYLAND_DISPLAY") != nullptr && WaylandDisplayReachable());
}

bool NativeWindowDestroyed(const char* eventType, const void* event, uintptr_t window) {
    if (eventType == nullptr || event == nullptr || std::strcmp(eventType, "xcb_generic_event_t") != 0)
        return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks an event sent by another client.
    if ((generic->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(event);
    return destroyed->window == window;
}

bool NativeResumeEvent(const char* /*eventType*/, const void* /*event*/) {
    return false;
}

}  // namespace platform
