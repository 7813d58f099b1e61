// Process handles, auto-reset events and the wait for any of them, and the
// identity and description of a process, on the system's own calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/proc_files.h"
#include "platform/platform.h"
#include "support/named_child.h"
#include "support/owned_handles.h"
#include "support/watch_children.h"

using halvane_test::EndedProcessId;
using halvane_test::HeldProcess;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
constexpr auto Wait = halvane_test::WaitFor;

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

// ------------------------------------------------------ process identity

TEST(StatLine, StartTimeIsField22WhateverTheNameHolds) {
    using namespace std::string_view_literals;
    // Fields 3 to 21, then the start time, then the rest of the line.
    const std::string middle = "S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18";
    const struct {
        const char* name;
        std::string line;
        std::optional<uint64_t> start;
    } cases[] = {
        {"plain", "42 (sleep) " + middle + " 123456 99 100\n", 123456},
        {"blanks_and_parentheses_in_the_name", "42 (a) b (c) d) " + middle + " 777 1\n", 777},
        {"last_field", "42 (x) " + middle + " 18446744073709551615\n", 18446744073709551615u},
        {"line_cut_short", "42 (sleep) S 1 2 3\n", std::nullopt},
        {"not_a_number", "42 (sleep) " + middle + " 12x4 1\n", std::nullopt},
        {"no_name", "42 sleep S", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::StatStartTime(c.line), c.start);
    }
}

TEST(StatLine, KernelThreadsByTheirFlagOrTheirParent) {
    const std::string fields = " 0 0 0 0 ";  // pgrp, session, tty, tpgid
    EXPECT_TRUE(platform::IsKernelThread("2 (kthreadd) S 0" + fields + "2129984 0 0"));
    EXPECT_TRUE(platform::IsKernelThread("9 (kworker/0:1) I 2" + fields + "0 0"));
    EXPECT_FALSE(platform::IsKernelThread("42 (a) 2 (b) S 1" + fields + "4194560 0"));
    EXPECT_FALSE(platform::IsKernelThread("42 (cut"));
}

// Clock ticks after boot, the unit of a start time.
uint64_t TicksAfterBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ticks = static_cast<uint64_t>(sysconf(_SC_CLK_TCK));
    return static_cast<uint64_t>(now.tv_sec) * ticks +
           static_cast<uint64_t>(now.tv_nsec) * ticks / 1000000000;
}

TEST(ProcessIdentity, NamesTheProcessUntilItIsGone) {
    HeldProcess child;
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->pid, child.Pid());
    const auto own = platform::IdentifyProcess(platform::GetCurrentProcessId());
    ASSERT_TRUE(own.has_value());
    EXPECT_GE(identity->startTime, own->startTime) << "the child started after us";
    EXPECT_LE(identity->startTime, TicksAfterBoot());
    EXPECT_TRUE(platform::StillRunning(*identity, platform::IdentifyProcess(child.Pid())));
    child.End();
    // Ended but not reaped: the id is not free yet, and names it still.
    EXPECT_EQ(platform::IdentifyProcess(child.Pid()), identity);
    child.Reap();
    EXPECT_EQ(platform::IdentifyProcess(child.Pid()), std::nullopt);
    EXPECT_FALSE(platform::StillRunning(*identity, platform::IdentifyProcess(child.Pid())));
    for (uint32_t pid : {0u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(platform::IdentifyProcess(pid), std::nullopt);
}

// Hands the id of an ended process to a new one through the kernel's
// last-pid knob (root only); nullptr when that cannot be done here.
std::unique_ptr<HeldProcess> ReuseId(uint32_t pid) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::ofstream knob("/proc/sys/kernel/ns_last_pid");
        if (!(knob << pid - 1 << std::flush)) return nullptr;
        knob.close();
        auto next = std::make_unique<HeldProcess>();
        if (next->Pid() == pid) return next;
    }
    return nullptr;
}

TEST(ProcessIdentity, AnIdPassedToANewProcessNamesAnotherProcess) {
    auto first = std::make_unique<HeldProcess>();
    const uint32_t pid = first->Pid();
    const auto listed = platform::IdentifyProcess(pid);
    ASSERT_TRUE(listed.has_value());
    first.reset();  // ended and reaped
    // A start time counts whole ticks: the new process starts a tick later,
    // as any process does that takes over the id of one a user has chosen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (TicksAfterBoot() <= listed->startTime + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto second = ReuseId(pid);
    if (second == nullptr) GTEST_SKIP() << "cannot hand the id out again here (needs root)";
    const auto now = platform::IdentifyProcess(pid);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->pid, pid);
    EXPECT_NE(now->startTime, listed->startTime);
    EXPECT_FALSE(platform::StillRunning(*listed, now));
    EXPECT_EQ(platform::DescribeProcess(*listed).owner, u"") << "the new process is not described as the old";
}

std::u16string UserName() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr) return u"";
    const std::string name = entry->pw_name;
    return std::u16string(name.begin(), name.end());
}

TEST(ProcessDescription, CommandLineAndUserOfTheProcessAsIdentified) {
    const halvane_test::NamedChild child("/bin/sleep", "halvane-describe-probe");
    ASSERT_GT(child.Pid(), 0u);
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    EXPECT_EQ(description.commandLine, u"halvane-describe-probe 300");
    EXPECT_EQ(description.owner, UserName());
    // Another start time is another process: nothing is told of it.
    const platform::ProcessDescription other =
        platform::DescribeProcess({identity->pid, identity->startTime + 1});
    EXPECT_EQ(other.commandLine, u"");
    EXPECT_EQ(other.owner, u"");
    EXPECT_EQ(platform::DescribeProcess({0, 0}).owner, u"");
}

TEST(ProcessDescription, ALongCommandLineIsCut) {
    const std::string word(3000, 'w');
    const halvane_test::NamedChild child("/bin/sleep", word);
    ASSERT_GT(child.Pid(), 0u);
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    const std::u16string shown = platform::DescribeProcess(*identity).commandLine;
    EXPECT_EQ(shown.size(), platform::MaximumCommandLineShown);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_EQ(shown.substr(0, 4), u"wwww");
}

TEST(ProcessDescription, AnEndedProcessIsNotDescribed) {
    HeldProcess child;
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    child.End();
    child.Reap();
    const platform::ProcessDescription description = platform::DescribeProcess(*identity);
    EXPECT_EQ(description.commandLine, u"");
    EXPECT_EQ(description.owner, u"");
}

}  // namespace
