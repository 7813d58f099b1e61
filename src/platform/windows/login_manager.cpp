// No login manager on a bus (see bus_link.cpp): nothing is asked, no call
// is made and no callback ever runs.
#include "platform/platform.h"

namespace platform {

BusSlotPtr QueryCanPowerOff(BusLink&, std::function<void(std::string)>) {
    return nullptr;
}
BusSlotPtr QueryInhibitors(BusLink&, std::function<void(bool, std::vector<LoginInhibitor>)>) {
    return nullptr;
}
BusSlotPtr WatchBlockInhibited(BusLink&, std::function<void(bool, std::string)>) {
    return nullptr;
}
BusSlotPtr WatchShutdownAndSleep(BusLink&, std::function<void(bool)>, std::function<void(bool)>) {
    return nullptr;
}
BusSlotPtr TakeIdleSuspendLock(BusLink&, const std::string&, const std::string&,
                               std::function<void(Handle)>) {
    return nullptr;
}

}  // namespace platform
