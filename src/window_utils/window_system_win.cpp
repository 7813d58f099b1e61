// The window system on Windows, through the platform layer, in the system's
// own (physical) pixels: the position hook sees WINDOWPOS records in them.
#include <QWidget>

#include "platform/platform.h"
#include "window_utils/window_system.h"

namespace window_system {

namespace {

platform::WindowHandle Handle(const QWidget* window) {
    if (window == nullptr) return 0;
    return static_cast<platform::WindowHandle>(window->window()->winId());
}

TRect ToRect(const platform::ScreenRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A docked form has no window of its own: its place in its site, scaled
// to the system's pixels.
TRect ChildBounds(const QWidget* window) {
    const qreal scale = window->devicePixelRatioF();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const int32_t left = static_cast<int32_t>(origin.x() * scale);
    const int32_t top = static_cast<int32_t>(origin.y() * scale);
    return {left, top, left + static_cast<int32_t>(window->width() * scale),
            top + static_cast<int32_t>(window->height() * scale)};
}

}  // namespace

TRect OuterBounds(const QWidget* window) {
    if (!window->isWindow()) return ChildBounds(window);
    platform::ScreenRect rect;
    platform::GetWindowRect(Handle(window), &rect);
    return ToRect(rect);
}

TRect GetFrameBounds(const QWidget* window) {
    if (!window->isWindow()) return ChildBounds(window);
    platform::ScreenRect rect;
    platform::GetFrameBounds(Handle(window), &rect);
    return ToRect(rect);
}

bool IsCompositionEnabled() {
    return platform::IsCompositionEnabled();
}

TRect GetWorkArea(const QWidget* window) {
    platform::ScreenRect rect;
    platform::GetWorkArea(Handle(window), &rect);
    return ToRect(rect);
}

void GetWorkAreaLimits(const QWidget* window, int32_t& right, int32_t& bottom) {
    platform::GetWorkAreaLimits(Handle(window), &right, &bottom);
}

bool IsMinimized(const QWidget* window) {
    return platform::GetWindowShowState(Handle(window)) == platform::SwShowMinimized;
}

// A docked form is moved by its site, never by these.
void SetWindowPos(QWidget* window, int32_t x, int32_t y) {
    if (!window->isWindow()) return;
    platform::SetWindowPos(Handle(window), x, y, 0, 0, SwpNoSize | SwpNoZOrder | SwpNoActivate);
}

void MoveWindow(QWidget* window, const TRect& outer) {
    if (!window->isWindow()) return;
    platform::MoveWindow(Handle(window), outer.left, outer.top, outer.Width(), outer.Height(), true);
}

void ShowAtStoredRect(QWidget* window, const TRect& outer) {
    if (!window->isWindow()) return;
    platform::ShowAtStoredRect(Handle(window), outer.left, outer.top, outer.Width(), outer.Height());
}

}  // namespace window_system
