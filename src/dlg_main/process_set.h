// The processes the countdown window waits for by id: opened all or nothing
// when they are attached, dropped one by one as they end.
#pragma once

#include <cstdint>

#include "dlg_main/process_wait.h"
#include "platform/platform.h"

class TProcessSet final : public TProcessSource {
public:
    // How a process is opened (default platform::OpenProcessForWait); tests
    // put a failing one in place. Returns the previous one.
    using TProcessOpener = platform::Handle (*)(uint32_t pid);
    static TProcessOpener SetProcessOpener(TProcessOpener opener);

    ~TProcessSet() override { Release(); }

    // Opens the count processes of ids and a new stop event. False, holding
    // nothing, when a process cannot be opened, the event cannot be made or
    // count is beyond what one wait covers (the last error says which).
    bool Open(const uint32_t* ids, int32_t count, platform::Handle& stopEvent);
    // Waits on the processes and the stop event, which is their last entry.
    watch_rules::WatchOutcome Watch(platform::Handle stopEvent) override;
    // Closes the process handles still held and frees the array; the stop
    // event is not touched.
    void Release() override;

private:
    platform::Handle* ProcessHandles = nullptr;
    int32_t ProcessCount = 0;
};
