// The power-off request every path to a power-off shares, and the box that
// shows the system's text for the last error.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Shut down, switch the power off, end applications that hang: the only
// value ever passed to RequestShutdown.
constexpr uint32_t PowerOffFlags = 0x19;

// Asks the system to power off; on success ends the running event loop, if
// any. False when the request was refused or could not be made: the reason is
// the thread's last error, for ShowSystemError.
bool RequestShutdown(uint32_t flags);

// Shows the text of the thread's last error in an error box.
void ShowSystemError();
// The same for an error taken earlier. Take it right after the failing call
// when other work comes before the box: on Windows the last error is the
// thread's own, and the next system call (closing a window, starting the
// box's application) may overwrite it.
void ShowSystemError(const platform::SystemError& error);
// The error box after RequestShutdown returned false: that the computer was
// not switched off, why in plain words, and the system's text; the run ends
// with ExitFailed. The error is taken right after the failing call, as above.
void ShowPowerOffError();
void ShowPowerOffError(const platform::SystemError& error);

// The program's exit codes, for scripts that must tell success from failure.
enum ExitCode : int {
    ExitDone = 0,     // the power-off was requested, or the user chose to end the run
    ExitFailed = 1,   // the power-off request failed, or the run could not go on
    ExitRefused = 2,  // an option (or what it names) was refused
};
// The code the run ends with: ExitDone until a path that ends the run on a
// failure or a refusal sets it. The entry point returns it.
void SetRunExitCode(ExitCode code);
ExitCode RunExitCode();

// ShowSystemError for a failure that ends the run: the run ends with ExitFailed.
void ShowSystemErrorAndFail();
void ShowSystemErrorAndFail(const platform::SystemError& error);

// The service RequestShutdown calls (default platform::PowerOff); tests put
// a recording fake in its place. Returns the previous one.
using PowerOffService = bool (*)(uint32_t flags);
PowerOffService SetPowerOffService(PowerOffService service);
