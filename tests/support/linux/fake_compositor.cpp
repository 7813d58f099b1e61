// A stand-in Wayland compositor for the tests of the idle time: a seat and,
// unless told otherwise, the idle notifier of ext-idle-notify-v1, whose
// notifications go idle and resume when the test says so. It has no
// surfaces: no window can be shown on it.
//
// Usage: halvane_fake_compositor SOCKET [--no-notifier | --mute]
//   SOCKET         the socket's name in XDG_RUNTIME_DIR
//   --no-notifier  offers the seat alone, as weston 10 does
//   --mute         takes connections but never answers, as a hung one
// Standard input, a command a line: "idle" (each notification not idle says
// idled), "resume" (each idle one says resumed), "quit" (also at the end of
// the input). Standard output, a line each: "ready" once it listens,
// "notification TIMEOUT" for each notification asked for, and "idled N" or
// "resumed N" once the events of a command are sent, N being how many.
#include <ext-idle-notify-v1-server-protocol.h>
#include <unistd.h>
#include <wayland-server.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <list>
#include <string>

namespace {

struct TNotification {
    wl_resource* Resource;
    bool Idle = false;
};

wl_display* Display = nullptr;
std::list<TNotification> Notifications;

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

void DestroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

// Asking a seat of no capabilities for a device is a client's mistake this
// compositor leaves unanswered.
void NoDevice(wl_client*, wl_resource*, uint32_t) {}

const struct wl_seat_interface SeatImplementation = {&NoDevice, &NoDevice, &NoDevice, &DestroyResource};

void BindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &SeatImplementation, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
}

const struct ext_idle_notification_v1_interface NotificationImplementation = {&DestroyResource};

void NotificationGone(wl_resource* resource) {
    Notifications.remove_if([resource](const TNotification& n) { return n.Resource == resource; });
}

void GetIdleNotification(wl_client* client, wl_resource* notifier, uint32_t id, uint32_t timeout,
                         wl_resource*) {
    wl_resource* notification = wl_resource_create(client, &ext_idle_notification_v1_interface,
                                                   wl_resource_get_version(notifier), id);
    wl_resource_set_implementation(notification, &NotificationImplementation, nullptr, &NotificationGone);
    Notifications.push_back({notification});
    Say("notification " + std::to_string(timeout));
}

const struct ext_idle_notifier_v1_interface NotifierImplementation = {&DestroyResource, &GetIdleNotification};

void BindNotifier(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource* notifier =
        wl_resource_create(client, &ext_idle_notifier_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(notifier, &NotifierImplementation, nullptr, nullptr);
}

// Sends idled (idle true) or resumed to every notification not yet in that
// state, and says how many once they are on their way.
void Switch(bool idle) {
    int sent = 0;
    for (TNotification& n : Notifications) {
        if (n.Idle == idle) continue;
        n.Idle = idle;
        if (idle)
            ext_idle_notification_v1_send_idled(n.Resource);
        else
            ext_idle_notification_v1_send_resumed(n.Resource);
        ++sent;
    }
    wl_display_flush_clients(Display);
    Say((idle ? "idled " : "resumed ") + std::to_string(sent));
}

std::string Pending;

int ReadCommands(int fd, uint32_t, void*) {
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
        wl_display_terminate(Display);
        return 0;
    }
    Pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = Pending.find('\n')) != std::string::npos; Pending.erase(0, end + 1)) {
        const std::string command = Pending.substr(0, end);
        if (command == "idle")
            Switch(true);
        else if (command == "resume")
            Switch(false);
        else if (command == "quit")
            wl_display_terminate(Display);
        else
            std::cerr << "fake compositor: unknown command " << command << std::endl;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 2 ? argv[2] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && option != "--no-notifier" && option != "--mute")) {
        std::cerr << "usage: " << argv[0] << " SOCKET [--no-notifier | --mute]" << std::endl;
        return 2;
    }
    Display = wl_display_create();
    if (Display == nullptr || wl_display_add_socket(Display, argv[1]) != 0) {
        std::cerr << "fake compositor: cannot listen on " << argv[1] << ": " << std::strerror(errno)
                  << std::endl;
        return 1;
    }
    wl_global_create(Display, &wl_seat_interface, 1, nullptr, &BindSeat);
    if (option != "--no-notifier")
        wl_global_create(Display, &ext_idle_notifier_v1_interface, 1, nullptr, &BindNotifier);
    Say("ready");
    if (option == "--mute") {
        // The clients wait in the socket's backlog, never taken.
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
        }
    } else {
        wl_event_loop_add_fd(wl_display_get_event_loop(Display), STDIN_FILENO, WL_EVENT_READABLE,
                             &ReadCommands, nullptr);
        wl_display_run(Display);
    }
    wl_display_destroy_clients(Display);
    wl_display_destroy(Display);
    return 0;
}
