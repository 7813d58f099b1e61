#include "dlg_main/name_watch.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/ascii_text.h"

namespace name_watch {

namespace {

bool SameName(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    return ignoreCase ? SameIgnoringCase(a, b) : a == b;
}

bool AnyMatches(std::u16string_view listed, const std::vector<std::u16string>& names, const NameRule& rule) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::u16string& name) { return NameMatches(listed, name, rule); });
}

struct Watched {
    uint32_t pid;
    Handle handle;
};

// Brings the watched set in line with a fresh look at the table: processes
// no longer listed are let go, new ones opened while there is room. One
// that cannot be opened has ended since the look.
void Refresh(std::vector<Watched>& watched, const std::vector<uint32_t>& ids, const Services& services) {
    for (auto it = watched.begin(); it != watched.end();) {
        if (std::find(ids.begin(), ids.end(), it->pid) == ids.end()) {
            services.close(it->handle);
            it = watched.erase(it);
        } else {
            ++it;
        }
    }
    for (uint32_t pid : ids) {
        if (watched.size() >= platform::MaximumWaitProcesses) break;
        const bool known =
            std::any_of(watched.begin(), watched.end(), [pid](const Watched& w) { return w.pid == pid; });
        if (known) continue;
        const Handle handle = services.open(pid);
        if (handle != platform::NoHandle) watched.push_back({pid, handle});
    }
}

}  // namespace

bool NameMatches(std::u16string_view listed, std::u16string_view wanted, const NameRule& rule) {
    if (wanted.empty()) return false;
    if (SameName(listed, wanted, rule.ignoreCase)) return true;
    if (rule.suffix.empty() || listed.size() != wanted.size() + rule.suffix.size()) return false;
    return SameName(listed.substr(0, wanted.size()), wanted, rule.ignoreCase) &&
           SameName(listed.substr(wanted.size()), rule.suffix, rule.ignoreCase);
}

std::vector<uint32_t> MatchingIds(const std::vector<RunningProcess>& list,
                                  const std::vector<std::u16string>& names, const NameRule& rule,
                                  uint32_t ownId) {
    std::vector<uint32_t> ids;
    for (const RunningProcess& process : list)
        if (process.id != ownId && process.id != 0 && AnyMatches(process.name, names, rule))
            ids.push_back(process.id);
    return ids;
}

std::vector<std::u16string> UnmatchedNames(const std::vector<RunningProcess>& list,
                                           const std::vector<std::u16string>& names, const NameRule& rule,
                                           uint32_t ownId) {
    std::vector<std::u16string> unmatched;
    for (const std::u16string& name : names) {
        const bool found = std::any_of(list.begin(), list.end(), [&](const RunningProcess& process) {
            return process.id != ownId && process.id != 0 && NameMatches(process.name, name, rule);
        });
        if (!found) unmatched.push_back(name);
    }
    return unmatched;
}

bool TableStillCurrent(std::optional<uint32_t> lastCreatedBefore, std::optional<uint32_t> lastCreatedNow,
                       bool tableSettled) {
    return tableSettled && lastCreatedBefore && lastCreatedNow && *lastCreatedBefore == *lastCreatedNow;
}

Outcome WatchNames(const std::vector<std::u16string>& names, const NameRule& rule, uint32_t ownId,
                   Handle stopEvent, const Services& services) {
    std::vector<Watched> watched;
    auto finish = [&](Outcome outcome) {
        for (const Watched& w : watched) services.close(w.handle);
        return outcome;
    };
    // Processes whose end was seen, for as long as the table still lists them.
    std::vector<uint32_t> ended;
    size_t confirmed = 0;  // looks that found none since the last that found one
    std::vector<Handle> handles;
    for (;;) {
        const auto list = services.list();
        // A table that cannot be read says nothing about the names: the
        // wait fails rather than count them ended.
        if (!list) return finish(Outcome::Failed);
        std::vector<uint32_t> ids = MatchingIds(*list, names, rule, ownId);
        std::erase_if(ended,
                      [&](uint32_t pid) { return std::find(ids.begin(), ids.end(), pid) == ids.end(); });
        std::erase_if(
            ids, [&](uint32_t pid) { return std::find(ended.begin(), ended.end(), pid) != ended.end(); });
        Refresh(watched, ids, services);
        // Every match awaited: nothing but an end (or a stop) can change
        // the outcome, so no look is made until then.
        int32_t timeoutMs = watched.size() < ids.size() ? RescanMs : -1;
        if (watched.empty()) {
            if (confirmed == std::size(ConfirmDelaysMs)) return finish(Outcome::AllEnded);
            timeoutMs = ConfirmDelaysMs[confirmed++];
        } else {
            confirmed = 0;
        }
        handles.clear();
        for (const Watched& w : watched) handles.push_back(w.handle);
        handles.push_back(stopEvent);
        const uint32_t r = services.wait(handles.data(), static_cast<uint32_t>(handles.size()), timeoutMs);
        if (r == platform::WaitTimeout) continue;
        if (r < watched.size()) {
            ended.push_back(watched[r].pid);
            services.close(watched[r].handle);
            watched.erase(watched.begin() + r);
            // An end is reported before a stop request: one is looked for
            // now, so that ends one after another never hold it back.
            if (services.wait(&stopEvent, 1, 0) == 0) return finish(Outcome::Stopped);
            continue;
        }
        if (r == watched.size()) return finish(Outcome::Stopped);
        return finish(Outcome::Failed);
    }
}

}  // namespace name_watch
