// Process handles, auto-reset events and the wait for any of them, on the
// system's own calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/watch_children.h"

using halvane_test::EndedProcessId;
using halvane_test::HeldProcess;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

// Owns the handles a test opens.
struct Owned {
    std::vector<Handle> handles;
    ~Owned() {
        for (Handle h : handles) platform::CloseHandle(h);
    }
    Handle Add(Handle h) {
        handles.push_back(h);
        return h;
    }
};

uint32_t Wait(std::initializer_list<Handle> handles) {
    const std::vector<Handle> list(handles);
    return WaitForAny(list.data(), static_cast<uint32_t>(list.size()));
}

TEST(Event, AWaitThatReportsItResetsIt) {
    Owned owned;
    const Handle first = owned.Add(platform::CreateAutoResetEvent());
    const Handle second = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(first, NoHandle);
    ASSERT_NE(second, NoHandle);
    ASSERT_TRUE(platform::SetEvent(first));
    ASSERT_TRUE(platform::SetEvent(second));
    EXPECT_EQ(Wait({first, second}), 0u) << "the lowest signalled index comes first";
    EXPECT_EQ(Wait({first, second}), 1u) << "the first event was not reset by its wait";
    // Set twice, reported once: it does not count.
    ASSERT_TRUE(platform::SetEvent(second));
    ASSERT_TRUE(platform::SetEvent(second));
    EXPECT_EQ(Wait({second}), 0u);
    ASSERT_TRUE(platform::SetEvent(first));
    EXPECT_EQ(Wait({second, first}), 1u);
}

TEST(Process, AnEndedProcessStaysSignalledAndComesBeforeTheEvent) {
    Owned owned;
    HeldProcess child;
    const Handle process = owned.Add(platform::OpenProcessForWait(child.Pid()));
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(process, NoHandle);
    ASSERT_TRUE(platform::SetEvent(event));
    EXPECT_EQ(Wait({process, event}), 1u) << "a running process was reported";
    child.End();
    EXPECT_EQ(Wait({process, event}), 0u);
    ASSERT_TRUE(platform::SetEvent(event));
    EXPECT_EQ(Wait({process, event}), 0u);
    child.Reap();  // a reaped process is still seen as ended
    EXPECT_EQ(Wait({process, event}), 0u);
    EXPECT_EQ(Wait({event}), 0u) << "the event was consumed although the process was reported";
}

TEST(Process, SeesTheEndOfAProcessThatIsNotOurChild) {
    Owned owned;
    HeldProcess grandchild(/*grandchild=*/true);
    const Handle process = owned.Add(platform::OpenProcessForWait(grandchild.Pid()));
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(process, NoHandle);
    ASSERT_TRUE(platform::SetEvent(event));
    EXPECT_EQ(Wait({process, event}), 1u);
    grandchild.End();
    EXPECT_EQ(Wait({process, event}), 0u);
}

TEST(Process, HandlesAreNotInherited) {
    Owned owned;
    HeldProcess child;
    for (Handle h : {owned.Add(platform::OpenProcessForWait(child.Pid())),
                     owned.Add(platform::CreateAutoResetEvent())}) {
        ASSERT_NE(h, NoHandle);
        EXPECT_TRUE(fcntl(static_cast<int>(h), F_GETFD) & FD_CLOEXEC);
    }
}

TEST(Process, OurOwnIdCanBeOpened) {
    Owned owned;
    EXPECT_EQ(platform::GetCurrentProcessId(), static_cast<uint32_t>(getpid()));
    EXPECT_NE(owned.Add(platform::OpenProcessForWait(platform::GetCurrentProcessId())), NoHandle);
}

TEST(Process, IdsThatNameNoProcessCannotBeOpened) {
    const struct {
        const char* name;
        uint32_t pid;
    } cases[] = {
        {"ended and reaped", EndedProcessId()}, {"zero", 0},
        {"above the largest pid", 0x7FFFFFFF},  {"negative as pid_t", 0xFFFFFFFF},
        {"process group range", 0x80000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(platform::OpenProcessForWait(c.pid), NoHandle);
        EXPECT_NE(platform::GetLastError().code, 0u);
    }
}

TEST(Process, ExistsUntilReaped) {
    HeldProcess child;
    EXPECT_TRUE(platform::ProcessExists(child.Pid()));
    child.End();
    // Ended but not yet reaped: the id still names the process.
    EXPECT_TRUE(platform::ProcessExists(child.Pid()));
    child.Reap();
    EXPECT_FALSE(platform::ProcessExists(child.Pid()));
    EXPECT_TRUE(platform::ProcessExists(platform::GetCurrentProcessId()));
    EXPECT_FALSE(platform::ProcessExists(0));
    EXPECT_FALSE(platform::ProcessExists(0xFFFFFFFFu));
}

TEST(Wait, FailsWithoutSpinningOnBadArguments) {
    Owned owned;
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    const Handle closed = platform::CreateAutoResetEvent();
    platform::CloseHandle(closed);  // a descriptor number that is no longer open
    ASSERT_TRUE(platform::SetEvent(event));
    const std::vector<Handle> many(platform::MaximumWaitObjects + 1, event);
    const struct {
        const char* name;
        std::vector<Handle> handles;
        uint32_t count;
        uint32_t error;
    } cases[] = {
        {"no handles", {event}, 0, platform::ErrorInvalidParameter},
        {"more than one wait covers", many, platform::MaximumWaitObjects + 1,
         platform::ErrorInvalidParameter},
        {"no handle among them", {event, NoHandle}, 2, platform::ErrorInvalidHandle},
        {"a closed descriptor", {closed, event}, 2, platform::ErrorInvalidHandle},
        {"a closed descriptor after a signalled one", {event, closed}, 2, platform::ErrorInvalidHandle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(WaitForAny(c.handles.data(), c.count), WaitFailed);
        EXPECT_EQ(platform::GetLastError().code, c.error);
    }
    EXPECT_EQ(Wait({event}), 0u) << "a failed wait consumed the event";
}

TEST(Wait, SixtyFourHandlesFitOneWait) {
    Owned owned;
    std::vector<Handle> events;
    for (uint32_t i = 0; i < platform::MaximumWaitObjects; ++i) {
        events.push_back(owned.Add(platform::CreateAutoResetEvent()));
        ASSERT_NE(events.back(), NoHandle);
    }
    ASSERT_TRUE(platform::SetEvent(events.back()));
    EXPECT_EQ(WaitForAny(events.data(), platform::MaximumWaitObjects), platform::MaximumWaitObjects - 1);
}

TEST(Wait, ATimedWaitGivesUpWithTimeoutAndOtherwiseAnswersAsTheWaitDoes) {
    Owned owned;
    HeldProcess process;
    const Handle handles[] = {owned.Add(platform::OpenProcessForWait(process.Pid())),
                              owned.Add(platform::CreateAutoResetEvent())};
    ASSERT_NE(handles[0], NoHandle);
    ASSERT_NE(handles[1], NoHandle);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 0), platform::WaitTimeout);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 30), platform::WaitTimeout);
    ASSERT_TRUE(platform::SetEvent(handles[1]));
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 1000), 1u);
    process.End();
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, -1), 0u);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 0, 10), WaitFailed);
}

TEST(Event, SettingNoHandleFails) {
    platform::SetLastError(0);
    EXPECT_FALSE(platform::SetEvent(NoHandle));
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorInvalidHandle);
}

}  // namespace
