/*
 * Sends the power-off request through a replaceable service and reports failures in an error box.
 * The service and the exit code are variables shared by the whole process; the functions for
 * failures that end the run set the code and then show the box.
 */
#include "services/shutdown.h"

#include <QCoreApplication>
#include <QString>

#include "platform/platform.h"
#include "services/messagebox.h"
#include "services/texts.h"

namespace {
PowerOffService CurrentPowerOff = &platform::PowerOff;
ExitCode CurrentExitCode = ExitDone;
}  // namespace

void SetRunExitCode(ExitCode code) {
    CurrentExitCode = code;
}
ExitCode RunExitCode() {
    return CurrentExitCode;
}

PowerOffService SetPowerOffService(PowerOffService service) {
    const PowerOffService previous = CurrentPowerOff;
    // Null brings back the real power-off, so CurrentPowerOff can be called without a check.
    CurrentPowerOff = service != nullptr ? service : &platform::PowerOff;
    return previous;
}

bool RequestShutdown(uint32_t flags) {
    // Nothing runs between the refusal and the return, so the last error is still as the service
    // left it.
    if (!CurrentPowerOff(flags)) return false;
    // The system powers off on its own schedule; the program ends now.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
    return true;
}

void ShowSystemError() {
    ShowSystemError(platform::GetLastError());
}

void ShowSystemError(const platform::SystemError& error) {
    // A text that came with the error wins; otherwise it is looked up from the code.
    const std::string text = error.text.empty() ? platform::SystemErrorText(error.code) : error.text;
    ShowMessageBox(ErrorBoxOwner(), ErrorCaption(), QString::fromStdString(text), BoxIcon::Error);
}

void ShowSystemErrorAndFail() {
    ShowSystemErrorAndFail(platform::GetLastError());
}

void ShowSystemErrorAndFail(const platform::SystemError& error) {
    // Set before the box opens: its event loop runs other code, which then already reads
    // ExitFailed.
    SetRunExitCode(ExitFailed);
    ShowSystemError(error);
}

void ShowPowerOffError() {
    ShowPowerOffError(platform::GetLastError());
}

void ShowPowerOffError(const platform::SystemError& error) {
    SetRunExitCode(ExitFailed);
    const std::string system = error.text.empty() ? platform::SystemErrorText(error.code) : error.text;
    const QString text = PowerOffFailureText(error.code, QString::fromStdString(system));
    ShowMessageBox(ErrorBoxOwner(), ErrorCaption(), text, BoxIcon::Error);
}
