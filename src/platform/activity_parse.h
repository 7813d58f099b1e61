// Readers of the kernel's activity counters as /proc shows them, shared by
// the Linux backend and the fuzz target. Pure: each takes a file's text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The machine's CPU times from the "cpu" line of /proc/stat (in clock
// ticks, all CPUs together): busy is everything but idle and I/O wait.
// False when the line is missing or has fewer than the four first fields.
bool ParseProcStatCpu(std::string_view text, uint64_t& busy, uint64_t& total);

// Bytes received and sent together per interface from /proc/net/dev, the
// loopback left out. Malformed lines are skipped; false only when the text
// has not even the two header lines.
bool ParseProcNetDev(std::string_view text, std::vector<DeviceBytes>& interfaces);

// Bytes read and written together per block device from /proc/diskstats
// (sectors of 512 bytes whatever the device's own size). Every device is
// listed, partitions and virtual devices too: the backend keeps the whole
// disks. Malformed lines are skipped.
void ParseProcDiskStats(std::string_view text, std::vector<DeviceBytes>& devices);

}  // namespace platform
