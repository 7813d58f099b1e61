// The idle time from a Wayland compositor's idle notification
// (ext-idle-notify-v1), on a connection of its own.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// How long the compositor waits without input before it says "idled": the
// idle time is known from then on, and reads 0 before.
constexpr uint32_t CompositorIdleNoticeMs = 1000;

// Null when the client library, the compositor (WAYLAND_DISPLAY), its seat or
// its idle notifier is missing, or when the compositor does not answer
// within half a second. The source's IdleMs is nullopt once the connection
// is lost (the compositor went away, or closed it), and stays so.
std::unique_ptr<IdleSource> OpenCompositorIdle();

}  // namespace platform
