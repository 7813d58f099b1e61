// Waiting for processes by name: which listed processes a name stands for,
// and the loop that waits until no process of the names is left, finding
// the ones started meanwhile. Plain code: the process table, the open, the
// wait and the close come in as callables, so the rules run the same over a
// scripted table and the real one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dlg_main/watch_rules.h"
#include "platform/platform.h"

namespace name_watch {

using platform::Handle;
using platform::RunningProcess;

// How the platform's process list names a process: the suffix its image
// names carry (".exe" on Windows) and whether letter case counts.
struct NameRule {
    std::u16string_view suffix;
    bool ignoreCase = false;
};

// A name given by the user stands for a listed process when it is the
// listed name, or the listed name without the suffix.
bool NameMatches(std::u16string_view listed, std::u16string_view wanted, const NameRule& rule);

// The ids of the listed processes that any of the names stands for, in list
// order, leaving out ownId.
std::vector<uint32_t> MatchingIds(const std::vector<RunningProcess>& list,
                                  const std::vector<std::u16string>& names, const NameRule& rule,
                                  uint32_t ownId);

// The names that stand for no listed process, in the order given.
std::vector<std::u16string> UnmatchedNames(const std::vector<RunningProcess>& list,
                                           const std::vector<std::u16string>& names, const NameRule& rule,
                                           uint32_t ownId);

// Between two looks at the process table while no awaited process ends and
// some process of the names is not awaited (more than one wait covers, or
// one that could not be opened).
constexpr int32_t RescanMs = 1000;
// After a look that finds none, the waits before the looks that confirm it,
// about a second in all. They are uneven, so that the successor of a helper
// that a program restarts, between its start and its exec at one look, is
// listed by name at another, whatever the period of the restarts.
constexpr int32_t ConfirmDelaysMs[] = {37, 76, 138, 258, 512};

// Whether a look at the process table may keep the entries of the look
// before: the kernel's last-created id, read before each listing, is the same
// (no process was created since), and no entry is still being read again for
// an exec that may rename it (an exec creates no process). The entries kept
// then differ from a fresh listing only by processes that have ended, which
// a wait has seen end or cannot open. An id that cannot be told means a look.
bool TableStillCurrent(std::optional<uint32_t> lastCreatedBefore, std::optional<uint32_t> lastCreatedNow,
                       bool tableSettled);

struct Services {
    // The running processes; nullopt when the table cannot be read now.
    std::function<std::optional<std::vector<RunningProcess>>()> list;
    std::function<Handle(uint32_t pid)> open;
    // Waits on count handles for at most timeoutMs: the lowest signalled
    // index, platform::WaitTimeout or platform::WaitFailed.
    std::function<uint32_t(const Handle* handles, uint32_t count, int32_t timeoutMs)> wait;
    std::function<void(Handle)> close;
};

// The same outcomes as a wait for processes given by id.
using Outcome = watch_rules::WatchOutcome;

// Waits until no process of the names is left. It opens each matching
// process (at most platform::MaximumWaitProcesses at a time: the others are
// found again at a later look) and waits on them and stopEvent, which comes
// last. The table is read again whenever an awaited process ends, so
// processes started under a name meanwhile are awaited too: while one of the
// names is still awaited the wait is not over, whatever started beside it,
// and the look after the last end finds those still running. Only while more
// processes match than one wait covers is the table also read again after
// RescanMs without an end. A process whose end was seen counts as ended while the table
// still lists it (a zombie), as in a wait by id. The first look that finds
// none is confirmed by one look after each of ConfirmDelaysMs, for a program
// that restarts its helpers. A stop request ends it at the next end of a
// process at the latest, however many end one after another. A table that
// cannot be read, or a wait that fails, ends it with Failed, the last error
// in place. Every handle it opened is closed when it returns.
Outcome WatchNames(const std::vector<std::u16string>& names, const NameRule& rule, uint32_t ownId,
                   Handle stopEvent, const Services& services);

}  // namespace name_watch
