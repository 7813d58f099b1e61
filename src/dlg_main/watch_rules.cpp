/*
 * Opens a set of processes with a stop event behind them, then waits on the whole array until the
 * processes have ended or the wait stops or fails. OpenWatchSet builds the layout that WatchLoop
 * relies on: processes in entries 0 to count - 1, the stop event in entry count. Each pass
 * classifies the wait's result, and DropEntry restores that layout before the next wait.
 */
#include "dlg_main/watch_rules.h"

namespace watch_rules {

bool AcceptableCount(int32_t count) {
    return count >= 0 && static_cast<uint32_t>(count) <= platform::MaximumWaitProcesses;
}

bool OpenWatchSet(const uint32_t* ids, int32_t count, Handle* handles, Handle& stopEvent,
                  const OpenServices& services) {
    stopEvent = platform::NoHandle;
    if (!AcceptableCount(count) || handles == nullptr || (count > 0 && ids == nullptr)) return false;
    for (int32_t i = 0; i <= count; ++i) handles[i] = platform::NoHandle;
    for (int32_t i = 0; i < count; ++i) {
        handles[i] = services.open(ids[i]);
        if (handles[i] == platform::NoHandle) {
            // Entry i failed to open, so only those before it are closed: a failure at i = 2
            // closes entries 0 and 1.
            CloseWatchSet(handles, i, services.close);
            return false;
        }
    }
    stopEvent = services.createEvent();
    if (stopEvent == platform::NoHandle) {
        CloseWatchSet(handles, count, services.close);
        return false;
    }
    // Being last, the stop event yields to an ended process when both are signalled, as the wait
    // reports the lowest index.
    handles[count] = stopEvent;
    return true;
}

void CloseWatchSet(Handle* handles, int32_t count, const std::function<void(Handle)>& close) {
    if (handles == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        if (handles[i] == platform::NoHandle) continue;
        close(handles[i]);
        handles[i] = platform::NoHandle;
    }
}

WaitResult ClassifyWaitResult(uint32_t r, int32_t count) {
    if (!AcceptableCount(count)) return {WaitResultKind::Failed, -1};
    const auto last = static_cast<uint32_t>(count);  // the stop event's entry
    // With count 3, 0x81 gives entry 1 and 0x83 the stop event; 5 wraps round to a huge number and
    // so ends as Failed.
    const uint32_t i = r > last ? r - WaitAbandoned0 : r;
    if (i == last) return {WaitResultKind::Stop, count};
    if (i < last) return {WaitResultKind::Process, static_cast<int32_t>(i)};
    return {WaitResultKind::Failed, -1};
}

void DropEntry(Handle* handles, int32_t& count, int32_t index, const std::function<void(Handle)>& close) {
    close(handles[index]);
    // Runs up to the old count so that the stop event moves too: with count 3 and index 1, entries
    // 2 and 3 become 1 and 2.
    for (int32_t j = index; j < count; ++j) handles[j] = handles[j + 1];
    handles[count] = platform::NoHandle;  // stale now; the stop event moved down
    --count;
}

WatchOutcome WatchLoop(Handle* handles, int32_t& count, const WatchServices& services) {
    while (count != 0) {
        const uint32_t r = services.wait(handles, static_cast<uint32_t>(count) + 1);
        const WaitResult result = ClassifyWaitResult(r, count);
        switch (result.kind) {
            case WaitResultKind::Stop:
                return WatchOutcome::Stopped;
            case WaitResultKind::Failed:
                services.fail();
                return WatchOutcome::Failed;
            case WaitResultKind::Process:
                DropEntry(handles, count, result.index, services.close);
                break;
        }
    }
    services.post();
    return WatchOutcome::AllEnded;
}

}  // namespace watch_rules
