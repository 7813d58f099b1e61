// The last step of the power-off, ExitWindowsEx, behind a replaceable call:
// the backend's tests run the token and privilege steps for real and put a
// recorder here, so that no test ever asks the system to power off.
#pragma once

#include <cstdint>

namespace platform {

// Returns non-zero when the system accepted the request; on zero the
// thread's last error says why.
using ExitWindowsCall = int (*)(uint32_t flags, uint32_t reason);

// Installs call (the system's ExitWindowsEx when null) and returns the one
// it replaces.
ExitWindowsCall SetExitWindowsCall(ExitWindowsCall call);

}  // namespace platform
