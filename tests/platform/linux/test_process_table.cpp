// The table of running processes, read from /proc.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/named_child.h"

namespace {

// The process list is checked here against the live system: a test starts a real child under a
// name of its choosing, takes the table and looks the child up by name and id together. The pair
// matters, because an id alone may belong to another process and a name alone to several. The
// refresh tests carry one table through two calls and change something in between, so what is left
// after the second call tells which entries were reused, added or dropped. The last test needs no
// processes and judges hand-built tables.
bool Lists(const std::vector<platform::RunningProcess>& table, const std::u16string& name, uint32_t id) {
    return std::any_of(table.begin(), table.end(),
                       [&](const platform::RunningProcess& p) { return p.name == name && p.id == id; });
}

TEST(ListProcesses, NamesEachProcessAsTheProcessListDoes) {
    const halvane_test::NamedChild child("/bin/sleep", "/opt/x/halvane-table-probe");
    ASSERT_GT(child.Pid(), 0u);
    std::vector<platform::RunningProcess> table{{1, u"stale entry"}};
    ASSERT_TRUE(platform::ListProcesses(table));
    EXPECT_TRUE(Lists(table, u"halvane-table-probe", child.Pid()));
    // The expected name is that of this test's own executable, so renaming the build target breaks
    // this line and the exec test below.
    EXPECT_TRUE(Lists(table, u"test_linux_process_table", platform::GetCurrentProcessId()));
    EXPECT_FALSE(Lists(table, u"stale entry", 1)) << "the table is read anew";
    // Kernel threads (kthreadd is 2) are no processes a user can wait for.
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [](const auto& p) { return p.id == 2; }));
    EXPECT_FALSE(platform::ProcessNamesIgnoreCase());
}

TEST(RefreshProcesses, ReadsOnlyNewProcessesAndDropsEndedOnes) {
    platform::ProcessTable table;
    ASSERT_TRUE(platform::RefreshProcesses(table));
    EXPECT_TRUE(std::is_sorted(table.processes.begin(), table.processes.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
    EXPECT_FALSE(table.skipped.empty()) << "kernel threads are remembered as left out";
    // An entry of a process still running is kept as it is: its files are
    // not read again. One of an ended process goes.
    const uint32_t own = platform::GetCurrentProcessId();
    // The false name serves as a marker: reading the entry again would put the real name back, so
    // finding the marker after the second call proves the entry was kept.
    for (auto& p : table.processes)
        if (p.id == own) p.name = u"kept from the last look";
    table.processes.push_back({1u << 30, u"ended since"});  // past every id: still in order
    const halvane_test::NamedChild child("/bin/sleep", "halvane-refresh-probe");
    ASSERT_GT(child.Pid(), 0u);
    ASSERT_TRUE(platform::RefreshProcesses(table));
    EXPECT_TRUE(Lists(table.processes, u"kept from the last look", own));
    EXPECT_TRUE(Lists(table.processes, u"halvane-refresh-probe", child.Pid()));
    EXPECT_FALSE(Lists(table.processes, u"ended since", 1u << 30));
}

// A process listed between its start and its exec (a restarted helper
// caught at that moment) is called by its new program at the next look.
TEST(RefreshProcesses, AProcessListedBeforeItsExecIsNamedByItsProgramAfterIt) {
    // The pipe holds the child between fork and exec: it blocks in read until the parent writes
    // one byte, which gives the first look a fixed moment to happen in.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte;
        // With its own copy of the write end closed, the child's read returns 0 if the parent ends
        // early, and the child exits instead of waiting for good.
        close(go[1]);
        if (read(go[0], &byte, 1) != 1) _exit(1);
        char argv0[] = "halvane-exec-probe", seconds[] = "300";
        char* argv[] = {argv0, seconds, nullptr};
        execv("/bin/sleep", argv);
        _exit(1);
    }
    close(go[0]);
    const auto pid = static_cast<uint32_t>(child);
    platform::ProcessTable table;
    ASSERT_TRUE(platform::RefreshProcesses(table));
    EXPECT_TRUE(Lists(table.processes, u"test_linux_process_table", pid)) << "listed before its exec";
    ASSERT_EQ(write(go[1], "x", 1), 1);
    close(go[1]);
    // The byte only wakes the child, and its exec comes some time later. Without this wait the
    // second look could still find the old command line.
    ASSERT_TRUE(halvane_test::WaitForCmdline(child, "halvane-exec-probe"));
    ASSERT_TRUE(platform::RefreshProcesses(table));
    EXPECT_TRUE(Lists(table.processes, u"halvane-exec-probe", pid));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(LastCreatedProcessId, ChangesWhenAProcessIsCreated) {
    // Only a difference is asked for, not a larger id: ids wrap around, and other processes may
    // start in between.
    const auto before = platform::LastCreatedProcessId();
    ASSERT_TRUE(before.has_value());
    const halvane_test::NamedChild child("/bin/sleep", "halvane-created-probe");
    ASSERT_GT(child.Pid(), 0u);
    const auto after = platform::LastCreatedProcessId();
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(*after, *before);
}

TEST(ProcessTable, SettledOnceNoEntryIsReadAgain) {
    using ShortName = platform::ProcessTable::ShortName;
    constexpr int settled = platform::ProcessTable::SettledAfterLooks;
    const struct {
        const char* name;
        std::vector<ShortName> shortNames;
        bool settled;
    } cases[] = {
        {"no_entries", {}, true},
        {"all_settled", {{1, "a", settled}, {2, "b", settled}}, true},
        {"one_new", {{1, "a", settled}, {2, "b", 0}}, false},
        {"one_a_look_short", {{1, "a", settled - 1}}, false},
        {"one_without_a_short_name", {{1, "", settled}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ProcessTable table;
        table.shortNames = c.shortNames;
        EXPECT_EQ(table.Settled(), c.settled);
    }
}

}  // namespace
