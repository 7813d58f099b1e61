// Handles a test opens, closed when the test ends, and a wait over a list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/platform.h"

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

inline uint32_t WaitFor(std::initializer_list<platform::Handle> handles) {
    const std::vector<platform::Handle> list(handles);
    return platform::WaitForAny(list.data(), static_cast<uint32_t>(list.size()));
}

}  // namespace halvane_test
