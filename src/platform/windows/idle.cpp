// The desktop's idle time: GetLastInputInfo against the tick count.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

class TLastInputIdle : public IdleSource {
public:
    std::optional<int64_t> IdleMs() override {
        LASTINPUTINFO info{};
        info.cbSize = sizeof info;
        if (!::GetLastInputInfo(&info)) return std::nullopt;
        // Both are 32-bit tick counts: the difference is right across their
        // wrap every 49.7 days.
        return static_cast<int64_t>(static_cast<DWORD>(::GetTickCount() - info.dwTime));
    }
};

}  // namespace

std::unique_ptr<IdleSource> OpenIdleSource() {
    auto source = std::make_unique<TLastInputIdle>();
    if (!source->IdleMs()) return nullptr;
    return source;
}

}  // namespace platform
