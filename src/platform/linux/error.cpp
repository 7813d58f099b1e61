/*
 * Keeps one last error per thread, a code with an optional text. Both setters replace the pair as
 * a whole, so no text of an earlier failure outlives it. LastErrorText prefers the stored text and
 * turns to SystemErrorText, the lookup by code, when there is none.
 */
#include <cstring>
#include <utility>

#include "platform/linux/errno_error.h"
#include "platform/platform.h"

namespace platform {

namespace {
thread_local SystemError LastError;
}

void SetLastError(uint32_t code) {
    LastError = SystemError{code, {}};
}

void SetLastError(uint32_t code, std::string text) {
    LastError = SystemError{code, std::move(text)};
}

SystemError GetLastError() {
    return LastError;
}

std::string SystemErrorText(uint32_t code) {
    // The Windows status codes the backends report keep their own texts;
    // every other code is an errno value.
    switch (code) {
        case ErrorSuccess:
            return "The operation completed successfully.";
        case ErrorFileNotFound:
            return "The system cannot find the file specified.";
        case ErrorAccessDenied:
            return "Access is denied.";
        case ErrorInvalidHandle:
            return "The handle is invalid.";
        case ErrorNotEnoughMemory:
            return "Not enough memory resources are available to process this command.";
        case ErrorInvalidParameter:
            return "The parameter is incorrect.";
        case ErrorMoreData:
            return "More data is available.";
        case ErrorShutdownBlocked:
            return "Another program blocks the power-off.";
        default:
            break;
    }
    return ErrnoText(static_cast<int>(code));
}

std::string LastErrorText() {
    const SystemError& error = LastError;
    // An errno of 5 (EIO) stored with its text reads as that text; looked up by number it would
    // come out as "Access is denied."
    return error.text.empty() ? SystemErrorText(error.code) : error.text;
}

}  // namespace platform
