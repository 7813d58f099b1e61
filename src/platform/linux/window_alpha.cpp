// Window alpha under X11: the _NET_WM_WINDOW_OPACITY property that
// compositing window managers honour. The setter uses an xcb connection of
// its own, never Qt's, so the fade worker can call it while the
// user-interface thread is blocked; xcb connections are thread-safe. Without
// an X display (Wayland, no display) nothing is done.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"

namespace platform {
namespace {

struct TOpacityConnection {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t opacity = XCB_ATOM_NONE;
};

TOpacityConnection* Connect() {
    static TOpacityConnection* shared = [] {
        auto* c = new TOpacityConnection;  // kept for the life of the process
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') return c;
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return c;
        }
        static const char name[] = "_NET_WM_WINDOW_OPACITY";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply == nullptr) {
            xcb_disconnect(connection);
            return c;
        }
        c->opacity = reply->atom;
        std::free(reply);
        c->connection = connection;
        return c;
    }();
    return shared;
}

}  // namespace

void SetWindowAlpha(uintptr_t nativeWindow, uint8_t alpha) {
    if (nativeWindow == 0) return;
    TOpacityConnection* c = Connect();
    if (c->connection == nullptr) return;
    const auto window = static_cast<xcb_window_t>(nativeWindow);
    xcb_void_cookie_t request;
    if (alpha == 255) {
        // Fully opaque: no property, as for a window that never faded.
        request = xcb_delete_property_checked(c->connection, window, c->opacity);
    } else {
        const uint32_t opacity = uint32_t{alpha} * 0x01010101u;  // 0..255 onto 0..0xFFFFFFFF
        request = xcb_change_property_checked(c->connection, XCB_PROP_MODE_REPLACE, window, c->opacity,
                                              XCB_ATOM_CARDINAL, 32, 1, &opacity);
    }
    // Waits until the server has carried it out: requests on another
    // connection (Qt's) are not ordered after this one otherwise. An error (a
    // window destroyed meanwhile) is taken here instead of left queued.
    std::free(xcb_request_check(c->connection, request));
}

// X11 and Wayland have no composited style: Qt's backing store already
// paints every window off-screen.
void SetWindowComposited(uintptr_t /*nativeWindow*/) {}

bool CheckWin32Version(uint32_t /*major*/, uint32_t /*minor*/) {
    return false;
}

}  // namespace platform
