// What the Linux backends share for their asynchronous D-Bus work: the
// connection behind a BusLink, and slots that run a C++ callback for a reply
// or for each matching signal.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

struct BusLink::Impl {
    sd_bus* bus = nullptr;
};

namespace bus {

// How long an asynchronous call may go unanswered before it fails.
constexpr uint64_t CallTimeoutUsec = 25ull * 1000 * 1000;

struct MessageRef {
    sd_bus_message* message = nullptr;
    MessageRef() = default;
    MessageRef(const MessageRef&) = delete;
    MessageRef& operator=(const MessageRef&) = delete;
    ~MessageRef() { sd_bus_message_unref(message); }
};

// One asynchronous call: the handler runs once, with the reply or the error
// reply (sd_bus_message_is_method_error), unless the slot is destroyed first.
// The handler may destroy the slot that runs it.
class Call : public BusSlot {
public:
    using Handler = std::function<void(sd_bus_message* reply)>;
    // Sends call; null (handler never run) when it could not be sent.
    static std::unique_ptr<Call> Start(sd_bus* bus, sd_bus_message* call, Handler handler);
    ~Call() override;

private:
    static int Trampoline(sd_bus_message* reply, void* userdata, sd_bus_error* error);
    sd_bus_slot* slot_ = nullptr;
    Handler handler_;
};

// A subscription to signals of one sender (a bus name, which the broker
// resolves to its owner), path, interface and member; null when the match
// could not be added. The handler may destroy the slot that runs it.
class Match : public BusSlot {
public:
    using Handler = std::function<void(sd_bus_message* signal)>;
    static std::unique_ptr<Match> Start(sd_bus* bus, const char* sender, const char* path,
                                        const char* interface, const char* member, Handler handler);
    ~Match() override;

private:
    static int Trampoline(sd_bus_message* signal, void* userdata, sd_bus_error* error);
    sd_bus_slot* slot_ = nullptr;
    Handler handler_;
};

// Several slots that end together.
class SlotGroup : public BusSlot {
public:
    std::unique_ptr<BusSlot> first, second;
};

// A new method call message; null when it could not be made.
sd_bus_message* NewCall(sd_bus* bus, const char* destination, const char* path, const char* interface,
                        const char* member);
// True for an error reply, and for no reply at all.
bool Failed(sd_bus_message* reply);
// The error name of an error reply ("" otherwise).
std::string ErrorName(sd_bus_message* reply);

}  // namespace bus
}  // namespace platform
