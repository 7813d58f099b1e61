// The table of running processes, read from /proc: one entry per user-space
// process, named as a user knows it (its program's name).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/errno_error.h"
#include "platform/platform.h"
#include "platform/process_names.h"

namespace platform {

namespace {

// A whole small /proc file; nothing when it cannot be read (the process ended).
std::optional<std::string> ReadProcFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// Kernel threads carry PF_KTHREAD in the flags of their stat line, and their
// parent is kthreadd (pid 2).
bool IsKernelThread(const std::string& stat) {
    constexpr unsigned long PfKthread = 0x00200000;
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return false;
    unsigned long ppid = 0, flags = 0;
    char state = 0;
    int pgrp = 0, session = 0, tty = 0, tpgid = 0;
    if (std::sscanf(stat.c_str() + paren + 1, " %c %lu %d %d %d %d %lu", &state, &ppid, &pgrp, &session, &tty,
                    &tpgid, &flags) != 7)
        return false;
    return (flags & PfKthread) != 0 || ppid == 2;
}

std::optional<uint32_t> ParsePid(const char* name) {
    if (*name == '\0') return std::nullopt;
    uint64_t pid = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        pid = pid * 10 + static_cast<uint64_t>(*p - '0');
        if (pid > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(pid);
}

}  // namespace

bool ListProcesses(std::vector<RunningProcess>& processes) {
    processes.clear();
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        SetErrnoLastError(errno, "/proc: ");
        return false;
    }
    while (const dirent* entry = ::readdir(proc)) {
        const auto pid = ParsePid(entry->d_name);
        if (!pid) continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        const auto stat = ReadProcFile(dir + "/stat");
        if (!stat || IsKernelThread(*stat)) continue;
        const auto cmdline = ReadProcFile(dir + "/cmdline");
        const auto comm = ReadProcFile(dir + "/comm");
        if (!cmdline || !comm) continue;
        processes.push_back({*pid, ProcessDisplayName(*cmdline, *comm)});
    }
    ::closedir(proc);
    return true;
}

bool ProcessNamesIgnoreCase() {
    return false;
}

}  // namespace platform
