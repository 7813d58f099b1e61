// The Linux backends' own failures carry an errno value. Its numbers overlap
// the Windows status codes that SystemErrorText knows (2, 5, 6, 8 ...), so
// the text is taken from the C library when the error is set, never looked
// up by the code later.
#pragma once

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {

inline std::string ErrnoText(int code) {
    char buffer[256];
    // The GNU strerror_r returns its text, which may not be in the buffer.
    return strerror_r(code, buffer, sizeof buffer);
}

// Sets the thread's last error to errno value code, with its C library text
// after an optional prefix saying what failed.
inline void SetErrnoLastError(int code, const std::string& prefix = {}) {
    SetLastError(static_cast<uint32_t>(code), prefix + ErrnoText(code));
}

}  // namespace platform
