// The watch loop over the system's real process handles, event and wait, on
// a thread of its own as in the window, with processes that end when the
// test lets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dlg_main/watch_rules.h"
#include "support/watch_children.h"

using namespace watch_rules;
using halvane_test::EndedProcessId;
using halvane_test::HeldProcess;
using halvane_test::OpenHandleCount;
using halvane_test::OpenHandlesSettleAt;
using platform::NoHandle;

namespace {

// Bounds the waits for the watcher thread so a fault fails the test instead
// of hanging it; it measures nothing.
constexpr auto Patience = std::chrono::seconds(30);

// CloseHandle is part of the opening services because OpenWatchSet gives back the handles it has
// already opened when a later open fails.
OpenServices SystemOpen() {
    return OpenServices{platform::OpenProcessForWait, platform::CreateAutoResetEvent, platform::CloseHandle};
}

// A watcher thread on the real wait, whose closes and post the test can
// wait for.
class Watcher {
public:
    // The vector is held by reference: WatchLoop works in the test's own array, so the vector must
    // outlive the watcher and may be neither resized nor read before Join.
    Watcher(std::vector<Handle>& handles, int32_t count) : handles_(handles), count_(count) {}
    ~Watcher() { Join(); }

    void Start() {
        // The services in their order: the wait, the close, the post when the last process has
        // ended, and the report of a failed wait. They run on the watcher thread, so what they
        // record goes through Note.
        WatchServices services{
            platform::WaitForAny,
            [this](Handle h) {
                // Closed first and noted second, so a test that WaitUntilClosed has released knows
                // that the handle is really closed.
                platform::CloseHandle(h);
                Note([&] { closed_.push_back(h); });
            },
            [this] { Note([&] { posted_ = true; }); },
            [this] { Note([&] { failed_ = true; }); },
        };
        // The services are captured by value because the local goes out of scope when Start
        // returns. The loop lowers count_ as it drops processes, which is what Count() reports
        // afterwards.
        thread_ = std::thread([this, services] { outcome_ = WatchLoop(handles_.data(), count_, services); });
    }
    // The results below may be read only after Join.
    void Join() {
        // The test joins and the destructor joins again; the check makes the second call do
        // nothing. Join returns only when WatchLoop does, so the processes must have been ended or
        // the stop event set. It also makes the thread's writes to outcome_, count_ and the array
        // visible here without the lock.
        if (thread_.joinable()) thread_.join();
    }
    WatchOutcome Outcome() const { return outcome_; }
    int32_t Count() const { return count_; }
    bool Failed() const { return failed_; }

    // The whole list is searched, so a close made before the call counts too. False means that
    // Patience ran out.
    bool WaitUntilClosed(Handle h) {
        return WaitFor([&] { return std::find(closed_.begin(), closed_.end(), h) != closed_.end(); });
    }
    bool WaitUntilPosted() {
        return WaitFor([&] { return posted_; });
    }
    // Takes the lock because the tests also ask while the loop is still running.
    bool Posted() {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    // Makes the change under the lock, so it cannot fall between a waiter's check and its sleep
    // and be missed. The waiters are told after the lock is released, so they do not wake only to
    // block on it.
    template <class F>
    void Note(F change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }
    template <class F>
    bool WaitFor(F done) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first sleep and after each wake, so something noted
        // earlier is found at once and a wake without cause does no harm. The result is the
        // condition's last value.
        return changed_.wait_for(lock, Patience, done);
    }

    std::vector<Handle>& handles_;
    int32_t count_;
    std::thread thread_;
    // Starts as Failed, so a loop that never ran cannot pass for one that ended or was stopped.
    WatchOutcome outcome_ = WatchOutcome::Failed;
    // Guards closed_, posted_ and failed_ while the thread runs. The destructor joins before the
    // members are destroyed, so the thread never meets a dead mutex.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Handle> closed_;
    bool posted_ = false;
    bool failed_ = false;
};

struct OrderCase {
    const char* name;
    // Indexes of the processes in the order they are ended. The length is also the number started,
    // so each index from 0 up must appear once: {3, 0, 2, 1} starts four and ends the fourth
    // first.
    std::vector<int> endOrder;
};

class EndOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EndOrderTest, PostsOnlyAfterTheLastProcessEnds) {
    // Counted before the processes exist, so they and the watcher must be gone before the count is
    // compared at the end.
    const int before = OpenHandleCount();
    const std::vector<int>& order = GetParam().endOrder;
    std::vector<std::unique_ptr<HeldProcess>> processes;
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < order.size(); ++i) {
        processes.push_back(std::make_unique<HeldProcess>());
        ids.push_back(processes.back()->Pid());
    }
    // One entry more than there are ids, for the stop event after the last process.
    std::vector<Handle> handles(ids.size() + 1);
    Handle stop = NoHandle;
    ASSERT_TRUE(
        OpenWatchSet(ids.data(), static_cast<int32_t>(ids.size()), handles.data(), stop, SystemOpen()));
    // A copy, because the loop moves entries down in the array: once process 0 of three has ended,
    // handles[0] is the handle of process 1.
    const std::vector<Handle> opened(handles.begin(), handles.end() - 1);

    auto watcher = std::make_unique<Watcher>(handles, static_cast<int32_t>(ids.size()));
    watcher->Start();
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        processes[order[k]]->End();
        // Waiting for each close before the next end makes the loop meet the ends in the order of
        // the case, not several in one wait.
        ASSERT_TRUE(watcher->WaitUntilClosed(opened[order[k]])) << "the ended process was not dropped";
        if (k + 1 < order.size()) {
            EXPECT_FALSE(watcher->Posted()) << "posted while processes are still running";
        }
    }
    ASSERT_TRUE(watcher->WaitUntilPosted());
    watcher->Join();
    EXPECT_EQ(watcher->Outcome(), WatchOutcome::AllEnded);
    EXPECT_EQ(watcher->Count(), 0);
    // Each drop moved the stop event down by one, so with no process left it is entry 0. The loop
    // does not close it; that is left to the caller.
    EXPECT_EQ(handles[0], stop);
    platform::CloseHandle(stop);
    processes.clear();
    // Its lock and condition hold handles of their own on Windows.
    watcher.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(before)) << "a process handle leaked";
}

// GoogleTest builds the test names from these, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, EndOrderTest,
                         ::testing::Values(OrderCase{"One", {0}}, OrderCase{"InOrder", {0, 1, 2}},
                                           OrderCase{"Reverse", {2, 1, 0}},
                                           OrderCase{"MiddleFirst", {1, 2, 0}},
                                           OrderCase{"LastFirst", {3, 0, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Linux tells its own children's ends apart (waitpid reaps only them); a
// Windows process waits for any process alike.
TEST(WatchLive, SeesTheEndOfAProcessThatIsNotOurChild) {
    HeldProcess grandchild(/*grandchild=*/true);
    const uint32_t id = grandchild.Pid();
    std::vector<Handle> handles(2);
    Handle stop = NoHandle;
    ASSERT_TRUE(OpenWatchSet(&id, 1, handles.data(), stop, SystemOpen()));
    Watcher watcher(handles, 1);
    watcher.Start();
    grandchild.End();
    ASSERT_TRUE(watcher.WaitUntilPosted());
    watcher.Join();
    EXPECT_EQ(watcher.Outcome(), WatchOutcome::AllEnded);
    platform::CloseHandle(stop);
}

#endif

TEST(WatchLive, TheSameIdTwiceIsDroppedTwiceWhenItEnds) {
    HeldProcess process;
    const uint32_t ids[] = {process.Pid(), process.Pid()};
    std::vector<Handle> handles(3);
    Handle stop = NoHandle;
    ASSERT_TRUE(OpenWatchSet(ids, 2, handles.data(), stop, SystemOpen()));
    // Each open gives a handle of its own even for the same process, so each needs its own close.
    EXPECT_NE(handles[0], handles[1]);
    const std::vector<Handle> opened(handles.begin(), handles.begin() + 2);
    Watcher watcher(handles, 2);
    watcher.Start();
    // One end signals both handles. The loop drops one for each wait that returns, and posts only
    // after the second.
    process.End();
    ASSERT_TRUE(watcher.WaitUntilPosted());
    watcher.Join();
    EXPECT_TRUE(watcher.WaitUntilClosed(opened[0]));
    EXPECT_TRUE(watcher.WaitUntilClosed(opened[1]));
    platform::CloseHandle(stop);
}

TEST(WatchLive, NoProcessesPostsAtOnce) {
    const int before = OpenHandleCount();
    // With no processes the array holds the stop event alone, and the id array may be null.
    std::vector<Handle> handles(1);
    Handle stop = NoHandle;
    ASSERT_TRUE(OpenWatchSet(nullptr, 0, handles.data(), stop, SystemOpen()));
    auto watcher = std::make_unique<Watcher>(handles, 0);
    watcher->Start();
    ASSERT_TRUE(watcher->WaitUntilPosted());
    watcher->Join();
    EXPECT_EQ(watcher->Outcome(), WatchOutcome::AllEnded);
    platform::CloseHandle(stop);
    // Its lock and condition hold handles of their own on Windows.
    watcher.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(before));
}

TEST(WatchLive, AnIdThatNamesNoProcessOpensNothing) {
    HeldProcess first, last;
    // Counted with both processes already running, so any difference comes from OpenWatchSet.
    const int before = OpenHandleCount();
    // The first two opens succeed and the third fails, so there are two handles to give back.
    const uint32_t ids[] = {first.Pid(), first.Pid(), EndedProcessId(), last.Pid()};
    std::vector<Handle> handles(5, 4242);
    Handle stop = 4242;
    EXPECT_FALSE(OpenWatchSet(ids, 4, handles.data(), stop, SystemOpen()));
    EXPECT_EQ(handles, std::vector<Handle>(5, NoHandle));
    EXPECT_EQ(stop, NoHandle);
    EXPECT_TRUE(OpenHandlesSettleAt(before)) << "the handles opened before the failure were not closed";
}

struct StopCase {
    const char* name;
    int endedBeforeStop;  // processes let end (and dropped) before the stop request
    bool stopBeforeStart;
};

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, ReturnsOnTheStopEventWithoutPosting) {
    const StopCase& c = GetParam();
    HeldProcess processes[3];
    // The processes outlive the last count, so they are started before the first one and stand in
    // both.
    const int before = OpenHandleCount();
    const uint32_t ids[] = {processes[0].Pid(), processes[1].Pid(), processes[2].Pid()};
    std::vector<Handle> handles(4);
    Handle stop = NoHandle;
    ASSERT_TRUE(OpenWatchSet(ids, 3, handles.data(), stop, SystemOpen()));
    const std::vector<Handle> opened(handles.begin(), handles.begin() + 3);

    auto watcher = std::make_unique<Watcher>(handles, 3);
    // An auto-reset event stays signalled until a wait takes it, so a stop
    // request made before the thread waits is not lost.
    if (c.stopBeforeStart) {
        ASSERT_TRUE(platform::SetEvent(stop));
    }
    watcher->Start();
    for (int k = 0; k < c.endedBeforeStop; ++k) {
        processes[k].End();
        // The stop request must find exactly this many processes dropped, or the count left over
        // would depend on timing.
        ASSERT_TRUE(watcher->WaitUntilClosed(opened[k]));
    }
    if (!c.stopBeforeStart) {
        ASSERT_TRUE(platform::SetEvent(stop));
    }
    watcher->Join();

    EXPECT_EQ(watcher->Outcome(), WatchOutcome::Stopped);
    EXPECT_FALSE(watcher->Posted());
    EXPECT_FALSE(watcher->Failed());
    const int32_t left = watcher->Count();
    EXPECT_EQ(left, 3 - c.endedBeforeStop);
    // With one process ended, two remain in entries 0 and 1 and the stop event is entry 2.
    EXPECT_EQ(handles[left], stop);
    // A stopped loop leaves the handles of the running processes open. They are closed here by the
    // count that is left, which does not take in the stop event.
    CloseWatchSet(handles.data(), left, platform::CloseHandle);
    platform::CloseHandle(stop);
    // Its lock and condition hold handles of their own on Windows.
    watcher.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(before)) << "a handle leaked";
}

INSTANTIATE_TEST_SUITE_P(Moments, StopTest,
                         ::testing::Values(StopCase{"WhileAllRun", 0, false},
                                           StopCase{"AfterOneEnded", 1, false},
                                           StopCase{"AfterTwoEnded", 2, false},
                                           StopCase{"BeforeTheThreadWaits", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
