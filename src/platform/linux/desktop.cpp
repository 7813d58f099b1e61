// The desktop's services on the session bus, asynchronously on a BusLink:
// xdg-desktop-portal's Inhibit and the notification server.
#include <atomic>
#include <string>
#include <utility>

#include "platform/linux/bus_link.h"

namespace platform {

namespace {

constexpr const char* Portal = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* PortalInhibit = "org.freedesktop.portal.Inhibit";
constexpr const char* PortalRequest = "org.freedesktop.portal.Request";
// One bit of the flags argument of Inhibit, so it can be combined with others by OR.
constexpr uint32_t InhibitSuspend = 4;

constexpr const char* Notifications = "org.freedesktop.Notifications";
constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";

sd_bus* Bus(BusLink& link) {
    return link.impl().bus;
}

// Sends a call whose answer nobody waits for.
void SendOneWay(sd_bus* bus, sd_bus_message* call) {
    // ReleasePortalLock hands over the result of NewCall unchecked, so a null message is dropped
    // here.
    if (call == nullptr) return;
    if (sd_bus_message_set_expect_reply(call, 0) >= 0) sd_bus_send(bus, call, nullptr);
}

}  // namespace

// Asks the portal to hold off suspend. The answer reaches taken as the object path of the request,
// which ReleasePortalLock needs later to end the lock; an empty string means no lock was given. If
// the message cannot be built, the result is null and taken is not called.
BusSlotPtr TakePortalSuspendLock(BusLink& link, const std::string& why,
                                 std::function<void(std::string)> taken) {
    // Gives each request of this process its own token (halvane1, halvane2 and so on). The portal
    // builds the request's object path from it, so two locks held at once do not share a path.
    static std::atomic<unsigned> serial{0};
    const std::string token = "halvane" + std::to_string(++serial);
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Portal, PortalPath, PortalInhibit, "Inhibit");
    if (call.message == nullptr) return nullptr;
    // A portal that does not run is not started for this: the call then
    // fails at once with ServiceUnknown.
    int r = sd_bus_message_set_auto_start(call.message, 0);
    // The first string is an empty parent window. The 2 is the number of key and value pairs that
    // follow and must change with them.
    if (r >= 0)
        r = sd_bus_message_append(call.message, "sua{sv}", "", InhibitSuspend, 2, "reason", "s", why.c_str(),
                                  "handle_token", "s", token.c_str());
    if (r < 0) return nullptr;
    return bus::Call::Start(Bus(link), call.message, [taken = std::move(taken)](sd_bus_message* reply) {
        const char* request = nullptr;
        if (bus::Failed(reply) || sd_bus_message_read(reply, "o", &request) < 0 || request == nullptr) {
            taken({});
            return;
        }
        taken(request);
    });
}

// The lock lasts as long as its request object, so Close is called on that object's own path. The
// empty string of a failed request is ignored.
void ReleasePortalLock(BusLink& link, const std::string& request) {
    if (request.empty()) return;
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Portal, request.c_str(), PortalRequest, "Close");
    SendOneWay(Bus(link), call.message);
}

// Shows a notification, or replaces the one named by replacesId. The server's id goes to shown,
// with 0 for a failed call; a message that cannot be built gives null and no callback.
BusSlotPtr Notify(BusLink& link, const Notification& note, std::function<void(uint32_t)> shown) {
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Notifications, NotificationsPath, Notifications, "Notify");
    if (call.message == nullptr) return nullptr;
    int r = sd_bus_message_append(call.message, "susss", note.appName.c_str(), note.replacesId, "halvane",
                                  note.summary.c_str(), "");
    // Actions travel as one flat array of strings, key and label in turn, so two actions make four
    // strings. After a failure r stays negative and the remaining steps are skipped.
    if (r >= 0) r = sd_bus_message_open_container(call.message, 'a', "s");
    for (const auto& [key, label] : note.actions) {
        if (r >= 0) r = sd_bus_message_append(call.message, "ss", key.c_str(), label.c_str());
    }
    if (r >= 0) r = sd_bus_message_close_container(call.message);
    if (r >= 0)
        r = sd_bus_message_append(call.message, "a{sv}i", 2, "urgency", "y", note.urgency, "desktop-entry",
                                  "s", "halvane", note.expireMs);
    if (r < 0) return nullptr;
    return bus::Call::Start(Bus(link), call.message, [shown = std::move(shown)](sd_bus_message* reply) {
        uint32_t id = 0;
        if (bus::Failed(reply) || sd_bus_message_read(reply, "u", &id) < 0) id = 0;
        shown(id);
    });
}

// Takes the id that Notify passed to shown; 0 stands for a notification that was not shown.
void CloseNotification(BusLink& link, uint32_t id) {
    if (id == 0) return;
    bus::MessageRef call;
    call.message =
        bus::NewCall(Bus(link), Notifications, NotificationsPath, Notifications, "CloseNotification");
    if (call.message != nullptr && sd_bus_message_append(call.message, "u", id) >= 0)
        SendOneWay(Bus(link), call.message);
}

// Ids are not filtered here, so the callbacks must compare them with the ids they got through
// Notify.
BusSlotPtr WatchNotifications(BusLink& link, std::function<void(uint32_t, std::string)> invoked,
                              std::function<void(uint32_t)> closed) {
    auto group = std::make_unique<bus::SlotGroup>();
    group->first =
        bus::Match::Start(Bus(link), Notifications, NotificationsPath, Notifications, "ActionInvoked",
                          [invoked = std::move(invoked)](sd_bus_message* signal) {
                              uint32_t id = 0;
                              const char* action = nullptr;
                              if (sd_bus_message_read(signal, "us", &id, &action) >= 0 && action != nullptr)
                                  invoked(id, action);
                          });
    group->second =
        bus::Match::Start(Bus(link), Notifications, NotificationsPath, Notifications, "NotificationClosed",
                          [closed = std::move(closed)](sd_bus_message* signal) {
                              uint32_t id = 0;
                              if (sd_bus_message_read(signal, "u", &id) >= 0) closed(id);
                          });
    // Both signals or none: when one subscription fails, the group is destroyed together with the
    // other.
    if (!group->first || !group->second) return nullptr;
    return group;
}

}  // namespace platform
