// The last error is the system's own: SetLastError and GetLastError of the
// calling thread, so a failed Windows call inside the backend needs nothing
// more. A text given with a code (the watcher hands its thread's error over to
// the window's thread) is kept beside it and holds as long as the system's
// last error still has that code.
#include <windows.h>

#include <utility>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

struct TGivenText {
    bool set = false;
    uint32_t code = 0;
    std::string text;
};
thread_local TGivenText GivenText;

// Frees the text FormatMessageW allocated.
struct SystemText {
    wchar_t* text = nullptr;
    ~SystemText() {
        if (text != nullptr) ::LocalFree(text);
    }
};

}  // namespace

// The thread-local text is touched before the system's last error is set and
// after it is read: reaching thread-local storage may run system calls that
// reset the last error.
void SetLastError(uint32_t code) {
    GivenText.set = false;
    GivenText.text.clear();
    ::SetLastError(code);
}

void SetLastError(uint32_t code, std::string text) {
    GivenText.set = true;
    GivenText.code = code;
    GivenText.text = std::move(text);
    ::SetLastError(code);
}

SystemError GetLastError() {
    const DWORD code = ::GetLastError();
    SystemError error{code, {}};
    if (GivenText.set && GivenText.code == code) error.text = GivenText.text;
    ::SetLastError(code);
    return error;
}

std::string SystemErrorText(uint32_t code) {
    // The program's own code (bit 29) has no text of the system's.
    if (code == ErrorShutdownBlocked) return "Another program blocks the power-off.";
    // FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM (0x1100);
    // language 0x400 is the user's default, whatever language the program's
    // own texts use.
    SystemText message;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM,
                                          nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                          reinterpret_cast<wchar_t*>(&message.text), 0, nullptr);
    if (length == 0 || message.text == nullptr) return {};
    // The system's texts end with a line break, which a box does not need.
    DWORD end = length;
    while (end > 0 && (message.text[end - 1] == L'\r' || message.text[end - 1] == L'\n' ||
                       message.text[end - 1] == L' '))
        --end;
    return Utf8Text(message.text, static_cast<int>(end));
}

std::string LastErrorText() {
    const SystemError error = GetLastError();
    return error.text.empty() ? SystemErrorText(error.code) : error.text;
}

}  // namespace platform
