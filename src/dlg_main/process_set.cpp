/*
 * Keeps process handles in one array with a spare slot for the stop event, so that a single wait
 * covers them all. Open fills the array, Watch waits on it and Release closes and frees it.
 * Nothing here locks the array, so Watch must have returned before Open or Release is called.
 */
#include "dlg_main/process_set.h"

#include <new>
#include <utility>

namespace {

TProcessSet::TProcessOpener CurrentOpener = &platform::OpenProcessForWait;

// The lambda reads CurrentOpener at each call, so a later SetProcessOpener takes effect through
// this constant table.
const watch_rules::OpenServices SystemOpen{[](uint32_t pid) { return CurrentOpener(pid); },
                                           platform::CreateAutoResetEvent, platform::CloseHandle};

}  // namespace

// A null opener restores the default.
TProcessSet::TProcessOpener TProcessSet::SetProcessOpener(TProcessOpener opener) {
    return std::exchange(CurrentOpener, opener != nullptr ? opener : &platform::OpenProcessForWait);
}

bool TProcessSet::Open(const uint32_t* ids, int32_t count, platform::Handle& stopEvent) {
    Release();
    stopEvent = platform::NoHandle;
    // One wait covers the processes and the stop event: refuse what it
    // cannot cover rather than fail every wait later.
    if (!watch_rules::AcceptableCount(count)) {
        platform::SetLastError(platform::ErrorInvalidParameter);
        return false;
    }
    auto* handles = new (std::nothrow) platform::Handle[count + 1];
    if (handles == nullptr) {
        platform::SetLastError(platform::ErrorNotEnoughMemory);
        return false;
    }
    if (!watch_rules::OpenWatchSet(ids, count, handles, stopEvent, SystemOpen)) {
        delete[] handles;
        return false;
    }
    // Stored only on success, so a failed Open leaves the set empty.
    ProcessHandles = handles;
    ProcessCount = count;
    return true;
}

watch_rules::WatchOutcome TProcessSet::Watch(platform::Handle /*stopEvent: the last entry*/) {
    const watch_rules::WatchServices services{
        platform::WaitForAny,
        platform::CloseHandle,
        [] {},
        [] {},
    };
    return watch_rules::WatchLoop(ProcessHandles, ProcessCount, services);
}

void TProcessSet::Release() {
    if (ProcessHandles == nullptr) return;
    watch_rules::CloseWatchSet(ProcessHandles, ProcessCount, platform::CloseHandle);
    delete[] ProcessHandles;
    // Cleared so that a repeated Release does nothing: TProcessWait calls it in Finish and again
    // in its destructor.
    ProcessHandles = nullptr;
    ProcessCount = 0;
}
