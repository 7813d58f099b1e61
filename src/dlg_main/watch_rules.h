// The process watcher's bookkeeping over a handle array: opening a set of
// processes all or nothing, and the watch loop that drops each process as it
// ends. Plain code: the system's open, wait, close and post come in as
// callables, so the rules run the same over a scripted wait and the real one.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace watch_rules {

using platform::Handle;

// A wait's result for an abandoned object is its index plus this.
constexpr uint32_t WaitAbandoned0 = 0x80;

// True for a count that one wait can cover: 0 to platform::MaximumWaitProcesses.
bool AcceptableCount(int32_t count);

struct OpenServices {
    std::function<Handle(uint32_t pid)> open;
    std::function<Handle()> createEvent;
    std::function<void(Handle)> close;
};

// Fills handles[0..count-1] with the processes of ids, in their order, and
// handles[count] and stopEvent with a new stop event. All or nothing: at the
// first failure (later ids are not tried) every handle opened so far is
// closed again, every entry is NoHandle and false is returned. A count that
// AcceptableCount refuses opens nothing. handles has count + 1 entries.
bool OpenWatchSet(const uint32_t* ids, int32_t count, Handle* handles, Handle& stopEvent,
                  const OpenServices& services);

// Closes entries 0 to count - 1 that are set and marks them NoHandle.
void CloseWatchSet(Handle* handles, int32_t count, const std::function<void(Handle)>& close);

// What a wait result names, for a wait over count processes and the stop
// event after them.
enum class WaitResultKind { Process, Stop, Failed };
struct WaitResult {
    WaitResultKind kind;
    int32_t index;  // the process's entry, for kind Process
};
// r is the index of the signalled handle; a result above count (compared
// unsigned) is an abandoned-object result and names entry r - 0x80. Anything
// that names no entry (a failed wait among them) is Failed.
WaitResult ClassifyWaitResult(uint32_t r, int32_t count);

// Closes entry index and moves the entries after it, the stop event with
// them, one place down; count falls by one.
void DropEntry(Handle* handles, int32_t& count, int32_t index, const std::function<void(Handle)>& close);

enum class WatchOutcome { AllEnded, Stopped, Failed };

struct WatchServices {
    // Blocks until one of count handles is signalled; returns its index
    // (the lowest one), or platform::WaitFailed.
    std::function<uint32_t(const Handle* handles, uint32_t count)> wait;
    std::function<void(Handle)> close;
    // Called once when no process is left (at once for a count of 0).
    std::function<void()> post;
    // Called once, right after a wait that failed or named no entry, on the
    // same thread, so the wait's last error is still in place.
    std::function<void()> fail;
};

// The watcher thread's loop over handles[0..count], entry count being the
// stop event. It drops each process as it ends; it returns Stopped without
// posting when the stop event is reported, AllEnded after post, Failed
// after fail (the remaining entries stay open for their owner to close).
WatchOutcome WatchLoop(Handle* handles, int32_t& count, const WatchServices& services);

}  // namespace watch_rules
