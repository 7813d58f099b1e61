// The window start-up: opens the countdown window (behind the configuration
// dialog with /CONFIG) with the run's settings and runs the event loop until
// the countdown window has closed.
#pragma once

#include "app/cmdline.h"

class TDlgMain;

void WindowStartup(const RunSettings& settings);

// Gives the countdown window the run's texts (/BUTTON, /LABEL, /TITLE), its
// wait and, with /TIME or /DATE, the moment it ends at; a text not given
// keeps the window's own.
void ApplyRunSettings(TDlgMain& window, const RunSettings& settings);
