/*
 * Loads the Wayland client library at run time and fills a process-wide table with its function
 * pointers. ClientOpened does the loading once, into Table, and Client hands that table out to the
 * header's macros, so ClientOpened must have returned true before a wrapped Wayland call is made.
 */
#include "platform/linux/wayland_client.h"

#include <dlfcn.h>

#include <type_traits>

namespace platform::wayland {

namespace {

// Looks up one function of an open library; false when it is missing.
template <typename TFunction>
bool Find(void* library, const char* name, TFunction& function) {
    function = reinterpret_cast<TFunction>(dlsym(library, name));
    return function != nullptr;
}

// A static with nothing to destroy: a source still open while the program
// exits may use it.
static_assert(std::is_trivially_destructible_v<TClient>);
TClient Table;

}  // namespace

bool OpenClient(const char* library, TClient& api) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    // Filled aside, so that api keeps its old contents when a lookup fails: Find stores its result
    // even when that is null.
    TClient found;
    if (!(Find(handle, "wl_display_connect", found.DisplayConnect) &&
          Find(handle, "wl_display_disconnect", found.DisplayDisconnect) &&
          Find(handle, "wl_display_get_fd", found.DisplayGetFd) &&
          Find(handle, "wl_display_get_error", found.DisplayGetError) &&
          Find(handle, "wl_display_flush", found.DisplayFlush) &&
          Find(handle, "wl_display_prepare_read", found.DisplayPrepareRead) &&
          Find(handle, "wl_display_cancel_read", found.DisplayCancelRead) &&
          Find(handle, "wl_display_read_events", found.DisplayReadEvents) &&
          Find(handle, "wl_display_dispatch_pending", found.DisplayDispatchPending) &&
          Find(handle, "wl_proxy_marshal_flags", found.ProxyMarshalFlags) &&
          Find(handle, "wl_proxy_add_listener", found.ProxyAddListener) &&
          Find(handle, "wl_proxy_get_version", found.ProxyGetVersion) &&
          Find(handle, "wl_proxy_destroy", found.ProxyDestroy))) {
        dlclose(handle);
        return false;
    }
    // The handle stays open: the pointers copied here lead into the library and would dangle if it
    // were unloaded.
    api = found;
    return true;
}

bool ClientOpened() {
    // The initialiser runs once, with concurrent first callers waiting for it; a failure is
    // remembered too and not retried.
    static const bool opened = OpenClient(ClientLibrary, Table);
    return opened;
}

const TClient& Client() {
    return Table;
}

}  // namespace platform::wayland
