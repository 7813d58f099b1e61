// The table of running processes, read from /proc: one entry per user-space
// process, named as a user knows it (its program's name).
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/errno_error.h"
#include "platform/linux/proc_files.h"
#include "platform/platform.h"
#include "platform/process_names.h"

namespace platform {

namespace {

constexpr int SettledAfterLooks = ProcessTable::SettledAfterLooks;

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

// A new process's entry, or nothing for a kernel thread (skipped true) or
// a process that ended while it was read (skipped false). shortName is set
// to its kernel short name, or left empty while its command line is (during
// an exec, or for a zombie), so that the entry is read again.
std::optional<RunningProcess> ReadProcess(uint32_t pid, const std::string& dir, bool& skipped,
                                          std::string& shortName) {
    skipped = false;
    const auto stat = ReadProcFile(dir + "/stat");
    if (!stat) return std::nullopt;
    if (IsKernelThread(*stat)) {
        skipped = true;
        return std::nullopt;
    }
    // The short name as the comm file gives it, taken from the stat line
    // read before the command line: an exec between the two reads leaves a
    // short name that differs at the next look, so the entry is read again.
    const auto shortInStat = StatShortName(*stat);
    const auto cmdline = ReadProcFile(dir + "/cmdline");
    if (!cmdline || !shortInStat) return std::nullopt;
    const std::string comm = std::string(*shortInStat) + "\n";
    shortName = cmdline->empty() ? std::string() : comm;
    return RunningProcess{pid, ProcessDisplayName(*cmdline, comm)};
}

template <typename T, typename Id>
const T* FindSorted(const std::vector<T>& items, uint32_t pid, Id id) {
    const auto it = std::lower_bound(items.begin(), items.end(), pid,
                                     [&](const T& item, uint32_t value) { return id(item) < value; });
    return it != items.end() && id(*it) == pid ? &*it : nullptr;
}

}  // namespace

bool RefreshProcesses(ProcessTable& table) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        SetErrnoLastError(errno, "/proc: ");
        return false;
    }
    ProcessTable fresh;
    while (const dirent* entry = ::readdir(proc)) {
        const auto pid = ParsePid(entry->d_name);
        if (!pid) continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        // An id listed at the last look is the same process (ids are handed
        // out again only after the counter has gone round pid_max). It is
        // called as before once settled, or while its short name is the same.
        if (const auto* known =
                FindSorted(table.processes, *pid, [](const RunningProcess& p) { return p.id; })) {
            const auto* shortName = FindSorted(table.shortNames, *pid, [](const auto& s) { return s.id; });
            const bool settled = shortName != nullptr && shortName->sameLooks >= SettledAfterLooks;
            if (shortName != nullptr && !shortName->name.empty() &&
                (settled || ReadProcFile(dir + "/comm") == shortName->name)) {
                fresh.processes.push_back(*known);
                fresh.shortNames.push_back({*pid, shortName->name, shortName->sameLooks + (settled ? 0 : 1)});
                continue;
            }
        }
        if (FindSorted(table.skipped, *pid, [](uint32_t id) { return id; })) {
            fresh.skipped.push_back(*pid);
            continue;
        }
        bool skipped = false;
        std::string shortName;
        if (auto process = ReadProcess(*pid, dir, skipped, shortName)) {
            fresh.processes.push_back(std::move(*process));
            fresh.shortNames.push_back({*pid, std::move(shortName)});
        } else if (skipped) {
            fresh.skipped.push_back(*pid);
        }
    }
    ::closedir(proc);
    const auto byId = [](const RunningProcess& a, const RunningProcess& b) { return a.id < b.id; };
    std::sort(fresh.processes.begin(), fresh.processes.end(), byId);
    std::sort(fresh.skipped.begin(), fresh.skipped.end());
    std::sort(fresh.shortNames.begin(), fresh.shortNames.end(),
              [](const ProcessTable::ShortName& a, const ProcessTable::ShortName& b) { return a.id < b.id; });
    table = std::move(fresh);
    return true;
}

bool ListProcesses(std::vector<RunningProcess>& processes) {
    ProcessTable table;
    if (!RefreshProcesses(table)) return false;
    processes = std::move(table.processes);
    return true;
}

std::optional<uint32_t> LastCreatedProcessId() {
    // Ids count in the namespace of the reader, and /proc may list another's.
    static const bool ownNamespace = [] {
        char link[32] = {};
        const ssize_t n = ::readlink("/proc/self", link, sizeof link - 1);
        return n > 0 && ParsePid(link) == GetCurrentProcessId();
    }();
    if (!ownNamespace) return std::nullopt;
    const auto text = ReadProcFile("/proc/loadavg");
    return text ? LastCreatedPid(*text) : std::nullopt;
}

bool ProcessNamesIgnoreCase() {
    return false;
}

}  // namespace platform
