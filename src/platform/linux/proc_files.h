// Reading a process's files under /proc, for the registry backend's process
// block and the process identity.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A whole small /proc file, or its first limit bytes; nothing when it cannot
// be read (the process has ended). dir is a descriptor of the directory the
// name is relative to, or AT_FDCWD for a full path.
std::optional<std::string> ReadProcFile(int dir, const char* name, size_t limit = SIZE_MAX);
inline std::optional<std::string> ReadProcFile(const std::string& path) {
    return ReadProcFile(AT_FDCWD, path.c_str());
}

// The fields of a stat line that come after the command name, which may
// itself hold blanks and parentheses: everything after its last ')'.
// Nothing for a line without one.
std::optional<std::string_view> StatFieldsAfterName(std::string_view stat);
// The command name of a stat line, the kernel's short name as the comm
// file holds it without its newline: between the first '(' and the last ')'.
// Nothing for a line without them.
std::optional<std::string_view> StatShortName(std::string_view stat);
// Field 22 of a stat line, the start time in clock ticks after boot.
std::optional<uint64_t> StatStartTime(std::string_view stat);
// Kernel threads carry PF_KTHREAD in the flags of their stat line, and their
// parent is kthreadd (pid 2).
bool IsKernelThread(std::string_view stat);
// The last field of /proc/loadavg, the id the kernel handed out last.
// Nothing for a line that does not end in a number.
std::optional<uint32_t> LastCreatedPid(std::string_view loadavg);

}  // namespace platform
