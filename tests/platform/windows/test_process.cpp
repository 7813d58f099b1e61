// What only the Windows backend has beside the contract every backend keeps
// (tests/platform/test_process.cpp): the watcher's rules over the system's
// own handles (an abandoned wait, a set opened in part, the loop on a
// thread), a process kept by any handle to it, the null handle, and the
// command line as the system keeps it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "dlg_main/watch_rules.h"
#include "platform/platform.h"
#include "support/owned_handles.h"
#include "support/windows/child_process.h"
#include "support/windows/test_child.h"

using halvane_test::ChildProcess;
using halvane_test::EndedProcessId;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
// The TEST macros paste the suite name Wait into longer identifiers, so it does not clash with
// this constant.
constexpr auto Wait = halvane_test::WaitFor;

// Asks the system whether the value still names an open handle in this process. A closed value can
// be handed out again, so the answer is only meaningful before anything else opens a handle.
bool IsOpen(Handle h) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) != 0;
}

// The watcher's loop on a thread of its own over a real child and the stop
// event, ended by the child or by the stop event, whichever comes first.
class WatchLoopOverAChild : public ::testing::TestWithParam<bool> {};

TEST_P(WatchLoopOverAChild, EndsByTheChildOrByTheStopEvent) {
    const bool stopFirst = GetParam();
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    const uint32_t id = child.Pid();
    // One slot for each process and one more for the stop event: one id here, so two slots.
    std::vector<Handle> handles(2, NoHandle);
    Handle stop = NoHandle;
    const watch_rules::OpenServices open{platform::OpenProcessForWait, platform::CreateAutoResetEvent,
                                         platform::CloseHandle};
    ASSERT_TRUE(watch_rules::OpenWatchSet(&id, 1, handles.data(), stop, open));
    // Kept apart from the array, so the checks after the loop do not depend on what the loop
    // leaves in its slot.
    const Handle process = handles[0];

    // The watcher thread writes these four without a lock. The test may read them only after
    // join(), which orders the writes before the reads.
    int32_t count = 1;
    std::vector<Handle> closed;
    bool posted = false;
    watch_rules::WatchOutcome outcome = watch_rules::WatchOutcome::Failed;
    std::thread watcher([&] {
        const watch_rules::WatchServices services{
            platform::WaitForAny,
            [&](Handle h) {
                closed.push_back(h);
                platform::CloseHandle(h);
            },
            [&] { posted = true; },
            [] {},
        };
        outcome = watch_rules::WatchLoop(handles.data(), count, services);
    });
    // Just one of the two endings is set off. In the stop case the child's input stays open, so
    // the child keeps running; in the other case the stop event is never set.
    if (stopFirst) {
        ASSERT_TRUE(platform::SetEvent(stop));
    } else {
        child.CloseInput();
    }
    watcher.join();
    // Who closes the process handle depends on the ending. A stopped loop leaves count at 1 and
    // closes nothing, so the set is closed here. When the child ends, the loop closes its handle
    // itself and count goes from 1 to 0; closing it here again would be a double close.
    if (stopFirst) {
        EXPECT_EQ(outcome, watch_rules::WatchOutcome::Stopped);
        EXPECT_FALSE(posted);
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(closed.empty());
        watch_rules::CloseWatchSet(handles.data(), count, platform::CloseHandle);
    } else {
        EXPECT_EQ(outcome, watch_rules::WatchOutcome::AllEnded);
        EXPECT_TRUE(posted);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(closed, std::vector<Handle>{process});
    }
    EXPECT_FALSE(IsOpen(process)) << "the process handle was left open";
    // The loop closed at most the process handle, so the stop event is the test's own to close.
    platform::CloseHandle(stop);
}

INSTANTIATE_TEST_SUITE_P(Ends, WatchLoopOverAChild, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "StopEventFirst" : "ChildFirst"; });

TEST(Wait, AnAbandonedResultIsPassedOnForTheRulesToMap) {
    Owned owned;
    const Handle stop = owned.Add(platform::CreateAutoResetEvent());
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    const Handle abandoned = owned.Add(reinterpret_cast<Handle>(mutex));
    // A thread that ends while it owns the mutex abandons it.
    std::thread([mutex] { ::WaitForSingleObject(mutex, INFINITE); }).join();
    // The stop event is unset, so only the mutex at index 1 can end the wait. WAIT_ABANDONED_0 is
    // 0x80 on Windows, which makes the result 0x81. Classified for one process, index 1 lies just
    // past the processes and so means the stop event.
    const uint32_t r = Wait({stop, abandoned});
    EXPECT_EQ(r, watch_rules::WaitAbandoned0 + 1);
    const watch_rules::WaitResult result = watch_rules::ClassifyWaitResult(r, 1);
    EXPECT_EQ(result.kind, watch_rules::WaitResultKind::Stop) << "entry 1 is the stop event's";
}

TEST(Process, AnIdThatNamesNoProcessFailsAndLeavesNothingOpen) {
    const uint32_t ended = EndedProcessId();
    ASSERT_NE(ended, 0u) << "an ended child's id still names a process after 30 s";
    // Cleared first, so that a code other than zero below comes from the failed open.
    platform::SetLastError(0);
    EXPECT_EQ(platform::OpenProcessForWait(0xFFFFFFF0u), NoHandle) << "an id never handed out";
    EXPECT_NE(platform::GetLastError().code, 0u);

    // Within a set, the handles opened before the failing id are closed again.
    ChildProcess first(L"hold"), last(L"hold");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(last.Started());
    std::vector<Handle> opened;
    // Notes each handle that was really opened. The array cannot tell afterwards, because a failed
    // OpenWatchSet leaves NoHandle in all its slots.
    const watch_rules::OpenServices recording{
        [&](uint32_t pid) {
            const Handle h = platform::OpenProcessForWait(pid);
            if (h != NoHandle) opened.push_back(h);
            return h;
        },
        platform::CreateAutoResetEvent,
        platform::CloseHandle,
    };
    // The first id appears twice and gets a handle each time, the third fails, and the fourth
    // names a live process. Stopping at the failure gives two opened handles; going on would give
    // three.
    const uint32_t ids[] = {first.Pid(), first.Pid(), ended, last.Pid()};
    // Filled with a value other than NoHandle, so the checks below show that the failure path
    // wrote all five slots and the stop handle.
    std::vector<Handle> handles(5, 4242);
    Handle stop = 4242;
    EXPECT_FALSE(watch_rules::OpenWatchSet(ids, 4, handles.data(), stop, recording));
    EXPECT_EQ(handles, std::vector<Handle>(5, NoHandle));
    EXPECT_EQ(stop, NoHandle);
    ASSERT_EQ(opened.size(), 2u) << "ids after the failing one were tried";
    for (Handle h : opened) EXPECT_FALSE(IsOpen(h));
}

TEST(Process, ExistsWhileAnyHandleKeepsIt) {
    auto child = std::make_unique<ChildProcess>(L"hold");
    ASSERT_TRUE(child->Started());
    const uint32_t id = child->Pid();
    EXPECT_TRUE(platform::ProcessExists(id));
    Owned owned;
    const Handle held = owned.Add(platform::OpenProcessForWait(id));
    ASSERT_NE(held, NoHandle);
    child.reset();  // ended, and the helper's own handle closed
    EXPECT_TRUE(platform::ProcessExists(id)) << "an ended process whose handle is held still exists";
    // Closed by hand to time the end of the last handle, then dropped from the owner's list so
    // that it is not closed a second time.
    platform::CloseHandle(held);
    owned.handles.clear();
    EXPECT_TRUE(halvane_test::GoneWithin(id)) << "the process outlived its last handle by 30 s";
}

TEST(Wait, FailsAtOnceOnTheNullHandle) {
    Owned owned;
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_TRUE(platform::SetEvent(event));
    // The event is already set, so a wait that skipped the null entry would return 1 instead of
    // failing. As the event resets itself on a successful wait, the later wait returning 0 proves
    // it was left untouched.
    const Handle handles[] = {0, event};
    platform::SetLastError(0);
    EXPECT_EQ(WaitForAny(handles, 2), WaitFailed);
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorInvalidHandle);
    EXPECT_EQ(Wait({event}), 0u) << "a failed wait consumed the event";
}

TEST(ProcessDescription, TheCommandLineIsShownAsTheSystemKeepsIt) {
    ChildProcess child(L"hold \"two words\"");
    ASSERT_TRUE(child.Started());
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const std::wstring program = halvane_test::ChildProgram();
    // The quotes around the last argument must survive, as the line is not split and joined again.
    // wchar_t has 16 bits on Windows, so copying the path unit by unit keeps it intact.
    EXPECT_EQ(platform::DescribeProcess(*identity).commandLine,
              u"\"" + std::u16string(program.begin(), program.end()) + u"\" hold \"two words\"");
}

TEST(ProcessDescription, AnEndedProcessIsNotDescribedWhileItsHandleIsHeld) {
    Owned owned;
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    // Taken while the child still runs; the description is asked for only after its end, with the
    // same identity.
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    // Held open, the ended process can still be asked about, and is not described.
    owned.Add(platform::OpenProcessForWait(child.Pid()));
    child.CloseInput();
    ASSERT_TRUE(child.WaitForEnd());
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    EXPECT_EQ(description.commandLine, u"");
    EXPECT_EQ(description.owner, u"");
}

}  // namespace
