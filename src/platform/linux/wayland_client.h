// The Wayland client library, opened with dlopen when /IDLE first asks the
// compositor rather than linked: on X11, and in every countdown without
// /IDLE, it is never loaded. Its own header gives the functions' types. The
// macros below route every call, the inline request wrappers of
// wayland-client-protocol.h and of the generated protocol headers included,
// through the table; the interfaces those wrappers name are the generated
// interface code built into the program (wayland.xml's and the protocols').
// Include this header alone, before any other Wayland header: a wrapper
// seen before the macros would call the library by name, and the program,
// which does not link it, would not link.
#pragma once

#include <wayland-client-core.h>

namespace platform::wayland {

constexpr const char* ClientLibrary = "libwayland-client.so.0";

struct TClient {
    decltype(&::wl_display_connect) DisplayConnect = nullptr;
    decltype(&::wl_display_disconnect) DisplayDisconnect = nullptr;
    decltype(&::wl_display_get_fd) DisplayGetFd = nullptr;
    decltype(&::wl_display_get_error) DisplayGetError = nullptr;
    decltype(&::wl_display_flush) DisplayFlush = nullptr;
    decltype(&::wl_display_prepare_read) DisplayPrepareRead = nullptr;
    decltype(&::wl_display_cancel_read) DisplayCancelRead = nullptr;
    decltype(&::wl_display_read_events) DisplayReadEvents = nullptr;
    decltype(&::wl_display_dispatch_pending) DisplayDispatchPending = nullptr;
    decltype(&::wl_proxy_marshal_flags) ProxyMarshalFlags = nullptr;
    decltype(&::wl_proxy_add_listener) ProxyAddListener = nullptr;
    decltype(&::wl_proxy_get_version) ProxyGetVersion = nullptr;
    decltype(&::wl_proxy_destroy) ProxyDestroy = nullptr;
};

// Opens the named library and finds every function. False, with nothing
// kept open, when the library or one of its functions is missing; otherwise
// the library stays loaded for the life of the process.
bool OpenClient(const char* library, TClient& api);
// The library, opened on the first call; false from then on when it could
// not be opened. Client() is the table once this has returned true.
bool ClientOpened();
const TClient& Client();

}  // namespace platform::wayland

#define wl_display_connect ::platform::wayland::Client().DisplayConnect
#define wl_display_disconnect ::platform::wayland::Client().DisplayDisconnect
#define wl_display_get_fd ::platform::wayland::Client().DisplayGetFd
#define wl_display_get_error ::platform::wayland::Client().DisplayGetError
#define wl_display_flush ::platform::wayland::Client().DisplayFlush
#define wl_display_prepare_read ::platform::wayland::Client().DisplayPrepareRead
#define wl_display_cancel_read ::platform::wayland::Client().DisplayCancelRead
#define wl_display_read_events ::platform::wayland::Client().DisplayReadEvents
#define wl_display_dispatch_pending ::platform::wayland::Client().DisplayDispatchPending
#define wl_proxy_marshal_flags ::platform::wayland::Client().ProxyMarshalFlags
#define wl_proxy_add_listener ::platform::wayland::Client().ProxyAddListener
#define wl_proxy_get_version ::platform::wayland::Client().ProxyGetVersion
#define wl_proxy_destroy ::platform::wayland::Client().ProxyDestroy

#include <wayland-client-protocol.h>
