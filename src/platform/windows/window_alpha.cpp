// Window alpha and the composited style, on the window's extended styles.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

HWND Native(uintptr_t window) {
    return reinterpret_cast<HWND>(window);
}

bool OnOwnThread(HWND window) {
    return ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

// SetLayeredWindowAttributes changes no style and sends no message, so any
// thread may call it. Adding WS_EX_LAYERED does send messages to the window's
// thread and waits for them; a fade worker doing so while that thread waits
// for the fade would never return. So only the window's own thread adds it.
void SetWindowAlpha(uintptr_t nativeWindow, uint8_t alpha) {
    const HWND window = Native(nativeWindow);
    if (window == nullptr || !::IsWindow(window)) return;
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) {
        if (alpha == 255) return;  // opaque already
        if (!OnOwnThread(window)) return;
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    }
    ::SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
}

void SetWindowComposited(uintptr_t nativeWindow) {
    const HWND window = Native(nativeWindow);
    if (window == nullptr || !::IsWindow(window)) return;
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((style & WS_EX_COMPOSITED) == 0) ::SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_COMPOSITED);
}

}  // namespace platform
