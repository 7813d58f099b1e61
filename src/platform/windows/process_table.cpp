// The table of running processes from a Tool Help snapshot: one entry per
// process, named by its image name with its ".exe".
#include <windows.h>

// After <windows.h>, which it needs.
#include <tlhelp32.h>

#include "platform/platform.h"

namespace platform {

bool ListProcesses(std::vector<RunningProcess>& processes) {
    processes.clear();
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        SetLastError(::GetLastError());
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // The idle process (0) is no process a user can wait for.
        if (entry.th32ProcessID == 0) continue;
        processes.push_back(
            {entry.th32ProcessID, std::u16string(reinterpret_cast<const char16_t*>(entry.szExeFile))});
    }
    ::CloseHandle(snapshot);
    return true;
}

// The snapshot names every process at no extra cost: nothing to keep.
bool RefreshProcesses(ProcessTable& table) {
    table.skipped.clear();
    return ListProcesses(table.processes);
}

std::optional<uint32_t> LastCreatedProcessId() {
    // Windows tells no such id: every look reads the snapshot.
    return std::nullopt;
}

bool ProcessNamesIgnoreCase() {
    return true;
}

}  // namespace platform
