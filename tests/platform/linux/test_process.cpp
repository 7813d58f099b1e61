// What only the Linux backend has beside the contract every backend keeps
// (tests/platform/test_process.cpp): pidfds that see the end of a process
// that is not our child, the ids and descriptors only Linux can be given,
// zombies, the start time read from /proc/<pid>/stat, and ids handed out
// again.
#include <fcntl.h>
#include <gtest/gtest.h>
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
#include "support/owned_handles.h"
#include "support/watch_children.h"

using halvane_test::HeldProcess;
using platform::Handle;
using platform::NoHandle;
using platform::WaitFailed;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
constexpr auto Wait = halvane_test::WaitFor;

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

TEST(Process, IdsOutsideThoseOfProcessesCannotBeOpenedNorExist) {
    const struct {
        const char* name;
        uint32_t pid;
    } cases[] = {
        {"above the largest pid", 0x7FFFFFFF},
        {"negative as pid_t", 0xFFFFFFFF},
        {"process group range", 0x80000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(platform::OpenProcessForWait(c.pid), NoHandle);
        EXPECT_NE(platform::GetLastError().code, 0u);
    }
    EXPECT_FALSE(platform::ProcessExists(0xFFFFFFFFu));
}

TEST(Wait, FailsWithoutSpinningOnAClosedDescriptor) {
    Owned owned;
    const Handle event = owned.Add(platform::CreateAutoResetEvent());
    const Handle closed = platform::CreateAutoResetEvent();
    platform::CloseHandle(closed);  // a descriptor number that is no longer open
    ASSERT_TRUE(platform::SetEvent(event));
    const struct {
        const char* name;
        std::vector<Handle> handles;
    } cases[] = {
        {"a closed descriptor", {closed, event}},
        {"a closed descriptor after a signalled one", {event, closed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetLastError(0);
        EXPECT_EQ(WaitForAny(c.handles.data(), 2), WaitFailed);
        EXPECT_EQ(platform::GetLastError().code, platform::ErrorInvalidHandle);
    }
    EXPECT_EQ(Wait({event}), 0u) << "a failed wait consumed the event";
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

TEST(StatLine, TheShortNameIsBetweenTheFirstAndTheLastParenthesis) {
    const struct {
        const char* name;
        std::string line;
        std::optional<std::string> shortName;
    } cases[] = {
        {"plain", "42 (sleep) S 1 2 3\n", "sleep"},
        {"blanks_and_parentheses", "42 (a) b (c) d) S 1\n", "a) b (c) d"},
        {"empty_name", "42 () S 1\n", ""},
        {"no_closing", "42 (cut", std::nullopt},
        {"no_opening", "42 sleep) S", std::nullopt},
        {"closing_first", "42 )x( S", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shortName = platform::StatShortName(c.line);
        EXPECT_EQ(shortName ? std::optional<std::string>(*shortName) : std::nullopt, c.shortName);
    }
}

TEST(LoadavgLine, TheLastFieldIsTheLastCreatedId) {
    const struct {
        const char* name;
        std::string line;
        std::optional<uint32_t> pid;
    } cases[] = {
        {"plain", "3.31 6.96 14.25 4/292 14393\n", 14393},
        {"no_newline", "0.00 0.01 0.05 1/80 7", 7},
        {"largest", "0 0 0 1/1 4294967295\n", 4294967295u},
        {"too_large", "0 0 0 1/1 4294967296\n", std::nullopt},
        {"not_a_number", "0 0 0 1/1 12x\n", std::nullopt},
        {"ends_in_a_blank", "0 0 0 1/1 12 \n", std::nullopt},
        {"one_field", "14393\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::LastCreatedPid(c.line), c.pid);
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

TEST(ProcessIdentity, AZombieIsNamedUntilReapedByTicksAfterBoot) {
    HeldProcess child;
    const auto identity = platform::IdentifyProcess(child.Pid());
    ASSERT_TRUE(identity.has_value());
    EXPECT_LE(identity->startTime, TicksAfterBoot());
    child.End();
    // Ended but not reaped: the id is not free yet, and names it still.
    EXPECT_EQ(platform::IdentifyProcess(child.Pid()), identity);
    child.Reap();
    EXPECT_EQ(platform::IdentifyProcess(child.Pid()), std::nullopt);
    for (uint32_t pid : {0x80000000u, 0xFFFFFFFFu}) EXPECT_EQ(platform::IdentifyProcess(pid), std::nullopt);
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

}  // namespace
