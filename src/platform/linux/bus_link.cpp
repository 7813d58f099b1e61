// BusLink: one sd-bus connection, driven by the caller's event loop.
#include "platform/linux/bus_link.h"

#include <poll.h>
#include <time.h>

#include <cstdint>
#include <utility>

namespace platform {

BusLink::BusLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BusLink::~BusLink() {
    // Writes still queued (a lock's release, a closed notification) go out
    // before the connection closes.
    if (impl_) sd_bus_flush_close_unref(impl_->bus);
}

std::unique_ptr<BusLink> BusLink::Open(Bus which) {
    auto impl = std::make_unique<Impl>();
    // Both honour the address variables (DBUS_SYSTEM_BUS_ADDRESS,
    // DBUS_SESSION_BUS_ADDRESS), which the tests point at private buses.
    // The connection is made at once; the greeting goes on asynchronously.
    const int r = which == Bus::System ? sd_bus_open_system(&impl->bus) : sd_bus_open_user(&impl->bus);
    if (r < 0) {
        sd_bus_unref(impl->bus);
        return nullptr;
    }
    return std::unique_ptr<BusLink>(new BusLink(std::move(impl)));
}

int BusLink::Fd() const {
    return sd_bus_get_fd(impl_->bus);
}

bool BusLink::WantsWrite() const {
    const int events = sd_bus_get_events(impl_->bus);
    return events > 0 && (events & POLLOUT) != 0;
}

int64_t BusLink::TimeoutMs() const {
    uint64_t until = 0;
    if (sd_bus_get_timeout(impl_->bus, &until) < 0 || until == UINT64_MAX) return -1;
    // sd-bus gives an absolute time on CLOCK_MONOTONIC.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nowUsec =
        static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
    if (until <= nowUsec) return 0;
    return static_cast<int64_t>((until - nowUsec + 999) / 1000);
}

bool BusLink::Dispatch() {
    for (;;) {
        const int r = sd_bus_process(impl_->bus, nullptr);
        if (r < 0) return false;
        if (r == 0) return true;
    }
}

void BusLink::Flush() {
    sd_bus_flush(impl_->bus);
}

namespace bus {

sd_bus_message* NewCall(sd_bus* bus, const char* destination, const char* path, const char* interface,
                        const char* member) {
    sd_bus_message* message = nullptr;
    if (sd_bus_message_new_method_call(bus, &message, destination, path, interface, member) < 0)
        return nullptr;
    return message;
}

bool Failed(sd_bus_message* reply) {
    return reply == nullptr || sd_bus_message_is_method_error(reply, nullptr) > 0;
}

std::string ErrorName(sd_bus_message* reply) {
    if (reply == nullptr) return {};
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    return error != nullptr && error->name != nullptr ? error->name : "";
}

std::unique_ptr<Call> Call::Start(sd_bus* bus, sd_bus_message* call, Handler handler) {
    if (bus == nullptr || call == nullptr) return nullptr;
    std::unique_ptr<Call> slot(new Call);
    slot->handler_ = std::move(handler);
    if (sd_bus_call_async(bus, &slot->slot_, call, &Trampoline, slot.get(), CallTimeoutUsec) < 0)
        return nullptr;
    return slot;
}

Call::~Call() {
    sd_bus_slot_unref(slot_);
}

int Call::Trampoline(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    // Taken out first: the handler may destroy this slot.
    Handler handler = std::move(static_cast<Call*>(userdata)->handler_);
    if (handler) handler(reply);
    return 1;
}

std::unique_ptr<Match> Match::Start(sd_bus* bus, const char* sender, const char* path, const char* interface,
                                    const char* member, Handler handler) {
    if (bus == nullptr) return nullptr;
    std::unique_ptr<Match> slot(new Match);
    slot->handler_ = std::move(handler);
    // Asynchronous: the broker's answer is not waited for. The default
    // install handler ends the connection should the broker refuse.
    if (sd_bus_match_signal_async(bus, &slot->slot_, sender, path, interface, member, &Trampoline, nullptr,
                                  slot.get()) < 0)
        return nullptr;
    return slot;
}

Match::~Match() {
    sd_bus_slot_unref(slot_);
}

int Match::Trampoline(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    // A copy: the handler may destroy this slot.
    Handler handler = static_cast<Match*>(userdata)->handler_;
    if (handler) handler(signal);
    return 0;
}

}  // namespace bus
}  // namespace platform
