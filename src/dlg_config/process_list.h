// Refills a check-list box with the running processes, read from the
// system's performance data through the registry calls of the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

class TCheckListBox;

// The registry calls FillProcessList makes, replaceable by a test.
struct RegistryCalls {
    std::function<uint32_t(platform::RegKey, const std::u16string&, uint32_t, platform::RegKey*)> open =
        platform::RegOpenKeyEx;
    std::function<uint32_t(platform::RegKey, const std::u16string&, uint8_t*, uint32_t*)> query =
        platform::RegQueryValueEx;
    std::function<uint32_t(platform::RegKey)> close = platform::RegCloseKey;
    // The id left out of the list along with 0: the program's own process.
    std::function<uint32_t()> currentProcessId = platform::GetCurrentProcessId;
};

// The calls the one-argument FillProcessList uses; the platform's by default.
RegistryCalls& ProcessListRegistry();

// Replaces the items of list with one "name<suffix> (id)" item per running
// process other than id 0 and this program. A failure to open or read the
// counter-name table is shown in a system error box; the other failures are
// quiet. On any failure the list keeps its items and check marks.
void FillProcessList(TCheckListBox* list);
void FillProcessList(TCheckListBox* list, const RegistryCalls& registry);
