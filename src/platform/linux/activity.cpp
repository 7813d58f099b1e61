// The machine's activity counters from /proc, the disks told apart by /sys.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/activity_parse.h"
#include "platform/linux/errno_error.h"
#include "platform/linux/proc_files.h"
#include "platform/platform.h"

namespace platform {

namespace {

// A whole disk with hardware of its own: /sys/block lists whole disks only
// (partitions live below them) and gives those that are not virtual a
// "device" link. sysfs writes a '/' of a device name as '!'.
bool IsPhysicalDisk(const std::string& name) {
    std::string sysName = name;
    std::replace(sysName.begin(), sysName.end(), '/', '!');
    return ::access(("/sys/block/" + sysName + "/device").c_str(), F_OK) == 0;
}

std::optional<std::string> ReadOrFail(const char* path) {
    std::optional<std::string> text = ReadProcFile(path);
    if (!text) SetErrnoLastError(errno, std::string(path) + ": ");
    return text;
}

}  // namespace

bool ReadCpuTimes(uint64_t& busy, uint64_t& total) {
    const std::optional<std::string> stat = ReadOrFail("/proc/stat");
    if (!stat) return false;
    if (!ParseProcStatCpu(*stat, busy, total)) {
        SetErrnoLastError(EPROTO, "/proc/stat: ");
        return false;
    }
    return true;
}

bool ReadNetworkBytes(std::vector<DeviceBytes>& interfaces) {
    const std::optional<std::string> net = ReadOrFail("/proc/net/dev");
    if (!net) return false;
    if (!ParseProcNetDev(*net, interfaces)) {
        SetErrnoLastError(EPROTO, "/proc/net/dev: ");
        return false;
    }
    return true;
}

bool ReadDiskBytes(std::vector<DeviceBytes>& disks) {
    const std::optional<std::string> stats = ReadOrFail("/proc/diskstats");
    if (!stats) return false;
    ParseProcDiskStats(*stats, disks);
    std::erase_if(disks, [](const DeviceBytes& disk) { return !IsPhysicalDisk(disk.name); });
    return true;
}

}  // namespace platform
