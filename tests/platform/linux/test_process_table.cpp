// The table of running processes, read from /proc.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/named_child.h"

namespace {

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
    EXPECT_TRUE(Lists(table, u"test_linux_process_table", platform::GetCurrentProcessId()));
    EXPECT_FALSE(Lists(table, u"stale entry", 1)) << "the table is read anew";
    // Kernel threads (kthreadd is 2) are no processes a user can wait for.
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [](const auto& p) { return p.id == 2; }));
    EXPECT_FALSE(platform::ProcessNamesIgnoreCase());
}

}  // namespace
