// The mark of a running countdown: the name org.halvane.Countdown on the
// session bus, which the bus takes back when its owner's connection ends, so
// no file is written and nothing is left behind by a killed Halvane.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/linux/bus_link.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr const char* MarkName = "org.halvane.Countdown";
constexpr const char* MarkPath = "/org/halvane/Countdown";
constexpr const char* MarkInterface = "org.halvane.Countdown";
// A holder answers at once from its event loop; one that does not within
// this is taken as none.
constexpr uint64_t AskTimeoutUsec = 3ull * 1000 * 1000;
// How long a holder may take to end once asked to give way.
constexpr auto GiveWayTime = std::chrono::seconds(10);

sd_bus* BusOf(BusLink* session) {
    return session != nullptr ? session->impl().bus : nullptr;
}

// The holder's method call and its reply, to a bound.
int CallHolder(sd_bus* bus, const char* member, sd_bus_message** reply) {
    bus::MessageRef call;
    int r = sd_bus_message_new_method_call(bus, &call.message, MarkName, MarkPath, MarkInterface, member);
    if (r < 0) return r;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    r = sd_bus_call(bus, call.message, AskTimeoutUsec, &error, reply);
    sd_bus_error_free(&error);
    return r;
}

bool HoldsMark(sd_bus* bus) {
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || unique == nullptr) return false;
    sd_bus_creds* creds = nullptr;
    if (sd_bus_get_name_creds(bus, MarkName, SD_BUS_CREDS_UNIQUE_NAME, &creds) < 0) return false;
    const char* owner = nullptr;
    const bool mine = sd_bus_creds_get_unique_name(creds, &owner) >= 0 && owner != nullptr &&
                      std::strcmp(owner, unique) == 0;
    sd_bus_creds_unref(creds);
    return mine;
}

struct MarkServer : BusSlot {
    std::function<CountdownHolder()> describe;
    std::function<void()> giveWay;
    sd_bus_slot* slot = nullptr;
    ~MarkServer() override { sd_bus_slot_unref(slot); }

    static int Describe(sd_bus_message* call, void* self, sd_bus_error*) {
        const CountdownHolder me = static_cast<MarkServer*>(self)->describe();
        return sd_bus_reply_method_return(call, "usiiii", static_cast<uint32_t>(getpid()),
                                          me.description.c_str(), me.frame.left, me.frame.top, me.frame.right,
                                          me.frame.bottom);
    }
    static int GiveWay(sd_bus_message* call, void* self, sd_bus_error*) {
        const int r = sd_bus_reply_method_return(call, "");
        static_cast<MarkServer*>(self)->giveWay();
        return r;
    }
    static const sd_bus_vtable Vtable[];
};

const sd_bus_vtable MarkServer::Vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Describe", "", "usiiii", MarkServer::Describe, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GiveWay", "", "", MarkServer::GiveWay, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

bool ClaimCountdownMark(BusLink* session, bool queue) {
    sd_bus* bus = BusOf(session);
    if (bus == nullptr) return true;  // no session bus: nobody to meet
    const int r = sd_bus_request_name(bus, MarkName, queue ? SD_BUS_NAME_QUEUE : 0);
    // 1: the primary owner; 0: in the queue; -EEXIST: another owns it. Any
    // other failure: the bus keeps no marks, so there is nobody to meet.
    return r > 0 || (r < 0 && r != -EEXIST);
}

std::optional<CountdownHolder> AskCountdownHolder(BusLink* session) {
    sd_bus* bus = BusOf(session);
    if (bus == nullptr) return std::nullopt;
    bus::MessageRef reply;
    if (CallHolder(bus, "Describe", &reply.message) < 0) return std::nullopt;
    CountdownHolder holder;
    const char* description = nullptr;
    ScreenRect& f = holder.frame;
    if (sd_bus_message_read(reply.message, "usiiii", &holder.pid, &description, &f.left, &f.top, &f.right,
                            &f.bottom) < 0)
        return std::nullopt;
    holder.description = description != nullptr ? description : "";
    return holder;
}

bool TakeOverCountdownMark(BusLink* session) {
    sd_bus* bus = BusOf(session);
    if (bus == nullptr) return false;
    // Queued first, so the name passes straight to this process.
    if (sd_bus_request_name(bus, MarkName, SD_BUS_NAME_QUEUE) < 0) return false;
    bus::MessageRef reply;
    if (CallHolder(bus, "GiveWay", &reply.message) < 0) return HoldsMark(bus);
    const auto until = std::chrono::steady_clock::now() + GiveWayTime;
    while (!HoldsMark(bus)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

BusSlotPtr ServeCountdownMark(BusLink* session, std::function<CountdownHolder()> describe,
                              std::function<void()> giveWay) {
    sd_bus* bus = BusOf(session);
    if (bus == nullptr) return nullptr;
    auto server = std::make_unique<MarkServer>();
    server->describe = std::move(describe);
    server->giveWay = std::move(giveWay);
    if (sd_bus_add_object_vtable(bus, &server->slot, MarkPath, MarkInterface, MarkServer::Vtable,
                                 server.get()) < 0)
        return nullptr;
    return server;
}

}  // namespace platform
