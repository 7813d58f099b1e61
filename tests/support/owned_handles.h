// Handles a test opens, closed when the test ends, and a wait over a list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#endif

namespace halvane_test {

struct OwnedHandles {
    std::vector<platform::Handle> handles;
    OwnedHandles() = default;
    OwnedHandles(const OwnedHandles&) = delete;
    OwnedHandles& operator=(const OwnedHandles&) = delete;
    ~OwnedHandles() {
        for (platform::Handle h : handles) platform::CloseHandle(h);
    }
    platform::Handle Add(platform::Handle h) {
        handles.push_back(h);
        return h;
    }
};

// Whether the handle (a HANDLE on Windows, a descriptor elsewhere) is open.
inline bool HandleIsOpen(platform::Handle h) {
#if defined(_WIN32)
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) != 0;
#else
    return ::fcntl(static_cast<int>(h), F_GETFD) != -1;
#endif
}

inline uint32_t WaitFor(std::initializer_list<platform::Handle> handles) {
    const std::vector<platform::Handle> list(handles);
    return platform::WaitForAny(list.data(), static_cast<uint32_t>(list.size()));
}

}  // namespace halvane_test
