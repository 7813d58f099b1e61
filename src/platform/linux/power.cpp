#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/linux/errno_error.h"
#include "platform/linux/login1.h"
#include "platform/linux/power_bus.h"
#include "platform/platform.h"

namespace platform {

namespace {

void SetErrnoError(int negativeErrno, const char* what = "") {
    SetErrnoLastError(negativeErrno < 0 ? -negativeErrno : EIO, what);
}

// logind (systemd 257 and later) refuses a power-off that a block-mode
// shutdown lock holds off with this error.
constexpr const char* BlockedByInhibitorLock = "org.freedesktop.login1.BlockedByInhibitorLock";

// The status code for a D-Bus error reply: the kinds of failure a user is
// told apart in plain words, else the errno sd-bus gives the error.
uint32_t BusErrorCode(const sd_bus_error& error) {
    const struct {
        const char* name;
        uint32_t code;
    } known[] = {
        {SD_BUS_ERROR_SERVICE_UNKNOWN, ErrorNoLoginManager},
        {SD_BUS_ERROR_NAME_HAS_NO_OWNER, ErrorNoLoginManager},
        {SD_BUS_ERROR_ACCESS_DENIED, ErrorAccessDenied},
        {SD_BUS_ERROR_AUTH_FAILED, ErrorAccessDenied},
        {SD_BUS_ERROR_INTERACTIVE_AUTHORIZATION_REQUIRED, ErrorNeedsPassword},
        {SD_BUS_ERROR_NOT_SUPPORTED, ErrorPowerOffNotAvailable},
    };
    for (const auto& k : known)
        if (sd_bus_error_has_name(&error, k.name)) return k.code;
    const int code = sd_bus_error_get_errno(&error);
    return static_cast<uint32_t>(code > 0 ? code : EIO);
}

// The failing call's own message (a D-Bus error reply) when it brought one.
void SetBusError(const sd_bus_error& error, int result) {
    if (sd_bus_error_has_name(&error, BlockedByInhibitorLock)) {
        SetLastError(ErrorShutdownBlocked, error.message != nullptr && *error.message != '\0'
                                               ? error.message
                                               : "Another program blocks the power-off.");
        return;
    }
    if (sd_bus_error_is_set(&error) && error.message != nullptr && *error.message != '\0') {
        SetLastError(BusErrorCode(error), error.message);
        return;
    }
    SetErrnoError(result);
}

struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

struct Message {
    sd_bus_message* message = nullptr;
    ~Message() { sd_bus_message_unref(message); }
};

struct BusError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~BusError() { sd_bus_error_free(&error); }
};

// "yes" and "challenge" (the user may be asked to authenticate) go on, and
// so do the answers of a block-mode lock ("inhibited", "inhibitor-blocked",
// "challenge-inhibitor-blocked"): PowerOff itself says whether the lock
// holds it off. "no" and "na" are a refusal.
bool PowerOffAllowed(sd_bus* bus) {
    BusError error;
    Message reply;
    int r = sd_bus_call_method(bus, Login1, Login1Path, Login1Manager, "CanPowerOff", &error.error,
                               &reply.message, "");
    if (r < 0) {
        SetBusError(error.error, r);
        return false;
    }
    const char* answer = nullptr;
    r = sd_bus_message_read(reply.message, "s", &answer);
    if (r < 0) {
        SetErrnoError(r);
        return false;
    }
    if (std::strcmp(answer, "no") == 0) {
        SetLastError(
            ErrorAccessDenied,
            "The login manager does not allow this user to power the machine off (CanPowerOff: no).");
        return false;
    }
    if (std::strcmp(answer, "na") == 0) {
        SetLastError(ErrorPowerOffNotAvailable,
                     "The login manager says this machine cannot be powered off (CanPowerOff: na).");
        return false;
    }
    return true;
}

bool CallPowerOff(sd_bus* bus, uint64_t timeoutUsec) {
    Message call;
    int r = sd_bus_message_new_method_call(bus, &call.message, Login1, Login1Path, Login1Manager, "PowerOff");
    if (r >= 0) r = sd_bus_message_append(call.message, "b", 1);  // interactive: the user may authenticate
    if (r >= 0) r = sd_bus_message_set_allow_interactive_authorization(call.message, 1);
    if (r < 0) {
        SetErrnoError(r);
        return false;
    }
    BusError error;
    Message reply;
    r = sd_bus_call(bus, call.message, timeoutUsec, &error.error, &reply.message);
    if (r == -ETIMEDOUT) {
        // No answer is no refusal: logind may be waiting for a password
        // nobody types, and can still power off once it is typed.
        SetLastError(ErrorPowerOffNoAnswer, LateAnswerText(timeoutUsec));
        return false;
    }
    if (r < 0) {
        SetBusError(error.error, r);
        return false;
    }
    return true;
}

}  // namespace

std::string LateAnswerText(uint64_t timeoutUsec) {
    const std::string seconds = std::to_string(timeoutUsec / 1000000);
    if ((GetSystemDefaultLangID() & 0x3FF) == 0x10)
        return "Il gestore degli accessi non ha ancora risposto alla richiesta di spegnimento dopo " +
               seconds +
               " secondi (forse attende una password). La richiesta \xC3\xA8 ancora in attesa e potrebbe "
               "ancora essere eseguita.";
    return "The login manager has not answered the power-off request after " + seconds +
           " seconds (it may be waiting for a password). The request is still waiting and may still be "
           "carried out.";
}

bool PowerOffOn(sd_bus* bus, uint64_t powerOffTimeoutUsec, uint64_t queryTimeoutUsec) {
    int r = sd_bus_set_method_call_timeout(bus, queryTimeoutUsec);
    if (r < 0) {
        SetErrnoError(r);
        return false;
    }
    if (!PowerOffAllowed(bus)) return false;
    if (!CallPowerOff(bus, powerOffTimeoutUsec)) return false;
    SetLastError(ErrorSuccess);
    return true;
}

// logind's PowerOff always shuts down, switches the power off and ends what
// hangs, which is what the only flag value (0x19) asks for.
bool PowerOff(uint32_t /*flags*/) {
    Bus bus;
    // Honours DBUS_SYSTEM_BUS_ADDRESS, which the tests point at a private bus.
    int r = sd_bus_open_system(&bus.bus);
    if (r < 0) {
        SetErrnoError(r, "Cannot connect to the system bus: ");
        SetLastError(ErrorNoMessageBus, GetLastError().text);
        return false;
    }
    return PowerOffOn(bus.bus, PowerOffTimeoutUsec);
}

bool HoldOffIdleSleep(bool /*hold*/) {
    return false;
}

}  // namespace platform
