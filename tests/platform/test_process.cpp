// Process handles in the wait for any of them, the timed wait, and the
// identity and description of a process, through whichever backend the
// tests are built for, with real child processes: what the watcher and the
// process list rely on, the same everywhere. What only one system has is
// tested beside its backend (tests/platform/linux/, tests/platform/windows/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/owned_handles.h"
#include "support/test_child.h"

using halvane_test::EndedProcessId;
using halvane_test::TestChild;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
// The wait for a braced list of handles, answering with the index of the one reported; the lowest
// signalled index wins.
constexpr auto Wait = halvane_test::WaitFor;

// ------------------------------------------------------ process waits

TEST(Process, AnEndedProcessStaysSignalledAndComesBeforeTheEvent) {
    Owned owned;
    TestChild child;
    ASSERT_TRUE(child.Started());
    const Handle process = owned.Add(platform::OpenProcessForWait(child.Pid()));
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(process, NoHandle);
    ASSERT_NE(event, NoHandle);
    // The event is set while the child still runs, so the answer 1 shows that the process at index
    // 0 is not yet signalled. That wait also resets the event.
    ASSERT_TRUE(platform::SetEvent(event));
    EXPECT_EQ(Wait({process, event}), 1u) << "a running process was reported";
    child.End();
    EXPECT_EQ(Wait({process, event}), 0u);
    EXPECT_EQ(Wait({process, event}), 0u) << "an ended process stays signalled";
    // Now both handles are signalled. The process wins by its lower index, and the event must stay
    // set through all the waits that report the process, until the wait for the event alone at the
    // end.
    ASSERT_TRUE(platform::SetEvent(event));
    EXPECT_EQ(Wait({process, event}), 0u) << "the set event came before the ended process";
    EXPECT_EQ(Wait({process, event}), 0u);
    child.Release();  // let go by whoever held it, it is still seen as ended
    EXPECT_EQ(Wait({process, event}), 0u);
    EXPECT_EQ(Wait({event}), 0u) << "the event was consumed although the process was reported";
}

TEST(Process, HandlesAreNotInherited) {
    Owned owned;
    TestChild child;
    ASSERT_TRUE(child.Started());
    // Both kinds of handle are checked, since each is created by its own call. An inherited handle
    // would stay open in a child process after it was closed here.
    for (Handle h : {owned.Add(platform::OpenProcessForWait(child.Pid())),
                     owned.Add(platform::CreateAutoResetEvent())}) {
        ASSERT_NE(h, NoHandle);
        EXPECT_EQ(halvane_test::Inheritable(h), false);
    }
}

TEST(Process, OurOwnIdCanBeOpened) {
    Owned owned;
    // The id the platform layer reports is checked against one obtained separately by the test
    // support, before it is used to open a handle on ourselves.
    EXPECT_EQ(platform::GetCurrentProcessId(), halvane_test::SystemProcessId());
    EXPECT_NE(owned.Add(platform::OpenProcessForWait(platform::GetCurrentProcessId())), NoHandle);
}

TEST(Process, IdsThatNameNoProcessCannotBeOpened) {
    const uint32_t ended = EndedProcessId();
    // An id of 0 here would make the "ended" row a repeat of the "zero" row, so the test stops
    // instead of passing without having tried an ended process.
    ASSERT_NE(ended, 0u) << "an ended child's id still names a process";
    const struct {
        const char* name;
        uint32_t pid;
    } cases[] = {{"ended", ended}, {"zero", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so a code left by the row before cannot pass for this one's. Which
        // code is set is left open; it just must not be 0.
        platform::SetLastError(0);
        EXPECT_EQ(platform::OpenProcessForWait(c.pid), NoHandle);
        EXPECT_NE(platform::GetLastError().code, 0u);
    }
}

// Ending and vanishing are two steps: a wait reports the process as soon as it has ended, but its
// id stays taken until the holder releases it. ProcessExists follows the second step.
TEST(Process, ExistsUntilTheSystemLetsItGo) {
    TestChild child;
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(platform::ProcessExists(child.Pid()));
    child.End();
    // Ended, but still held (a zombie, or a process whose handle is open):
    // the id still names the process.
    EXPECT_TRUE(platform::ProcessExists(child.Pid()));
    child.Release();
    // The id need not vanish at the very moment of the release, so the helper is given time
    // instead of a single look.
    EXPECT_TRUE(halvane_test::GoneWithin(child.Pid())) << "the process outlived its release by 30 s";
    EXPECT_TRUE(platform::ProcessExists(platform::GetCurrentProcessId()));
    EXPECT_FALSE(platform::ProcessExists(0));
}

// ------------------------------------------------------ the wait itself

TEST(Wait, FailsAtOnceOnBadArguments) {
    Owned owned;
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    // Set once, before the failing waits. The last line of the test finds it still set, which
    // shows that a refused wait resets nothing.
    ASSERT_TRUE(platform::SetEvent(event));
    // Every entry is the same valid, signalled event, one more than the limit, so the count is the
    // one thing wrong with this row.
    const std::vector<Handle> many(platform::MaximumWaitObjects + 1, event);
    const struct {
        const char* name;
        // The count is kept apart from the vector, so that the first row can pass a valid pointer
        // to a signalled event together with a count of 0. In the last row the signalled event
        // comes first: the wait must check all handles before it reports any, or it would answer 0
        // and miss the bad one.
        std::vector<Handle> handles;
        uint32_t count;
        uint32_t error;
    } cases[] = {
        {"no handles", {event}, 0, platform::ErrorInvalidParameter},
        {"more than one wait covers", many, platform::MaximumWaitObjects + 1,
         platform::ErrorInvalidParameter},
        // On Windows NoHandle is also the current process's pseudo-handle:
        // waiting on it would never end.
        {"no handle after a signalled one", {event, NoHandle}, 2, platform::ErrorInvalidHandle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(WaitForAny(c.handles.data(), c.count), WaitFailed);
        // The code tells the two kinds of mistake apart: a bad count is an invalid parameter, a
        // bad entry in the list an invalid handle.
        EXPECT_EQ(platform::GetLastError().code, c.error);
    }
    EXPECT_EQ(Wait({event}), 0u) << "a failed wait consumed the event";
}

TEST(Wait, ATimedWaitGivesUpWithTimeoutAndOtherwiseAnswersAsTheWaitDoes) {
    Owned owned;
    TestChild child;
    ASSERT_TRUE(child.Started());
    const Handle handles[] = {owned.Add(platform::OpenProcessForWait(child.Pid())),
                              owned.Add(platform::CreateAutoResetEvent())};
    ASSERT_NE(handles[0], NoHandle);
    ASSERT_NE(handles[1], NoHandle);
    // With nothing signalled, a time of 0 ms is a mere look at the handles and 30 ms a short real
    // wait; both end in WaitTimeout, which is distinct from any index and from WaitFailed.
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 0), platform::WaitTimeout);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 30), platform::WaitTimeout);
    ASSERT_TRUE(platform::SetEvent(handles[1]));
    // The event is reported at index 1 and reset by it, as in the wait without a time, so the next
    // call can only be answered by the ended process.
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 1000), 1u);
    child.End();
    // A negative time is not taken as already run out: the ended process is still reported.
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, -1), 0u);
    // Bad arguments fail here too, and must not be mistaken for a timeout, which a caller may
    // answer by waiting again.
    EXPECT_EQ(platform::WaitForAnyFor(handles, 0, 10), WaitFailed);
    const Handle none[] = {NoHandle};
    EXPECT_EQ(platform::WaitForAnyFor(none, 1, 10), WaitFailed) << "the current process was waited for";
}

// ------------------------------------------------------ process identity

TEST(ProcessIdentity, NamesTheProcessUntilItIsGone) {
    TestChild child;
    ASSERT_TRUE(child.Started());
    // An identity is the process id together with the start time, because the system may give the
    // id of a vanished process to a new one.
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->pid, child.Pid());
    const auto own = platform::IdentifyProcess(platform::GetCurrentProcessId());
    ASSERT_TRUE(own.has_value());
    EXPECT_NE(own->startTime, 0u);
    // Equal times are accepted, since a start time has a limited resolution and the child may have
    // started soon after us.
    EXPECT_GE(identity->startTime, own->startTime) << "the child started after us";
    // StillRunning compares the identity remembered earlier with one read just now. When the
    // second is empty, as it is below once the process is gone, the answer is false.
    EXPECT_TRUE(platform::StillRunning(*identity, platform::IdentifyProcess(child.Pid())));
    child.End();
    child.Release();
    // Without this wait the next lines could still find the process on its way out and fail by
    // chance.
    ASSERT_TRUE(halvane_test::GoneWithin(child.Pid())) << "the process outlived its release by 30 s";
    EXPECT_EQ(platform::IdentifyProcess(child.Pid()), std::nullopt);
    EXPECT_FALSE(platform::StillRunning(*identity, platform::IdentifyProcess(child.Pid())));
    EXPECT_EQ(platform::IdentifyProcess(0), std::nullopt);
}

// --------------------------------------------------- process description

TEST(ProcessDescription, CommandLineAndUserOfTheProcessAsIdentified) {
    // The argument gives the child a command line of its own to be recognised by.
    const TestChild child("halvane-describe-probe");
    ASSERT_TRUE(child.Started());
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    EXPECT_EQ(description.commandLine, child.CommandLine());
    // The child is started by the test and runs as the same user, so our own user name is the
    // expected owner.
    EXPECT_EQ(description.owner, halvane_test::UserName());
    // Another start time is another process: nothing is told of it.
    const platform::ProcessDescription other =
        platform::DescribeProcess({identity->pid, identity->startTime + 1});
    EXPECT_EQ(other.commandLine, u"");
    EXPECT_EQ(other.owner, u"");
    EXPECT_EQ(platform::DescribeProcess({0, 0}).owner, u"");
}

TEST(ProcessDescription, ALongCommandLineIsCut) {
    // Long enough to exceed MaximumCommandLineShown. The letters are ASCII, so each is one UTF-16
    // unit and the sizes below can be counted directly.
    const TestChild child(std::string(3000, 'w'));
    ASSERT_TRUE(child.Started());
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const std::u16string shown = platform::DescribeProcess(*identity).commandLine;
    EXPECT_EQ(shown.size(), platform::MaximumCommandLineShown);
    // The three dots count towards the limit: the first MaximumCommandLineShown - 3 units are kept
    // and the dots fill the rest, so the size is exactly the limit.
    EXPECT_EQ(shown, child.CommandLine().substr(0, platform::MaximumCommandLineShown - 3) + u"...");
}

TEST(ProcessDescription, AnEndedProcessIsNotDescribed) {
    TestChild child;
    ASSERT_TRUE(child.Started());
    // Taken while the child is alive, then used after it is gone, as a list does that was read a
    // moment before. The description must come back empty instead of failing or describing whoever
    // has the id next.
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    child.End();
    child.Release();
    ASSERT_TRUE(halvane_test::GoneWithin(child.Pid())) << "the process outlived its release by 30 s";
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    EXPECT_EQ(description.commandLine, u"");
    EXPECT_EQ(description.owner, u"");
}

}  // namespace
