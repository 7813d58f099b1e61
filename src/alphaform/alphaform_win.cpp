// The base form's position hook on Windows: the system sends every position
// change, the user's drags and the program's own moves alike, as
// WM_WINDOWPOSCHANGING before it is applied, and brackets a user's move or
// size with WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE. Qt hands these to the
// form's native event filter.
#include <windows.h>

#include "alphaform/alphaform.h"
#include "platform/platform.h"

bool TAlphaForm::WndProc(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
            case WM_WINDOWPOSCHANGING: {
                WINDOWPOS* native = reinterpret_cast<WINDOWPOS*>(msg->lParam);
                TWindowPos pos{native->x, native->y, native->cx, native->cy, native->flags};
                WindowPosChanging(pos);
                native->x = pos.x;
                native->y = pos.y;
                native->cx = pos.cx;
                native->cy = pos.cy;
                break;
            }
            case WM_ENTERSIZEMOVE:
                if (FOptions & afSnapDrag)
                    UserMoving =
                        platform::GetWindowShowState(reinterpret_cast<platform::WindowHandle>(msg->hwnd)) !=
                        platform::SwShowMaximized;
                break;
            case WM_EXITSIZEMOVE:
                if (FOptions & afSnapDrag) UserMoving = false;
                break;
            case WM_STYLECHANGING:
                // Qt rewrites the extended style whenever the window's flags
                // change; the composited style stays while the form wants it.
                if (msg->wParam == static_cast<WPARAM>(GWL_EXSTYLE) && FComposited)
                    reinterpret_cast<STYLESTRUCT*>(msg->lParam)->styleNew |= WS_EX_COMPOSITED;
                break;
            default:
                break;
        }
    }
    // The message always takes its normal course, with the rewritten record.
    return QWidget::nativeEvent(eventType, message, result);
}

// Every move and resize reaches WndProc as WM_WINDOWPOSCHANGING: the form's
// own calls go to Qt as they are made.
bool TAlphaForm::HooksMovesByCode() const {
    return false;
}
