// The registry calls of the process list, on the system's registry: the
// counter-name table under perflib and the performance data root.
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace platform {

const RegKey HKeyLocalMachine = reinterpret_cast<RegKey>(HKEY_LOCAL_MACHINE);
const RegKey HKeyPerformanceData = reinterpret_cast<RegKey>(HKEY_PERFORMANCE_DATA);

namespace {

HKEY Native(RegKey key) {
    return reinterpret_cast<HKEY>(key);
}

// The registry calls answer with their status alone; Wine's performance
// data sets the thread's last error on the way, which a caller reporting an
// earlier failure must not find replaced.
class LastErrorKept {
public:
    LastErrorKept() : error_(::GetLastError()) {}
    ~LastErrorKept() { ::SetLastError(error_); }
    LastErrorKept(const LastErrorKept&) = delete;
    LastErrorKept& operator=(const LastErrorKept&) = delete;

private:
    DWORD error_;
};

}  // namespace

uint32_t OpenRegistryKey(RegKey key, const std::u16string& subKey, uint32_t access, RegKey* result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    const LastErrorKept kept;
    HKEY opened = nullptr;
    const LSTATUS status = ::RegOpenKeyExW(Native(key), WideText(subKey).c_str(), 0, access, &opened);
    if (status == ERROR_SUCCESS) *result = reinterpret_cast<RegKey>(opened);
    return static_cast<uint32_t>(status);
}

uint32_t QueryRegistryValue(RegKey key, const std::u16string& valueName, uint8_t* data, uint32_t* size) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    const LastErrorKept kept;
    DWORD bytes = data != nullptr ? *size : 0;
    const LSTATUS status =
        ::RegQueryValueExW(Native(key), WideText(valueName).c_str(), nullptr, nullptr, data, &bytes);
    *size = bytes;
    return static_cast<uint32_t>(status);
}

uint32_t CloseRegistryKey(RegKey key) {
    const LastErrorKept kept;
    return static_cast<uint32_t>(::RegCloseKey(Native(key)));
}

const char16_t* ImageSuffix() {
    return u".exe";
}

}  // namespace platform
