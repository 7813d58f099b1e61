// The window start-up: opens the countdown window (behind the configuration
// dialog with /CONFIG) with the run's settings and runs the event loop until
// the countdown window has closed.
#pragma once

#include "app/cmdline.h"

void WindowStartup(const RunSettings& settings);
