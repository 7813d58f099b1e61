// Waiting for processes by name on the system's process table: the check
// that each name stands for a running process, and the source of a wait
// that looks at the table again until no process of the names is left.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dlg_main/process_wait.h"

// The ids of the running processes the names stand for. False when a name
// stands for none (missing is set to it) or the process table cannot be read
// (the last error says why).
bool FindNamedProcesses(const std::vector<std::u16string>& names, std::vector<uint32_t>& ids,
                        std::u16string& missing);

class TNameSource final : public TProcessSource {
public:
    explicit TNameSource(std::vector<std::u16string> names) : Names(std::move(names)) {}
    // Until no process of the names is left, those started meanwhile
    // included; every process it opened is closed when it returns.
    watch_rules::WatchOutcome Watch(platform::Handle stopEvent) override;

private:
    const std::vector<std::u16string> Names;
};
