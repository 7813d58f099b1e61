// The watcher's bookkeeping over a scripted system: which entry each wait
// result names, how entries move down as processes end, and the all-or-
// nothing opening of a set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dlg_main/watch_rules.h"

using namespace watch_rules;
using platform::NoHandle;
using platform::WaitFailed;
using Handles = std::vector<Handle>;

namespace {

// Well apart from the process handles of the fakes, which start at 100 and 501, so a mixed-up
// entry shows in a comparison.
constexpr Handle Stop = 900;

// A wait that answers from a script and records what it was shown.
struct ScriptedSystem {
    // One raw wait result for each expected wait, used in order.
    std::vector<uint32_t> script;
    size_t next = 0;
    // Copies of the array as each wait saw it, since the loop changes the array in place
    // afterwards.
    std::vector<Handles> waitedOn;
    Handles closed;
    int posts = 0;
    int fails = 0;

    // The functions hold this object's address, so it must stay in place for as long as the
    // services are used.
    WatchServices Services() {
        return WatchServices{
            [this](const Handle* handles, uint32_t count) {
                waitedOn.emplace_back(handles, handles + count);
                // Past the end of the script the wait fails, so a loop that waits once too often
                // ends instead of running on. The extra wait then shows in waitedOn.
                return next < script.size() ? script[next++] : WaitFailed;
            },
            [this](Handle h) { closed.push_back(h); },
            [this] { ++posts; },
            [this] { ++fails; },
        };
    }
};

struct LoopCase {
    const char* name;
    int32_t processes;  // handles 100, 101, ... then Stop
    std::vector<uint32_t> script;
    // The entries each wait must be given, the stop event included.
    std::vector<Handles> waits;
    Handles closed;
    // The process handles still in the array afterwards, without the stop event.
    Handles remaining;
    WatchOutcome outcome;
};

// Results name entries as they stand at that wait. In MiddleFirst the first 1 closes 101 and 102
// moves down to entry 1, so the second 1 closes 102 and the 0 closes 100. Results from 0x80 on
// count the same way: with two processes 0x81 is entry 1, 0x82 the stop event and 0x83 past it.
// The timeout result 0x102 lies beyond both ranges and fails.
const LoopCase LoopCases[] = {
    {"OneProcessEnds", 1, {0}, {{100, Stop}}, {100}, {}, WatchOutcome::AllEnded},
    {"EndInOrder",
     3,
     {0, 0, 0},
     {{100, 101, 102, Stop}, {101, 102, Stop}, {102, Stop}},
     {100, 101, 102},
     {},
     WatchOutcome::AllEnded},
    {"EndInReverse",
     3,
     {2, 1, 0},
     {{100, 101, 102, Stop}, {100, 101, Stop}, {100, Stop}},
     {102, 101, 100},
     {},
     WatchOutcome::AllEnded},
    {"MiddleFirst",
     3,
     {1, 1, 0},
     {{100, 101, 102, Stop}, {100, 102, Stop}, {100, Stop}},
     {101, 102, 100},
     {},
     WatchOutcome::AllEnded},
    {"NoProcesses", 0, {}, {}, {}, {}, WatchOutcome::AllEnded},
    {"StopBeforeAny", 2, {2}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Stopped},
    {"StopAfterOne", 2, {0, 1}, {{100, 101, Stop}, {101, Stop}}, {100}, {101}, WatchOutcome::Stopped},
    {"AbandonedProcesses",
     2,
     {0x81, 0x80},
     {{100, 101, Stop}, {100, Stop}},
     {101, 100},
     {},
     WatchOutcome::AllEnded},
    {"AbandonedStop", 2, {0x82}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Stopped},
    {"WaitFails", 2, {WaitFailed}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Failed},
    {"FailsAfterOne",
     2,
     {1, WaitFailed},
     {{100, 101, Stop}, {100, Stop}},
     {101},
     {100},
     WatchOutcome::Failed},
    {"IndexBeyondStop", 2, {3}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Failed},
    {"AbandonedBeyondStop", 2, {0x83}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Failed},
    {"Timeout", 2, {0x102}, {{100, 101, Stop}}, {}, {100, 101}, WatchOutcome::Failed},
};

class WatchLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(WatchLoopTest, DropsEndedProcessesAndEndsAsScripted) {
    const LoopCase& c = GetParam();
    Handles handles;
    for (int32_t i = 0; i < c.processes; ++i) handles.push_back(100 + i);
    handles.push_back(Stop);
    int32_t count = c.processes;
    ScriptedSystem system;
    system.script = c.script;

    // count is changed by the call. In StopAfterOne it goes from 2 to 1 when 100 is dropped, and
    // the next result, 1, is then the stop event.
    EXPECT_EQ(WatchLoop(handles.data(), count, system.Services()), c.outcome);

    // Catches a loop that ends too early; the comparison of the waits catches one that goes on too
    // long.
    EXPECT_EQ(system.next, c.script.size()) << "the script was not used up";
    EXPECT_EQ(system.waitedOn, c.waits);
    EXPECT_EQ(system.closed, c.closed);
    // A loop that ends posts once or reports a failure once, never both, and a stopped one does
    // neither.
    EXPECT_EQ(system.posts, c.outcome == WatchOutcome::AllEnded ? 1 : 0);
    EXPECT_EQ(system.fails, c.outcome == WatchOutcome::Failed ? 1 : 0);
    // Fatal on a mismatch, because the lines below use count to index the array.
    ASSERT_EQ(count, static_cast<int32_t>(c.remaining.size()));
    EXPECT_EQ(Handles(handles.begin(), handles.begin() + count), c.remaining);
    EXPECT_EQ(handles[count], Stop) << "the stop event follows the processes still awaited";
}

INSTANTIATE_TEST_SUITE_P(Scripts, WatchLoopTest, ::testing::ValuesIn(LoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fake system to open processes on: each open gets a new handle, the ids
// in failing refuse, and the event fails when eventFails is set.
struct FakeOpener {
    std::set<uint32_t> failing;
    bool eventFails = false;
    // Every id asked for, the refused ones included.
    std::vector<uint32_t> opened;
    Handles closed;
    int events = 0;

    OpenServices Services() {
        return OpenServices{
            [this](uint32_t pid) {
                opened.push_back(pid);
                // The id is recorded first, so the first open gives 501. A refused open uses up
                // its number as well.
                return failing.count(pid) ? NoHandle : static_cast<Handle>(500 + opened.size());
            },
            [this] {
                ++events;
                return eventFails ? NoHandle : Stop;
            },
            [this](Handle h) { closed.push_back(h); },
        };
    }
};

struct OpenCase {
    const char* name;
    std::vector<uint32_t> ids;
    std::set<uint32_t> failing;
    bool eventFails;
    bool ok;
    // The ids that must have been asked for, in order; those after a refusal are missing.
    std::vector<uint32_t> tried;
    // The handles given back after a failure, in the order they were opened.
    Handles closed;
    Handles handles;  // the whole array afterwards
};

// In ThirdFailsLaterNotTried ids 7 and 8 open as 501 and 502, 9 is refused and 10 is never asked
// for; 501 and 502 are closed and all five entries end as NoHandle. FirstFails has nothing to
// close. When the event fails, the process handles already open are closed just the same.
const OpenCase OpenCases[] = {
    {"AllOpen", {7, 8, 9}, {}, false, true, {7, 8, 9}, {}, {501, 502, 503, Stop}},
    {"SameIdTwiceOpensTwice", {7, 7}, {}, false, true, {7, 7}, {}, {501, 502, Stop}},
    {"NoIds", {}, {}, false, true, {}, {}, {Stop}},
    {"FirstFails", {7, 8}, {7}, false, false, {7}, {}, {NoHandle, NoHandle, NoHandle}},
    {"ThirdFailsLaterNotTried",
     {7, 8, 9, 10},
     {9},
     false,
     false,
     {7, 8, 9},
     {501, 502},
     {NoHandle, NoHandle, NoHandle, NoHandle, NoHandle}},
    {"EventFails", {7, 8}, {}, true, false, {7, 8}, {501, 502}, {NoHandle, NoHandle, NoHandle}},
    {"NoIdsAndTheEventFails", {}, {}, true, false, {}, {}, {NoHandle}},
};

class OpenWatchSetTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenWatchSetTest, OpensAllOrNothing) {
    const OpenCase& c = GetParam();
    FakeOpener system;
    system.failing = c.failing;
    system.eventFails = c.eventFails;
    Handles handles(c.ids.size() + 1, 4242);  // garbage to be overwritten
    Handle stop = 4242;

    // For a case without ids data() may be null, which a count of 0 allows.
    EXPECT_EQ(OpenWatchSet(c.ids.data(), static_cast<int32_t>(c.ids.size()), handles.data(), stop,
                           system.Services()),
              c.ok);

    EXPECT_EQ(system.opened, c.tried);
    EXPECT_EQ(system.closed, c.closed);
    // The whole array is compared, so a failed call may leave neither a closed handle nor an old
    // value behind.
    EXPECT_EQ(handles, c.handles);
    EXPECT_EQ(stop, c.ok ? Stop : NoHandle);
}

INSTANTIATE_TEST_SUITE_P(Sets, OpenWatchSetTest, ::testing::ValuesIn(OpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Windows wait takes at most 64 handles and the stop event needs one, which leaves 63 for
// processes. The counts lie on both sides of that limit, with a negative one added.
TEST(OpenWatchSetLimit, OneWaitCoversAtMostSixtyThreeProcesses) {
    for (int32_t count : {62, 63, 64, 100, -1}) {
        SCOPED_TRACE(count);
        const bool fits = count >= 0 && count <= 63;
        EXPECT_EQ(AcceptableCount(count), fits);
        // A count of -1 must not reach the vector as a size, where it would turn into a huge
        // unsigned number. The ids are all the same, which is allowed.
        std::vector<uint32_t> ids(count > 0 ? count : 0, 77);
        Handles handles(ids.size() + 1, 4242);
        Handle stop = 4242;
        FakeOpener system;
        EXPECT_EQ(OpenWatchSet(ids.data(), count, handles.data(), stop, system.Services()), fits);
        EXPECT_EQ(system.opened.size(), fits ? ids.size() : 0u) << "a refused set opens nothing";
        EXPECT_EQ(system.events, fits ? 1 : 0);
        EXPECT_TRUE(system.closed.empty());
        EXPECT_EQ(stop, fits ? Stop : NoHandle);
    }
}

TEST(OpenWatchSet, MissingArraysAreRefusedBeforeAnythingOpens) {
    const uint32_t ids[] = {7};
    Handles handles(2, 4242);
    Handle stop = 4242;
    FakeOpener system;
    EXPECT_FALSE(OpenWatchSet(nullptr, 1, handles.data(), stop, system.Services()));
    EXPECT_FALSE(OpenWatchSet(ids, 1, nullptr, stop, system.Services()));
    EXPECT_TRUE(system.opened.empty());
    EXPECT_EQ(system.events, 0);
    // A refused call still clears stop, so the caller never keeps a stale value.
    EXPECT_EQ(stop, NoHandle);
    // No ids need no id array.
    EXPECT_TRUE(OpenWatchSet(nullptr, 0, handles.data(), stop, system.Services()));
    EXPECT_EQ(stop, Stop);
    int closes = 0;
    // A null array is passed over whatever the count says.
    CloseWatchSet(nullptr, 2, [&](Handle) { ++closes; });
    EXPECT_EQ(closes, 0);
}

// Entries 0 to count - 1 are processes, count the stop event; a result
// past it is an abandoned entry (WAIT_ABANDONED_0, 0x80, onward) or a
// failure.
TEST(ClassifyWaitResult, NamesTheEntryOrTheFailure) {
    // The index is the entry, or -1 for a failure. With count 0 the stop event is entry 0, and
    // with 63 it is entry 63. Counts of -1 and 64 fail even for result 0, because no such set can
    // be waited on.
    const struct {
        uint32_t r;
        int32_t count;
        WaitResultKind kind;
        int32_t index;
    } cases[] = {
        {0, 2, WaitResultKind::Process, 0},
        {1, 2, WaitResultKind::Process, 1},
        {2, 2, WaitResultKind::Stop, 2},
        {3, 2, WaitResultKind::Failed, -1},
        {0x81, 2, WaitResultKind::Process, 1},
        {0x82, 2, WaitResultKind::Stop, 2},
        {WaitFailed, 2, WaitResultKind::Failed, -1},
        {0, 0, WaitResultKind::Stop, 0},
        {0, -1, WaitResultKind::Failed, -1},
        {0, 64, WaitResultKind::Failed, -1},
        {63, 63, WaitResultKind::Stop, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " count " << c.count);
        const WaitResult result = ClassifyWaitResult(c.r, c.count);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.index, c.index);
    }
}

TEST(CloseWatchSet, ClosesTheEntriesThatAreSetAndClearsThem) {
    Handles handles{501, NoHandle, 503, Stop};
    Handles closed;
    // The count of 3 leaves out entry 3, the stop event. The empty entry is skipped and not handed
    // to the close function, so a second call on the cleared array would close nothing.
    CloseWatchSet(handles.data(), 3, [&](Handle h) { closed.push_back(h); });
    EXPECT_EQ(closed, (Handles{501, 503}));
    EXPECT_EQ(handles, (Handles{NoHandle, NoHandle, NoHandle, Stop})) << "the stop event is not touched";
}

}  // namespace
