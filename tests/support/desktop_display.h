// A real display for the window tests that look at the screen and drive the
// pointer, from the helper of the system they run on (the same names in
// both): TDisplayApplication, a test environment that brings up the display
// and a QApplication on it (App() stays null when it could not); WindowAlpha,
// the opacity the system applies to a top-level window; and PointerMove,
// PointerDown and PointerUp, real input through the system.
#pragma once

#ifdef _WIN32
#include "support/windows/desktop_display.h"
#else
#include "support/linux/desktop_display.h"
#endif
