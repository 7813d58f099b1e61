// What the Windows backend's child serves as the mark of a running
// countdown (platform_child.cpp, mark-hold), for the tests to expect.
#pragma once

#include <string>

#include "platform/platform.h"

namespace halvane_test {

// The holder's description, in UTF-8, as a countdown window titled title
// would give it.
inline std::string MarkDescription(const std::string& title) {
    return "\xe2\x80\x9c" + title + "\xe2\x80\x9d, power-off in 9 m 58 s, at 23:30:00";
}

inline constexpr platform::ScreenRect MarkFrame{40, 60, 360, 250};
inline constexpr platform::ScreenRect MarkClient{44, 83, 356, 246};

}  // namespace halvane_test
