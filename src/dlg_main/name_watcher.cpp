#include "dlg_main/name_watcher.h"

#include <optional>

#include "dlg_main/name_watch.h"

namespace {

name_watch::NameRule SystemNameRule() {
    return {platform::ImageSuffix(), platform::ProcessNamesIgnoreCase()};
}

std::optional<std::vector<platform::RunningProcess>> SystemList() {
    std::vector<platform::RunningProcess> processes;
    if (!platform::ListProcesses(processes)) return std::nullopt;
    return processes;
}

}  // namespace

bool FindNamedProcesses(const std::vector<std::u16string>& names, std::vector<uint32_t>& ids,
                        std::u16string& missing) {
    ids.clear();
    missing.clear();
    if (names.empty()) return true;
    const auto list = SystemList();
    if (!list) return false;
    const uint32_t own = platform::GetCurrentProcessId();
    const auto unmatched = name_watch::UnmatchedNames(*list, names, SystemNameRule(), own);
    if (!unmatched.empty()) {
        missing = unmatched.front();
        return false;
    }
    ids = name_watch::MatchingIds(*list, names, SystemNameRule(), own);
    return true;
}

watch_rules::WatchOutcome TNameSource::Watch(platform::Handle stopEvent) {
    // Each look after the first reads only the processes started since, and
    // none at all while no process was created and every entry is settled.
    platform::ProcessTable table;
    bool listed = false;
    std::optional<uint32_t> lastCreated;
    const name_watch::Services services{
        [&]() -> std::optional<std::vector<platform::RunningProcess>> {
            // Read before the listing: a process created during it changes
            // the id, so the next look lists again.
            const auto created = platform::LastCreatedProcessId();
            if (!listed || !name_watch::TableStillCurrent(lastCreated, created, table.Settled())) {
                if (!platform::RefreshProcesses(table)) return std::nullopt;
                listed = true;
                lastCreated = created;
            }
            return table.processes;
        },
        platform::OpenProcessForWait,
        platform::WaitForAnyFor,
        platform::CloseHandle,
    };
    return name_watch::WatchNames(Names, SystemNameRule(), platform::GetCurrentProcessId(), stopEvent,
                                  services);
}
