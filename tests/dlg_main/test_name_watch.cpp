// Waiting by name over a scripted process table: which listed processes a
// name stands for, and the loop that finds processes started meanwhile and
// ends only when none of the names is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "dlg_main/name_watch.h"

using namespace name_watch;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitTimeout;

namespace {

const NameRule LinuxRule{u"", false};
const NameRule WindowsRule{u".exe", true};
constexpr uint32_t OwnId = 77;

TEST(NameMatches, AsTheProcessListShowsTheName) {
    const struct {
        const char* name;
        const char16_t *listed, *wanted;
        NameRule rule;
        bool matches;
    } cases[] = {
        {"LinuxSameName", u"make", u"make", LinuxRule, true},
        {"LinuxCaseCounts", u"Make", u"make", LinuxRule, false},
        {"LinuxNoSuffixAdded", u"make.exe", u"make", LinuxRule, false},
        {"LinuxPartOfANameIsNotTheName", u"makefile-watch", u"make", LinuxRule, false},
        {"NameWithParentheses", u"halvane(b)", u"halvane(b)", LinuxRule, true},
        {"EmptyNameMatchesNothing", u"", u"", LinuxRule, false},
        {"WindowsWithoutSuffix", u"notepad.exe", u"notepad", WindowsRule, true},
        {"WindowsWithSuffix", u"notepad.exe", u"notepad.exe", WindowsRule, true},
        {"WindowsCaseIgnored", u"NotePad.EXE", u"notepad", WindowsRule, true},
        {"WindowsSuffixCaseIgnored", u"notepad.exe", u"NOTEPAD.EXE", WindowsRule, true},
        {"WindowsOtherSuffix", u"notepad.com", u"notepad", WindowsRule, false},
        {"WindowsPrefixOnly", u"notepad2.exe", u"notepad", WindowsRule, false},
        {"WindowsSuffixOnly", u"wordpad.exe", u"notepad", WindowsRule, false},
        {"WindowsShorterName", u"note", u"notepad", WindowsRule, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameMatches(c.listed, c.wanted, c.rule), c.matches);
    }
}

const std::vector<RunningProcess> Table = {
    {10, u"bash"}, {11, u"make"}, {12, u"cc1"}, {13, u"make"}, {OwnId, u"halvane"}, {14, u"cc1"},
};

// Id 0 (the system's idle process on Windows) is never one of the awaited;
// the Windows rule reaches image names through the whole list.
TEST(MatchingIds, NeverIdZeroAndImageNamesWithTheirSuffix) {
    const std::vector<RunningProcess> table = {{0, u"Idle"}, {1, u"Idle"}, {20, u"NOTEPAD.EXE"}};
    EXPECT_EQ(MatchingIds(table, {u"Idle"}, LinuxRule, OwnId), std::vector<uint32_t>{1});
    EXPECT_EQ(MatchingIds({{0, u"Idle"}}, {u"Idle"}, LinuxRule, OwnId), std::vector<uint32_t>{});
    EXPECT_EQ(UnmatchedNames({{0, u"Idle"}}, {u"Idle"}, LinuxRule, OwnId),
              std::vector<std::u16string>{u"Idle"});
    EXPECT_EQ(UnmatchedNames({{1, u"Idle"}}, {u"Idle"}, LinuxRule, OwnId), std::vector<std::u16string>{});
    EXPECT_EQ(MatchingIds(table, {u"notepad"}, WindowsRule, OwnId), std::vector<uint32_t>{20});
    EXPECT_EQ(UnmatchedNames(table, {u"notepad", u"calc"}, WindowsRule, OwnId),
              std::vector<std::u16string>{u"calc"});
}

TEST(MatchingIds, EveryProcessOfAnyNameInListOrderButItself) {
    EXPECT_EQ(MatchingIds(Table, {u"make", u"cc1"}, LinuxRule, OwnId),
              (std::vector<uint32_t>{11, 12, 13, 14}));
    EXPECT_EQ(MatchingIds(Table, {u"halvane"}, LinuxRule, OwnId), std::vector<uint32_t>{});
    EXPECT_EQ(UnmatchedNames(Table, {u"make", u"maek", u"halvane", u"cc1"}, LinuxRule, OwnId),
              (std::vector<std::u16string>{u"maek", u"halvane"}));
}

constexpr platform::Handle Stop = 900;

// A process table and a system that change as the script says: each step
// is the wait's answer, optionally with processes that start or end first.
struct ScriptedTable {
    struct Step {
        uint32_t answer;                    // an index, WaitTimeout or WaitFailed
        std::vector<RunningProcess> start;  // listed from this wait on
        std::vector<uint32_t> end;          // gone from this wait on
    };
    std::vector<RunningProcess> table;
    std::vector<Step> script;
    size_t next = 0;
    bool listFails = false;
    bool stopSet = false;  // what a look at the stop event alone finds
    size_t confirming = 0;
    std::vector<int32_t> confirmWaits;  // the timeouts of the waits on the stop event alone
    int looks = 0;
    std::vector<uint32_t> unopenable;             // listed, but an open fails
    std::map<platform::Handle, uint32_t> open;    // handle -> pid
    std::vector<std::vector<uint32_t>> waitedOn;  // the pids of each wait
    std::vector<int32_t> timeouts;                // the timeout of each wait on processes
    platform::Handle nextHandle = 100;

    Services Make() {
        return Services{
            [this]() -> std::optional<std::vector<RunningProcess>> {
                ++looks;
                if (listFails) return std::nullopt;
                return table;
            },
            [this](uint32_t pid) {
                const bool listed = std::any_of(table.begin(), table.end(),
                                                [pid](const RunningProcess& p) { return p.id == pid; });
                if (!listed || std::count(unopenable.begin(), unopenable.end(), pid) != 0) return NoHandle;
                open[nextHandle] = pid;
                return nextHandle++;
            },
            [this](const platform::Handle* handles, uint32_t count, int32_t timeoutMs) -> uint32_t {
                EXPECT_EQ(handles[count - 1], Stop) << "the stop event comes last";
                // A look at the stop event alone, without waiting.
                if (count == 1 && timeoutMs == 0) return stopSet ? 0 : WaitTimeout;
                std::vector<uint32_t> pids;
                for (uint32_t i = 0; i + 1 < count; ++i) pids.push_back(open.at(handles[i]));
                waitedOn.push_back(pids);
                if (pids.empty()) {
                    // Only the stop event: the waits that confirm an end.
                    EXPECT_EQ(timeoutMs, ConfirmDelaysMs[confirming++ % std::size(ConfirmDelaysMs)]);
                    confirmWaits.push_back(timeoutMs);
                } else {
                    timeouts.push_back(timeoutMs);
                    confirming = 0;
                }
                // Past the script, the confirming waits time out.
                if (next >= script.size()) return pids.empty() ? WaitTimeout : WaitFailed;
                const Step& step = script[next++];
                for (const RunningProcess& p : step.start) table.push_back(p);
                for (uint32_t pid : step.end)
                    table.erase(std::remove_if(table.begin(), table.end(),
                                               [pid](const RunningProcess& p) { return p.id == pid; }),
                                table.end());
                return step.answer;
            },
            [this](platform::Handle h) {
                EXPECT_EQ(open.erase(h), 1u) << "closed twice or never opened: " << h;
            },
        };
    }
};

using Pids = std::vector<std::vector<uint32_t>>;

// The waits that follow the look that found none: one per confirming look.
Pids Confirmed(Pids waits) {
    for (size_t i = 0; i < std::size(ConfirmDelaysMs); ++i) waits.push_back({});
    return waits;
}

TEST(TableStillCurrent, OnlyWhenNoProcessWasCreatedAndNoEntryIsSettling) {
    const struct {
        const char* name;
        std::optional<uint32_t> before, now;
        bool settled, still;
    } cases[] = {
        {"nothing_created_all_settled", 4242, 4242, true, true},
        {"a_process_created", 4242, 4243, true, false},
        {"the_counter_went_round", 4242, 300, true, false},
        {"an_entry_may_still_exec", 4242, 4242, false, false},
        {"no_id_before", std::nullopt, 4242, true, false},
        {"no_id_now", 4242, std::nullopt, true, false},
        {"no_id_at_all", std::nullopt, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_watch::TableStillCurrent(c.before, c.now, c.settled), c.still);
    }
}

TEST(WatchNames, AProcessStartedWhileWaitingIsAwaitedToo) {
    ScriptedTable system;
    system.table = {{10, u"bash"}, {11, u"job"}};
    system.script = {
        {0, {{12, u"job"}, {13, u"job"}}, {11}},  // two more start, then the first ends
        {1, {}, {13}},                            // one of them ends
        {0, {}, {12}},                            // the other ends
    };
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11}, {12, 13}, {12}}));
    EXPECT_TRUE(system.open.empty()) << "every handle is closed";
}

// The last end is confirmed by five more looks over about a second, at
// uneven intervals, so that no period of restarts hits the same gap each time.
TEST(WatchNames, TheLastEndIsConfirmedByFiveUnevenLooksOverASecond) {
    ScriptedTable system;
    system.table = {{11, u"job"}};
    system.script = {{0, {}, {11}}};
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    ASSERT_EQ(system.confirmWaits.size(), 5u);
    std::vector<int32_t> sorted = system.confirmWaits;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two intervals alike";
    const int32_t total = std::accumulate(sorted.begin(), sorted.end(), 0);
    EXPECT_GE(total, 900);
    EXPECT_LE(total, 1100);
}

// While every process of the names is awaited, only an end can change the
// outcome: the wait has no timeout and the table is read after each end
// alone. While one is not awaited (more of them than one wait covers, or one
// that cannot be opened), the table is read again once a second to take it.
TEST(WatchNames, TheTableIsReadAgainWithoutAnEndOnlyWhileAMatchIsNotAwaited) {
    const struct {
        const char* name;
        uint32_t processes;
        std::vector<uint32_t> unopenable;
        int32_t timeout;
    } cases[] = {
        {"all_awaited", 3, {}, -1},
        {"more_than_one_wait_covers", platform::MaximumWaitProcesses + 1, {}, RescanMs},
        {"one_cannot_be_opened", 3, {1001}, RescanMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTable system;
        for (uint32_t pid = 1000; pid < 1000 + c.processes; ++pid) system.table.push_back({pid, u"worker"});
        system.unopenable = c.unopenable;
        system.script = {{WaitFailed, {}, {}}};
        EXPECT_EQ(WatchNames({u"worker"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Failed);
        EXPECT_EQ(system.timeouts, std::vector<int32_t>{c.timeout});
    }
    // Ends alone: one look at the start and one after each end, then the
    // looks that confirm the last.
    ScriptedTable system;
    system.table = {{11, u"job"}, {12, u"job"}};
    system.script = {{0, {}, {11}}, {0, {}, {12}}};
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.timeouts, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(system.looks, 3 + static_cast<int>(std::size(ConfirmDelaysMs)));
}

// None of the names at the first look: the wait ends once the looks that
// confirm it have found none either.
TEST(WatchNames, NoneAtTheFirstLookIsConfirmedLikeAnEnd) {
    ScriptedTable system;
    system.table = {{10, u"bash"}};
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({}));
    EXPECT_EQ(system.looks, 1 + static_cast<int>(std::size(ConfirmDelaysMs)));
}

TEST(WatchNames, TheProcessThatEndedIsTheOneLetGo) {
    ScriptedTable system;
    system.table = {{11, u"job"}, {12, u"job"}};
    system.script = {
        {1, {}, {12}},  // the second ends first
        {0, {}, {11}},
    };
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11, 12}, {11}}));
    EXPECT_TRUE(system.open.empty());
}

TEST(WatchNames, AHelperRestartedWithinTheSecondLookKeepsItWaiting) {
    ScriptedTable system;
    system.table = {{11, u"job"}};
    system.script = {
        {0, {}, {11}},                      // ends: the look right after finds none
        {WaitTimeout, {{15, u"job"}}, {}},  // restarted before the first confirming look
        {0, {}, {15}},
    };
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11}, {}, {15}}));
}

TEST(WatchNames, StopEndsTheWaitAndClosesEveryHandle) {
    ScriptedTable system;
    system.table = {{11, u"job"}, {12, u"other"}, {13, u"job"}};
    system.script = {{2, {}, {}}};  // the stop event, after the two jobs
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Stopped);
    EXPECT_EQ(system.waitedOn, (Pids{{11, 13}}));
    EXPECT_TRUE(system.open.empty());
}

TEST(WatchNames, ATableThatCannotBeReadOrAFailedWaitIsAFailureNeverAnEnd) {
    {
        ScriptedTable system;
        system.table = {{11, u"job"}};
        system.listFails = true;
        EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Failed);
        EXPECT_EQ(system.looks, 1);
    }
    {
        ScriptedTable system;
        system.table = {{11, u"job"}};
        system.script = {{WaitFailed, {}, {}}};
        EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Failed);
        EXPECT_TRUE(system.open.empty());
    }
}

TEST(WatchNames, MoreProcessesThanOneWaitCoversAreTakenInTurns) {
    ScriptedTable system;
    for (uint32_t pid = 1000; pid < 1070; ++pid) system.table.push_back({pid, u"worker"});
    std::vector<uint32_t> firstSeven;
    for (uint32_t pid = 1000; pid < 1007; ++pid) firstSeven.push_back(pid);
    system.script = {{0, {}, firstSeven}, {static_cast<uint32_t>(platform::MaximumWaitProcesses), {}, {}}};
    EXPECT_EQ(WatchNames({u"worker"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Stopped);
    ASSERT_EQ(system.waitedOn.size(), 2u);
    // Seven wait their turn at first, none after the seven ends.
    EXPECT_EQ(system.timeouts, (std::vector<int32_t>{RescanMs, -1}));
    EXPECT_EQ(system.waitedOn[0].size(), platform::MaximumWaitProcesses);
    EXPECT_EQ(system.waitedOn[0].front(), 1000u);
    // Seven have ended: the rest of the 70 now fit, in list order.
    EXPECT_EQ(system.waitedOn[1].size(), platform::MaximumWaitProcesses);
    EXPECT_EQ(system.waitedOn[1].front(), 1007u);
    EXPECT_EQ(system.waitedOn[1].back(), 1069u);
    EXPECT_TRUE(system.open.empty());
}

// A process whose end its handle has shown counts as ended even while the
// table still lists it (a zombie nobody reaps, or a table that lags): it is
// not awaited again, so the wait ends as a wait by id would.
TEST(WatchNames, AProcessSeenToEndCountsAsEndedWhileStillListed) {
    ScriptedTable system;
    system.table = {{11, u"job"}, {12, u"job"}};
    system.script = {{0, {}, {}}, {0, {}, {}}};  // both end, neither leaves the table
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11, 12}, {12}}));
    EXPECT_TRUE(system.open.empty());
}

TEST(WatchNames, AnIdListedAgainAfterItsEndLeftTheTableIsANewProcess) {
    ScriptedTable system;
    system.table = {{11, u"job"}};
    system.script = {
        {0, {}, {}},                        // ends, still listed
        {WaitTimeout, {}, {11}},            // reaped: gone from the table
        {WaitTimeout, {{11, u"job"}}, {}},  // the id comes round again
        {0, {}, {11}},
    };
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11}, {}, {}, {11}}));
}

// The same while another process of the name is still listed.
TEST(WatchNames, AnIdListedAgainBesideAnotherOfTheNameIsANewProcess) {
    ScriptedTable system;
    system.table = {{11, u"job"}, {12, u"job"}};
    system.script = {
        {0, {}, {}},                        // 11 ends, still listed
        {WaitTimeout, {}, {11}},            // reaped while 12 runs
        {WaitTimeout, {{11, u"job"}}, {}},  // the id comes round again
        {0, {}, {12}},
        {0, {}, {11}},
    };
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::AllEnded);
    EXPECT_EQ(system.waitedOn, Confirmed({{11, 12}, {12}, {12}, {12, 11}, {11}}));
}

// Processes of the name that end at every wait never hold a stop request
// back, although each end is reported before the stop event.
TEST(WatchNames, EndsOneAfterAnotherNeverHoldTheStopBack) {
    ScriptedTable system;
    system.table = {{11, u"job"}};
    for (uint32_t pid = 12; pid < 200; ++pid) system.script.push_back({0, {{pid, u"job"}}, {pid - 1}});
    system.stopSet = true;
    EXPECT_EQ(WatchNames({u"job"}, LinuxRule, OwnId, Stop, system.Make()), Outcome::Stopped);
    EXPECT_EQ(system.waitedOn, (Pids{{11}}));
    EXPECT_TRUE(system.open.empty());
}

// A program that restarts its helper every period: each helper runs until the
// next one starts, which the table shows only after a short gap (between its
// fork and its exec). The looks that confirm an end must see one of the
// helpers whatever the period, until the program stops restarting.
class RestartingProgram {
public:
    RestartingProgram(int64_t periodMs, int64_t gapMs, int64_t stopsAtMs)
        : period_(periodMs), gap_(gapMs), stopsAt_(stopsAtMs) {}

    Services Make() {
        return Services{
            [this]() -> std::optional<std::vector<RunningProcess>> {
                std::vector<RunningProcess> table = {{1, u"restarter"}};
                if (const auto pid = Listed()) table.push_back({*pid, u"helper"});
                return table;
            },
            [this](uint32_t pid) { return Listed() == pid ? static_cast<Handle>(pid) : NoHandle; },
            [this](const Handle* handles, uint32_t count, int32_t timeoutMs) -> uint32_t {
                if (count == 1 && timeoutMs == 0) return WaitTimeout;  // no stop request
                if (++waits > 100000) return WaitFailed;
                // A negative timeout waits for an end however long it takes.
                const int64_t until = timeoutMs < 0 ? INT64_MAX : now + timeoutMs;
                for (uint32_t i = 0; i + 1 < count; ++i) {
                    const int64_t end = EndOf(static_cast<uint32_t>(handles[i]));
                    if (end <= until) {
                        now = std::max(now, end);
                        return i;
                    }
                }
                if (timeoutMs < 0) return WaitFailed;  // nothing would ever end it
                now += timeoutMs;
                return WaitTimeout;
            },
            [](Handle) {},
        };
    }
    int64_t now = 0;
    int waits = 0;

private:
    // Helper k runs from k * period (listed from k * period + gap) to
    // (k + 1) * period; the last one ends at stopsAt.
    uint32_t Helper(int64_t at) const { return static_cast<uint32_t>(100 + at / period_); }
    int64_t EndOf(uint32_t pid) const { return std::min<int64_t>((pid - 100 + 1) * period_, stopsAt_); }
    std::optional<uint32_t> Listed() const {
        if (now >= stopsAt_ || now % period_ < gap_) return std::nullopt;
        return Helper(now);
    }
    int64_t period_, gap_, stopsAt_;
};

TEST(WatchNames, AProgramRestartingWithAnyPeriodIsWaitedForUntilItStops) {
    constexpr int64_t StopsAt = 30'000;
    for (int64_t period : {1000, 500, 250, 200, 125, 100, 50, 40, 333, 700, 1500, 2000}) {
        for (int64_t gap : {1, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "period " << period << " ms, gap " << gap << " ms");
            RestartingProgram program(period, gap, StopsAt);
            program.now = gap;  // the first helper is listed
            EXPECT_EQ(WatchNames({u"helper"}, LinuxRule, OwnId, Stop, program.Make()), Outcome::AllEnded);
            EXPECT_GE(program.now, StopsAt) << "the wait ended while the program still restarted its helper";
            EXPECT_LE(program.now, StopsAt + 2000) << "the end was confirmed late";
        }
    }
}

}  // namespace
