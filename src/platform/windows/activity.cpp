// The machine's activity counters from the system: GetSystemTimes, the
// interface table and each physical drive's performance counters.
// <winsock2.h> comes before <windows.h>, and the IP definitions before
// the interface table.
#include <winsock2.h>

#include <windows.h>

#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <winioctl.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

uint64_t Ticks(const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Drive numbers may have gaps (a drive removed); this many are tried.
constexpr int DrivesTried = 32;

}  // namespace

bool ReadCpuTimes(uint64_t& busy, uint64_t& total) {
    FILETIME idle{}, kernel{}, user{};
    if (!::GetSystemTimes(&idle, &kernel, &user)) return false;
    // Kernel time includes the idle time.
    total = Ticks(kernel) + Ticks(user);
    busy = total - Ticks(idle);
    return true;
}

bool ReadNetworkBytes(std::vector<DeviceBytes>& interfaces) {
    interfaces.clear();
    MIB_IF_TABLE2* table = nullptr;
    const DWORD status = ::GetIfTable2(&table);
    if (status != NO_ERROR) {
        ::SetLastError(status);
        return false;
    }
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        // Filter interfaces (the system's layers over an adapter) count the
        // adapter's bytes again.
        if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.InterfaceAndOperStatusFlags.FilterInterface)
            continue;
        interfaces.push_back({std::to_string(row.InterfaceLuid.Value), row.InOctets + row.OutOctets});
    }
    ::FreeMibTable(table);
    return true;
}

bool ReadDiskBytes(std::vector<DeviceBytes>& disks) {
    disks.clear();
    DWORD firstError = ERROR_FILE_NOT_FOUND;
    for (int drive = 0; drive < DrivesTried; ++drive) {
        wchar_t path[32];
        std::swprintf(path, 32, L"\\\\.\\PhysicalDrive%d", drive);
        // No access right is needed to ask for the counters, so any user may.
        const HANDLE handle =
            ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (::GetLastError() != ERROR_FILE_NOT_FOUND && firstError == ERROR_FILE_NOT_FOUND)
                firstError = ::GetLastError();
            continue;
        }
        DISK_PERFORMANCE performance{};
        DWORD returned = 0;
        const BOOL ok = ::DeviceIoControl(handle, IOCTL_DISK_PERFORMANCE, nullptr, 0, &performance,
                                          sizeof performance, &returned, nullptr);
        if (!ok && firstError == ERROR_FILE_NOT_FOUND) firstError = ::GetLastError();
        ::CloseHandle(handle);
        if (!ok) continue;
        disks.push_back({"PhysicalDrive" + std::to_string(drive),
                         static_cast<uint64_t>(performance.BytesRead.QuadPart) +
                             static_cast<uint64_t>(performance.BytesWritten.QuadPart)});
    }
    if (disks.empty()) {
        ::SetLastError(firstError);
        return false;
    }
    return true;
}

}  // namespace platform
