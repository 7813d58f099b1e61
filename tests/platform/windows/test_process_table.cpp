// The table of running processes, from a Tool Help snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/windows/child_process.h"

namespace {

// Name and id must match in the same entry, and the name is compared exactly, upper and lower case
// included.
bool Lists(const std::vector<platform::RunningProcess>& table, const std::u16string& name, uint32_t id) {
    return std::any_of(table.begin(), table.end(),
                       [&](const platform::RunningProcess& p) { return p.name == name && p.id == id; });
}

TEST(ListProcesses, NamesEachProcessByItsImageName) {
    halvane_test::ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    // The entry put in beforehand shows that a successful call replaces the contents instead of
    // appending to them.
    std::vector<platform::RunningProcess> table{{1, u"stale entry"}};
    ASSERT_TRUE(platform::ListProcesses(table));
    EXPECT_TRUE(Lists(table, u"platform_child.exe", child.Pid()));
    // The name is this test program's own file name, so renaming the build target means changing
    // it here too.
    EXPECT_TRUE(Lists(table, u"test_windows_process_table.exe", platform::GetCurrentProcessId()));
    EXPECT_FALSE(Lists(table, u"stale entry", 1)) << "the table is read anew";
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [](const auto& p) { return p.id == 0; }))
        << "the idle process is no process to wait for";
    EXPECT_TRUE(platform::ProcessNamesIgnoreCase());
}

}  // namespace
