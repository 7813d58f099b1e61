// The desktop's idle time: the X screen-saver extension on X11; on Wayland
// the compositor's idle notification where it offers one, else logind's idle
// hint of the session.
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/linux/errno_error.h"
#include "platform/linux/idle_compositor.h"
#include "platform/platform.h"

namespace platform {

namespace {

class TX11Idle : public IdleSource {
public:
    TX11Idle(xcb_connection_t* connection, xcb_window_t root) : Connection(connection), Root(root) {}
    ~TX11Idle() override { xcb_disconnect(Connection); }

    std::optional<int64_t> IdleMs() override {
        xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
            Connection, xcb_screensaver_query_info(Connection, Root), nullptr);
        if (info == nullptr) return std::nullopt;
        const int64_t idle = info->ms_since_user_input;
        std::free(info);
        return idle;
    }

private:
    xcb_connection_t* Connection;
    xcb_window_t Root;
};

std::unique_ptr<IdleSource> OpenX11Idle() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (extension == nullptr || !extension->present || screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto source = std::make_unique<TX11Idle>(connection, screens.data->root);
    if (!source->IdleMs()) return nullptr;
    return source;
}

// logind's session answers within milliseconds; a hung one must not hold
// the window for long.
constexpr uint64_t LoginQueryTimeoutUsec = 500 * 1000;
constexpr char LoginService[] = "org.freedesktop.login1";

class TLoginIdle : public IdleSource {
public:
    TLoginIdle(sd_bus* bus, std::string session) : Bus(bus), Session(std::move(session)) {}
    ~TLoginIdle() override { sd_bus_flush_close_unref(Bus); }

    std::optional<int64_t> IdleMs() override {
        int hint = 0;
        uint64_t sinceUs = 0;
        if (!Property("IdleHint", 'b', &hint) || !Property("IdleSinceHintMonotonic", 't', &sinceUs))
            return std::nullopt;
        if (!hint) return 0;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t nowUs = int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
        const int64_t idleUs = nowUs - static_cast<int64_t>(sinceUs);
        return idleUs > 0 ? idleUs / 1000 : 0;
    }

private:
    bool Property(const char* name, char type, void* value) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int r = sd_bus_get_property_trivial(
            Bus, LoginService, Session.c_str(), "org.freedesktop.login1.Session", name, &error, type, value);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    sd_bus* Bus;
    std::string Session;
};

std::unique_ptr<IdleSource> OpenLoginIdle() {
    sd_bus* bus = nullptr;
    int r = sd_bus_open_system(&bus);
    if (r < 0) {
        SetErrnoLastError(-r, "logind: ");
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, LoginQueryTimeoutUsec);
    // The session this process runs in; "auto" (the caller's session, else
    // the user's graphical one) when it runs outside any, as a service does.
    std::string session = "/org/freedesktop/login1/session/auto";
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    if (sd_bus_call_method(bus, LoginService, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "GetSessionByPID", &error, &reply, "u", static_cast<uint32_t>(getpid())) >= 0) {
        const char* path = nullptr;
        if (sd_bus_message_read(reply, "o", &path) >= 0 && path != nullptr) session = path;
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    auto source = std::make_unique<TLoginIdle>(bus, session);
    if (!source->IdleMs()) {
        SetErrnoLastError(ENOENT, "logind: ");
        return nullptr;
    }
    return source;
}

// The compositor's notification while its connection lasts; once that is
// lost (the compositor went away), logind's hint, asked for then.
class TCompositorThenLogin : public IdleSource {
public:
    explicit TCompositorThenLogin(std::unique_ptr<IdleSource> compositor)
        : Compositor(std::move(compositor)) {}

    std::optional<int64_t> IdleMs() override {
        if (Compositor) {
            if (std::optional<int64_t> idle = Compositor->IdleMs()) return idle;
            Compositor.reset();
            Login = OpenLoginIdle();
        }
        return Login ? Login->IdleMs() : std::nullopt;
    }

private:
    std::unique_ptr<IdleSource> Compositor, Login;
};

}  // namespace

std::unique_ptr<IdleSource> OpenIdleSource() {
    // Where a Wayland compositor runs, XWayland's idle time would miss the
    // input of every Wayland program.
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr && WaylandDisplayReachable();
    if (!wayland) {
        if (std::unique_ptr<IdleSource> x11 = OpenX11Idle()) return x11;
        return OpenLoginIdle();
    }
    if (std::unique_ptr<IdleSource> compositor = OpenCompositorIdle())
        return std::make_unique<TCompositorThenLogin>(std::move(compositor));
    return OpenLoginIdle();
}

}  // namespace platform
