// Windows has no message bus: there is no link to open, and the services
// that go through one (the login manager's answers and locks, the desktop's
// portal and notifications) are not there. The countdown carries on
// without them, as on a Linux system where none runs.
#include "platform/platform.h"

namespace platform {

struct BusLink::Impl {};

BusLink::BusLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BusLink::~BusLink() = default;

std::unique_ptr<BusLink> BusLink::Open(Bus) {
    return nullptr;
}

int BusLink::Fd() const {
    return -1;
}
bool BusLink::WantsWrite() const {
    return false;
}
int64_t BusLink::TimeoutMs() const {
    return -1;
}
bool BusLink::Dispatch() {
    return false;
}
void BusLink::Flush() {}

}  // namespace platform
