// Process handles, auto-reset events and the wait for any of them, on the
// system's own objects, with real child processes.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dlg_main/watch_rules.h"
#include "platform/platform.h"
#include "support/owned_handles.h"
#include "support/windows/child_process.h"

using halvane_test::ChildProcess;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
constexpr auto Wait = halvane_test::WaitFor;

bool IsOpen(Handle h) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) != 0;
}

// Windows removes a process when its last handle is closed. Wine removes an
// ended process a moment later, and nothing signals it: this asks again,
// for a bounded time.
bool GoneWithin(uint32_t id, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (platform::ProcessExists(id)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// An id that names no process: a child that has ended and whose last handle
// is closed. 0 when there is none.
uint32_t EndedProcessId() {
    uint32_t id = 0;
    {
        ChildProcess child(L"hold");
        if (!child.Started()) return 0;
        id = child.Pid();
        child.CloseInput();
        if (!child.WaitForEnd()) return 0;
    }
    return GoneWithin(id) ? id : 0;
}

// A child and the stop event after it, as the watcher waits for them.
struct ChildAndStopCase {
    const char* name;
    bool childEnded;
    bool stopSet;
    uint32_t reported;
};

class ChildAndStopEvent : public ::testing::TestWithParam<ChildAndStopCase> {};

TEST_P(ChildAndStopEvent, TheLowestSignalledIndexIsReported) {
    const ChildAndStopCase& c = GetParam();
    Owned owned;
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    const Handle process = owned.Add(platform::OpenProcessForWait(child.Pid()));
    const Handle stop = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(process, NoHandle);
    ASSERT_NE(stop, NoHandle);
    if (c.childEnded) {
        child.CloseInput();
        ASSERT_TRUE(child.WaitForEnd());
    }
    if (c.stopSet) {
        ASSERT_TRUE(platform::SetEvent(stop));
    }
    EXPECT_EQ(Wait({process, stop}), c.reported);
    // An ended process stays signalled; the stop event is consumed only when
    // it is the one reported.
    if (c.childEnded) {
        EXPECT_EQ(Wait({process, stop}), 0u);
    }
    if (c.stopSet && c.childEnded) {
        EXPECT_EQ(Wait({stop}), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ChildAndStopEvent,
                         ::testing::Values(ChildAndStopCase{"ChildEndedAndStopSet", true, true, 0},
                                           ChildAndStopCase{"ChildEnded", true, false, 0},
                                           ChildAndStopCase{"StopSetWhileTheChildRuns", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The watcher's loop on a thread of its own over a real child and the stop
// event, ended by the child or by the stop event, whichever comes first.
class WatchLoopOverAChild : public ::testing::TestWithParam<bool> {};

TEST_P(WatchLoopOverAChild, EndsByTheChildOrByTheStopEvent) {
    const bool stopFirst = GetParam();
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    const uint32_t id = child.Pid();
    std::vector<Handle> handles(2, NoHandle);
    Handle stop = NoHandle;
    const watch_rules::OpenServices open{platform::OpenProcessForWait, platform::CreateAutoResetEvent,
                                         platform::CloseHandle};
    ASSERT_TRUE(watch_rules::OpenWatchSet(&id, 1, handles.data(), stop, open));
    const Handle process = handles[0];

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
    if (stopFirst) {
        ASSERT_TRUE(platform::SetEvent(stop));
    } else {
        child.CloseInput();
    }
    watcher.join();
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
    const uint32_t r = Wait({stop, abandoned});
    EXPECT_EQ(r, watch_rules::WaitAbandoned0 + 1);
    const watch_rules::WaitResult result = watch_rules::ClassifyWaitResult(r, 1);
    EXPECT_EQ(result.kind, watch_rules::WaitResultKind::Stop) << "entry 1 is the stop event's";
}

TEST(Process, AnIdThatNamesNoProcessFailsAndLeavesNothingOpen) {
    const uint32_t ended = EndedProcessId();
    ASSERT_NE(ended, 0u) << "an ended child's id still names a process after 30 s";
    const struct {
        const char* name;
        uint32_t pid;
    } cases[] = {{"ended", ended}, {"zero", 0}, {"never handed out", 0xFFFFFFF0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(platform::OpenProcessForWait(c.pid), NoHandle);
        EXPECT_NE(platform::GetLastError().code, 0u);
    }

    // Within a set, the handles opened before the failing id are closed again.
    ChildProcess first(L"hold"), last(L"hold");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(last.Started());
    std::vector<Handle> opened;
    const watch_rules::OpenServices recording{
        [&](uint32_t pid) {
            const Handle h = platform::OpenProcessForWait(pid);
            if (h != NoHandle) opened.push_back(h);
            return h;
        },
        platform::CreateAutoResetEvent,
        platform::CloseHandle,
    };
    const uint32_t ids[] = {first.Pid(), first.Pid(), ended, last.Pid()};
    std::vector<Handle> handles(5, 4242);
    Handle stop = 4242;
    EXPECT_FALSE(watch_rules::OpenWatchSet(ids, 4, handles.data(), stop, recording));
    EXPECT_EQ(handles, std::vector<Handle>(5, NoHandle));
    EXPECT_EQ(stop, NoHandle);
    ASSERT_EQ(opened.size(), 2u) << "ids after the failing one were tried";
    for (Handle h : opened) EXPECT_FALSE(IsOpen(h));
}

TEST(Process, HandlesAreNotInherited) {
    Owned owned;
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    for (Handle h : {owned.Add(platform::OpenProcessForWait(child.Pid())),
                     owned.Add(platform::CreateAutoResetEvent())}) {
        ASSERT_NE(h, NoHandle);
        DWORD flags = 0;
        ASSERT_TRUE(::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags));
        EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
    }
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
    platform::CloseHandle(held);
    owned.handles.clear();
    EXPECT_TRUE(GoneWithin(id)) << "the process outlived its last handle by 30 s";
    EXPECT_TRUE(platform::ProcessExists(platform::GetCurrentProcessId()));
    EXPECT_EQ(platform::GetCurrentProcessId(), ::GetCurrentProcessId());
    EXPECT_FALSE(platform::ProcessExists(0));
}

TEST(Wait, FailsAtOnceOnBadArguments) {
    Owned owned;
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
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
        // NoHandle is also the current process's pseudo-handle: waiting on
        // it would never end.
        {"no handle after a signalled one", {event, NoHandle}, 2, platform::ErrorInvalidHandle},
        {"the null handle", {0, event}, 2, platform::ErrorInvalidHandle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(WaitForAny(c.handles.data(), c.count), WaitFailed);
        EXPECT_EQ(platform::GetLastError().code, c.error);
    }
    EXPECT_EQ(Wait({event}), 0u) << "a failed wait consumed the event";
}

TEST(Wait, ATimedWaitGivesUpWithTimeoutAndOtherwiseAnswersAsTheWaitDoes) {
    Owned owned;
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    const Handle handles[] = {owned.Add(platform::OpenProcessForWait(child.Pid())),
                              owned.Add(platform::CreateAutoResetEvent())};
    ASSERT_NE(handles[0], NoHandle);
    ASSERT_NE(handles[1], NoHandle);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 0), platform::WaitTimeout);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 30), platform::WaitTimeout);
    ASSERT_TRUE(platform::SetEvent(handles[1]));
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, 1000), 1u);
    child.CloseInput();
    EXPECT_EQ(platform::WaitForAnyFor(handles, 2, -1), 0u);
    EXPECT_EQ(platform::WaitForAnyFor(handles, 0, 10), WaitFailed);
    const Handle none[] = {NoHandle};
    EXPECT_EQ(platform::WaitForAnyFor(none, 1, 10), WaitFailed) << "the current process was waited for";
}

TEST(ProcessIdentity, NamesTheProcessUntilItIsGone) {
    auto child = std::make_unique<ChildProcess>(L"hold");
    ASSERT_TRUE(child->Started());
    const uint32_t id = child->Pid();
    const auto identity = platform::IdentifyProcess(id);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->pid, id);
    const auto own = platform::IdentifyProcess(platform::GetCurrentProcessId());
    ASSERT_TRUE(own.has_value());
    EXPECT_NE(own->startTime, 0u);
    EXPECT_GE(identity->startTime, own->startTime) << "the child started after us";
    EXPECT_TRUE(platform::StillRunning(*identity, platform::IdentifyProcess(id)));
    child.reset();  // ended, its last handle closed
    EXPECT_TRUE(GoneWithin(id)) << "the process outlived its last handle by 30 s";
    EXPECT_EQ(platform::IdentifyProcess(id), std::nullopt);
    EXPECT_FALSE(platform::StillRunning(*identity, platform::IdentifyProcess(id)));
    EXPECT_EQ(platform::IdentifyProcess(0), std::nullopt);
}

std::u16string UserName() {
    wchar_t name[256];
    DWORD length = 256;
    if (!::GetUserNameW(name, &length)) return u"";
    return std::u16string(name, name + length - 1);  // the count includes the NUL
}

TEST(ProcessDescription, CommandLineAndUserOfTheProcessAsIdentified) {
    ChildProcess child(L"hold \"two words\"");
    ASSERT_TRUE(child.Started());
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    const std::wstring program = halvane_test::ChildProgram();
    EXPECT_EQ(description.commandLine,
              u"\"" + std::u16string(program.begin(), program.end()) + u"\" hold \"two words\"");
    EXPECT_EQ(description.owner, UserName());
    // Another start time is another process: nothing is told of it.
    const platform::ProcessDescription other =
        platform::DescribeProcess({identity->pid, identity->startTime + 1});
    EXPECT_EQ(other.commandLine, u"");
    EXPECT_EQ(other.owner, u"");
    EXPECT_EQ(platform::DescribeProcess({0, 0}).owner, u"");
}

TEST(ProcessDescription, ALongCommandLineIsCut) {
    ChildProcess child(L"hold " + std::wstring(3000, L'w'));
    ASSERT_TRUE(child.Started());
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const std::u16string shown = platform::DescribeProcess(*identity).commandLine;
    EXPECT_EQ(shown.size(), platform::MaximumCommandLineShown);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_EQ(shown.substr(shown.size() - 6), u"www...");
}

TEST(ProcessDescription, AnEndedProcessIsNotDescribed) {
    Owned owned;
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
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
