// The compositor's idle notification: one notification on the first seat,
// with a short timeout. "idled" comes once nobody has touched the seat for
// that long, "resumed" at the next input; the idle time is the time since the
// last input the "idled" tells of. The events are read when the idle time is
// asked for, without waiting: the condition wait's looks drive the
// connection, and nothing runs between them.
#include "platform/linux/wayland_client.h"
// The generated header comes after wayland_client.h (see there).
#include <ext-idle-notify-v1-client-protocol.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/idle_compositor.h"

namespace platform {

namespace {

// A compositor answers within milliseconds; a hung one must not hold the
// window for long.
constexpr int AnswerTimeoutMs = 500;

class TCompositorIdle : public IdleSource {
public:
    explicit TCompositorIdle(wl_display* display) : Display(display) {}
    ~TCompositorIdle() override {
        if (Notification != nullptr) ext_idle_notification_v1_destroy(Notification);
        if (Notifier != nullptr) ext_idle_notifier_v1_destroy(Notifier);
        if (Seat != nullptr) wl_seat_destroy(Seat);
        if (Registry != nullptr) wl_registry_destroy(Registry);
        wl_display_disconnect(Display);
    }
    TCompositorIdle(const TCompositorIdle&) = delete;
    TCompositorIdle& operator=(const TCompositorIdle&) = delete;

    // Finds the seat and the notifier and asks for the notification; false
    // when either is missing or the compositor does not answer in time.
    bool Start();

    std::optional<int64_t> IdleMs() override {
        if (!ReadEvents(0)) return std::nullopt;
        if (!IdleSinceMs) return 0;
        return std::max<int64_t>(0, ClockNowMs(ClockId::Awake) - *IdleSinceMs);
    }

private:
    // Sends what is queued, waits up to timeoutMs for the compositor's
    // events, reads them and runs their listeners. False once the
    // connection is broken.
    bool ReadEvents(int timeoutMs);

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* self = static_cast<TCompositorIdle*>(data);
        // Version 1 of each is all this needs; every compositor has it.
        if (self->Seat == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (self->Notifier == nullptr &&
                 std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            self->Notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static void Done(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
    static void Idled(void* data, ext_idle_notification_v1*) {
        // Read at a look, it may have come a little earlier: the idle time
        // is never more than it was.
        static_cast<TCompositorIdle*>(data)->IdleSinceMs =
            ClockNowMs(ClockId::Awake) - CompositorIdleNoticeMs;
    }
    static void Resumed(void* data, ext_idle_notification_v1*) {
        static_cast<TCompositorIdle*>(data)->IdleSinceMs.reset();
    }

    static constexpr wl_registry_listener RegistryListener = {&Global, &GlobalRemove};
    static constexpr wl_callback_listener DoneListener = {&Done};
    static constexpr ext_idle_notification_v1_listener NotificationListener = {&Idled, &Resumed};

    wl_display* Display;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    ext_idle_notifier_v1* Notifier = nullptr;
    ext_idle_notification_v1* Notification = nullptr;
    // On the awake clock, since the last input; nothing while there is input.
    std::optional<int64_t> IdleSinceMs;
};

bool TCompositorIdle::ReadEvents(int timeoutMs) {
    while (wl_display_prepare_read(Display) != 0) {
        if (wl_display_dispatch_pending(Display) < 0) return false;
    }
    // A full socket (EAGAIN) sends the rest next time.
    if (wl_display_flush(Display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(Display);
        return false;
    }
    pollfd ready{wl_display_get_fd(Display), POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) > 0) {
        if (wl_display_read_events(Display) < 0) return false;
    } else {
        wl_display_cancel_read(Display);
    }
    return wl_display_dispatch_pending(Display) >= 0;
}

bool TCompositorIdle::Start() {
    Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &RegistryListener, this);
    // The globals come before the answer to the sync that follows them.
    bool answered = false;
    wl_callback* sync = wl_display_sync(Display);
    wl_callback_add_listener(sync, &DoneListener, &answered);
    const int64_t end = ClockNowMs(ClockId::Awake) + AnswerTimeoutMs;
    for (int64_t left = AnswerTimeoutMs; !answered && left > 0; left = end - ClockNowMs(ClockId::Awake)) {
        if (!ReadEvents(static_cast<int>(left))) break;
    }
    wl_callback_destroy(sync);
    if (!answered || Seat == nullptr || Notifier == nullptr) return false;
    Notification = ext_idle_notifier_v1_get_idle_notification(Notifier, CompositorIdleNoticeMs, Seat);
    ext_idle_notification_v1_add_listener(Notification, &NotificationListener, this);
    return wl_display_flush(Display) >= 0 || errno == EAGAIN;
}

}  // namespace

std::unique_ptr<IdleSource> OpenCompositorIdle() {
    if (!wayland::ClientOpened()) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    auto source = std::make_unique<TCompositorIdle>(display);
    if (!source->Start()) return nullptr;
    return source;
}

}  // namespace platform
