// FillProcessList over the Linux registry backend: the running processes are
// listed by name and id, the program itself is not, and the performance query
// is retried with growing buffers. Only the size answers are scripted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>
#include <string>
#include <vector>

#include "dlg_config/check_list_box.h"
#include "dlg_config/process_list.h"
#include "platform/platform.h"
#include "support/named_child.h"

extern char** environ;

namespace {

using halvane_test::NamedChild;

TEST(FillProcessListOnLinux, ListsRunningProcessesAfterGrowingTheBuffer) {
    const NamedChild first("/bin/sleep", "/tmp/halvane-fill-probe");
    const NamedChild second("/bin/sleep", "halvane-fill-probe");
    ASSERT_GT(first.Pid(), 0u);
    ASSERT_GT(second.Pid(), 0u);

    // The backend's real answer, once the buffer has grown past a size it
    // pretends to need.
    constexpr uint32_t Pretended = 102401;
    std::vector<uint32_t> sizes;
    RegistryCalls calls;
    calls.query = [&sizes](platform::RegKey key, const std::u16string& name, uint8_t* data, uint32_t* size) {
        if (key != platform::HKeyPerformanceData) return platform::QueryRegistryValue(key, name, data, size);
        sizes.push_back(*size);
        if (*size < Pretended) {
            *size = Pretended;
            return platform::ErrorMoreData;
        }
        return platform::QueryRegistryValue(key, name, data, size);
    };
    TCheckListBox list;
    list.Add("stale (1)");
    FillProcessList(&list, calls);

    EXPECT_EQ(sizes, (std::vector<uint32_t>{51200, 76800, 102400, 128000}));
    QStringList texts;
    for (int row = 0; row < list.Count(); ++row) texts << list.Text(row);
    const QString suffix = QString::fromStdU16String(platform::ImageSuffix());
    EXPECT_TRUE(texts.contains(QString("halvane-fill-probe%1 (%2)").arg(suffix).arg(first.Pid())))
        << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QString("halvane-fill-probe%1 (%2)").arg(suffix).arg(second.Pid())));
    EXPECT_FALSE(texts.contains("stale (1)"));
    const QString own = QString(" (%1)").arg(getpid());
    for (const QString& text : texts) EXPECT_FALSE(text.endsWith(own)) << text.toStdString();
    EXPECT_TRUE(texts.filter(QRegularExpression(R"( \(0\)$)")).isEmpty()) << "no id 0";
}

}  // namespace
