// The window system as snapping and placement see a window: its outer
// rectangle, its visible frame, the work area of its monitor, and moving
// it. The build picks the implementation: Qt's geometry on Linux
// (window_system_linux.cpp), the system's own calls through the platform
// layer on Windows (window_system_win.cpp). Rectangles are in the window
// system's pixels; a window that is not top-level (a docked form) is given
// in screen coordinates too.
#pragma once

#include <cstdint>

#include "window_utils/snap_rules.h"

class QWidget;

namespace window_system {

// The window with its frame: Left, Top, Left + Width, Top + Height.
TRect OuterBounds(const QWidget* window);
// The visible part of the frame. Linux: Qt's frame geometry, the same as
// the outer rectangle; a minimized window's lies at (-32000, -32000).
TRect GetFrameBounds(const QWidget* window);
// Whether frame bounds come from the desktop compositor. Linux: no, Qt's
// frame geometry already is the visible frame.
bool IsCompositionEnabled();
// The work area of the monitor nearest to the window, or with a single
// monitor the whole screen. window may be nullptr (the primary monitor).
TRect GetWorkArea(const QWidget* window);
// The right and bottom limits of that area.
void GetWorkAreaLimits(const QWidget* window, int32_t& right, int32_t& bottom);
bool IsMinimized(const QWidget* window);
// Moves a form's window to (x, y), its size and Z order unchanged, without
// activating it; the form's position hook runs inside the call.
void SetWindowPos(QWidget* window, int32_t x, int32_t y);
// Gives the window the outer rectangle and repaints it; a form's position
// hook runs inside the call.
void MoveWindow(QWidget* window, const TRect& outer);
// Moves the window to the outer rectangle when it is next shown, once.
void ShowAtStoredRect(QWidget* window, const TRect& outer);

}  // namespace window_system
