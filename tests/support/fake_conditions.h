// A machine for the condition wait: activity counters and an idle time that
// a test sets and moves on, in place of the system's while it is in scope.
#pragma once

#include <memory>
#include <optional>

#include "dlg_main/condition_wait.h"
#include "platform/platform.h"

namespace halvane_test {

class FakeConditions {
public:
    FakeConditions() {
        Current() = this;
        Counters.network = {{"eth0", 0}};
        PreviousReader = TConditionWait::SetCounterReader([](platform::ActivityCounters& counters) {
            counters = Current()->Counters;
            return Current()->CountersReadable;
        });
        PreviousOpener = TConditionWait::SetIdleOpener([]() -> std::unique_ptr<platform::IdleSource> {
            if (!Current()->IdleAvailable) return nullptr;
            return std::make_unique<TIdle>();
        });
    }
    ~FakeConditions() {
        TConditionWait::SetCounterReader(PreviousReader);
        TConditionWait::SetIdleOpener(PreviousOpener);
        Current() = nullptr;
    }
    FakeConditions(const FakeConditions&) = delete;
    FakeConditions& operator=(const FakeConditions&) = delete;

    // ms go by with the CPU this busy (of 16 CPUs at 100 ticks a second)
    // and the network moving this many bytes; nobody touches the keyboard.
    void Advance(int64_t ms, double cpuPercent, uint64_t netBytes = 0) {
        const uint64_t ticks = static_cast<uint64_t>(ms) * 16 / 10;
        Counters.cpuTotal += ticks;
        Counters.cpuBusy += static_cast<uint64_t>(static_cast<double>(ticks) * cpuPercent / 100);
        Counters.network[0].bytes += netBytes;
        if (IdleMs) *IdleMs += ms;
    }

    platform::ActivityCounters Counters;
    bool CountersReadable = true;
    bool IdleAvailable = true;
    std::optional<int64_t> IdleMs = 0;

private:
    class TIdle : public platform::IdleSource {
    public:
        std::optional<int64_t> IdleMs() override { return Current()->IdleMs; }
    };
    static FakeConditions*& Current() {
        static FakeConditions* current = nullptr;
        return current;
    }
    TConditionWait::TCounterReader PreviousReader = nullptr;
    TConditionWait::TIdleOpener PreviousOpener = nullptr;
};

}  // namespace halvane_test
