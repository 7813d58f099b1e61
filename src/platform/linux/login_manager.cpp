// The login manager's answers, locks and signals, asynchronously on a
// BusLink to the system bus (systemd-logind).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/linux/bus_link.h"
#include "platform/linux/login1.h"

namespace platform {

namespace {

constexpr const char* Properties = "org.freedesktop.DBus.Properties";

sd_bus* Bus(BusLink& link) {
    return link.impl().bus;
}

// A call with no arguments to the login manager.
std::unique_ptr<bus::Call> CallManager(BusLink& link, const char* member, bus::Call::Handler handler) {
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Login1, Login1Path, Login1Manager, member);
    return bus::Call::Start(Bus(link), call.message, std::move(handler));
}

// Reads the string of a variant ("v" holding "s"); empty when it is not one.
std::string ReadStringVariant(sd_bus_message* message) {
    const char* value = nullptr;
    if (sd_bus_message_enter_container(message, 'v', "s") <= 0) return {};
    if (sd_bus_message_read(message, "s", &value) < 0 || value == nullptr) return {};
    sd_bus_message_exit_container(message);
    // The pointer belongs to the message, so the text is copied into the returned string before
    // the message can go.
    return value;
}

// The new BlockInhibited of a PropertiesChanged of the manager: true with
// the value when the signal carries it, or true with found false when it
// says the property changed without the value.
struct TChanged {
    // Three outcomes: mentioned false means the signal is about something else; both flags true
    // mean the value came along; mentioned alone means the property was invalidated and has to be
    // fetched.
    bool mentioned = false;
    bool hasValue = false;
    std::string value;
};

// Walks the signal in the order of its signature, "sa{sv}as": the interface, the changed
// properties with their values, then the names of invalidated ones. Reading moves the message's
// cursor, so the steps can't be reordered, nor can the same signal be read again without a rewind.
TChanged ReadBlockInhibitedChange(sd_bus_message* signal) {
    TChanged out;
    const char* interface = nullptr;
    if (sd_bus_message_read(signal, "s", &interface) < 0 || interface == nullptr ||
        std::strcmp(interface, Login1Manager) != 0)
        return out;
    if (sd_bus_message_enter_container(signal, 'a', "{sv}") <= 0) return out;
    while (sd_bus_message_enter_container(signal, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(signal, "s", &name) < 0 || name == nullptr) return out;
        if (std::strcmp(name, "BlockInhibited") == 0) {
            out.mentioned = out.hasValue = true;
            // Either branch must use up the entry's variant: sd-bus refuses to leave a container
            // that still has unread content, and the loop could not go on to the next entry.
            out.value = ReadStringVariant(signal);
        } else if (sd_bus_message_skip(signal, "v") < 0) {
            return out;
        }
        sd_bus_message_exit_container(signal);
    }
    // Leaves the array of changed properties, so that the cursor stands on the list of invalidated
    // names.
    sd_bus_message_exit_container(signal);
    if (sd_bus_message_enter_container(signal, 'a', "s") > 0) {
        const char* name = nullptr;
        while (sd_bus_message_read(signal, "s", &name) > 0)
            if (name != nullptr && std::strcmp(name, "BlockInhibited") == 0) out.mentioned = true;
        sd_bus_message_exit_container(signal);
    }
    return out;
}

using BlockHandler = std::function<void(bool, std::string)>;

// Fetches the property once. An empty string with true is a real answer, that nothing is blocked;
// a failed read gives false. When the message cannot be built the result is null and done is not
// called.
std::unique_ptr<bus::Call> GetBlockInhibited(BusLink& link, BlockHandler done) {
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Login1, Login1Path, Properties, "Get");
    if (call.message == nullptr ||
        sd_bus_message_append(call.message, "ss", Login1Manager, "BlockInhibited") < 0)
        return nullptr;
    return bus::Call::Start(Bus(link), call.message, [done = std::move(done)](sd_bus_message* reply) {
        if (bus::Failed(reply) || sd_bus_message_enter_container(reply, 'v', "s") <= 0) {
            done(false, {});
            return;
        }
        const char* value = nullptr;
        if (sd_bus_message_read(reply, "s", &value) < 0 || value == nullptr) {
            done(false, {});
            return;
        }
        done(true, value);
    });
}

// The Inhibit call of one attempt.
std::unique_ptr<bus::Call> CallInhibit(BusLink& link, const char* what, const std::string& who,
                                       const std::string& why, const char* mode, bus::Call::Handler handler) {
    bus::MessageRef call;
    call.message = bus::NewCall(Bus(link), Login1, Login1Path, Login1Manager, "Inhibit");
    if (call.message == nullptr ||
        sd_bus_message_append(call.message, "ssss", what, who.c_str(), why.c_str(), mode) < 0)
        return nullptr;
    return bus::Call::Start(Bus(link), call.message, std::move(handler));
}

// The lock's descriptor from an Inhibit reply, duplicated: the reply's own
// copy is closed with the reply.
Handle LockOf(sd_bus_message* reply) {
    // The caller owns the returned descriptor and has to close it; logind keeps the lock for as
    // long as a copy of it is open. NoHandle stands for an error reply, a reply without a
    // descriptor and a failed duplication alike.
    if (bus::Failed(reply)) return NoHandle;
    int fd = -1;
    if (sd_bus_message_read(reply, "h", &fd) < 0 || fd < 0) return NoHandle;
    // Takes the lowest free number from 3 up, so the lock can't land on a closed standard stream.
    // Close-on-exec keeps programs started later from inheriting the lock and holding it on.
    const int mine = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return mine < 0 ? NoHandle : mine;
}

// Holds the attempt under way; the second attempt replaces the first.
class IdleLockRequest : public BusSlot {
public:
    std::unique_ptr<bus::Call> attempt;
};

}  // namespace

// Passes logind's word on unchanged, such as "yes" or "challenge"; an empty string means the query
// failed.
BusSlotPtr QueryCanPowerOff(BusLink& link, std::function<void(std::string)> done) {
    return CallManager(link, "CanPowerOff", [done = std::move(done)](sd_bus_message* reply) {
        const char* answer = nullptr;
        if (bus::Failed(reply) || sd_bus_message_read(reply, "s", &answer) < 0 || answer == nullptr) {
            done({});
            return;
        }
        done(answer);
    });
}

BusSlotPtr QueryInhibitors(BusLink& link, std::function<void(bool, std::vector<LoginInhibitor>)> done) {
    return CallManager(link, "ListInhibitors", [done = std::move(done)](sd_bus_message* reply) {
        std::vector<LoginInhibitor> locks;
        if (bus::Failed(reply) || sd_bus_message_enter_container(reply, 'a', "(ssssuu)") < 0) {
            done(false, {});
            return;
        }
        const char *what, *who, *why, *mode;
        uint32_t uid = 0, pid = 0;
        int r;
        while ((r = sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid)) > 0)
            locks.push_back({what, who, why, mode, uid, pid});
        // The read returns 0 at the end of the array and a negative number on a malformed entry. A
        // list cut short is therefore reported as false, though the entries read before the break
        // are still passed along.
        done(r == 0, std::move(locks));
    });
}

// Reports the value once from the first read and again at each change. The handler keeps plain
// pointers to the group and the link: the group stays at its heap address when the returned
// pointer is moved, but the link must outlive it.
BusSlotPtr WatchBlockInhibited(BusLink& link, BlockHandler changed) {
    auto group = std::make_unique<bus::SlotGroup>();
    bus::SlotGroup* self = group.get();
    BusLink* linkPtr = &link;
    // Subscribed before the first read, so no change falls between them.
    group->first = bus::Match::Start(Bus(link), Login1, Login1Path, Properties, "PropertiesChanged",
                                     [self, linkPtr, changed](sd_bus_message* signal) {
                                         const TChanged change = ReadBlockInhibitedChange(signal);
                                         if (!change.mentioned) return;
                                         if (change.hasValue) {
                                             changed(true, change.value);
                                             return;
                                         }
                                         // Invalidated without the value: read it.
                                         self->second = GetBlockInhibited(*linkPtr, changed);
                                     });
    if (!group->first) return nullptr;
    // Only the subscription is essential: if this read cannot be started, the group is still
    // returned and later signals bring the value.
    group->second = GetBlockInhibited(link, changed);
    return group;
}

BusSlotPtr WatchShutdownAndSleep(BusLink& link, std::function<void(bool)> shutdown,
                                 std::function<void(bool)> sleep) {
    auto reader = [](std::function<void(bool)> handler) {
        return [handler = std::move(handler)](sd_bus_message* signal) {
            // An int, not a bool: sd-bus stores a "b" as a full int and would write past a
            // one-byte variable.
            int starting = 0;
            if (sd_bus_message_read(signal, "b", &starting) >= 0) handler(starting != 0);
        };
    };
    auto group = std::make_unique<bus::SlotGroup>();
    group->first = bus::Match::Start(Bus(link), Login1, Login1Path, Login1Manager, "PrepareForShutdown",
                                     reader(std::move(shutdown)));
    group->second = bus::Match::Start(Bus(link), Login1, Login1Path, Login1Manager, "PrepareForSleep",
                                      reader(std::move(sleep)));
    // Both subscriptions are needed here; if one fails, the other is dropped with the group.
    if (!group->first || !group->second) return nullptr;
    return group;
}

// Tries a weak block on sleep and idle first, then a full block on idle alone, since a full block
// on sleep would also stand in the way of a suspend the user asks for. The callback gets the lock
// or NoHandle; null is returned, without a callback, when the first call cannot be started.
BusSlotPtr TakeIdleSuspendLock(BusLink& link, const std::string& who, const std::string& why,
                               std::function<void(Handle)> taken) {
    auto request = std::make_unique<IdleLockRequest>();
    IdleLockRequest* self = request.get();
    BusLink* linkPtr = &link;
    request->attempt = CallInhibit(
        link, "sleep:idle", who, why, "block-weak", [self, linkPtr, who, why, taken](sd_bus_message* reply) {
            if (!bus::Failed(reply)) {
                taken(LockOf(reply));
                return;
            }
            // A login manager that does not know the weak mode refuses it
            // as an invalid argument; it still knows an idle block.
            if (bus::ErrorName(reply) != SD_BUS_ERROR_INVALID_ARGS) {
                // Any other refusal, such as access denied, is final and is not tried again.
                taken(NoHandle);
                return;
            }
            self->attempt = CallInhibit(*linkPtr, "idle", who, why, "block",
                                        [taken](sd_bus_message* second) { taken(LockOf(second)); });
            if (!self->attempt) taken(NoHandle);
        });
    if (!request->attempt) return nullptr;
    return request;
}

}  // namespace platform
