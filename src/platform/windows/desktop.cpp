// No desktop services on a bus (see bus_link.cpp): no portal, no
// notification server; nothing is sent and no callback ever runs.
#include "platform/platform.h"

namespace platform {

BusSlotPtr TakePortalSuspendLock(BusLink&, const std::string&, std::function<void(std::string)>) {
    return nullptr;
}
void ReleasePortalLock(BusLink&, const std::string&) {}
BusSlotPtr Notify(BusLink&, const Notification&, std::function<void(uint32_t)>) {
    return nullptr;
}
void CloseNotification(BusLink&, uint32_t) {}
BusSlotPtr WatchNotifications(BusLink&, std::function<void(uint32_t, std::string)>,
                              std::function<void(uint32_t)>) {
    return nullptr;
}

}  // namespace platform
