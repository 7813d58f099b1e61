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
    std::vector<uint32_t> answers;
    RegistryCalls calls;
    calls.query = [&](platform::RegKey key, const std::u16string& name, uint8_t* data, uint32_t* size) {
        if (key != platform::HKeyPerformanceData) return platform::QueryRegistryValue(key, name, data, size);
        sizes.push_back(*size);
        if (*size < Pretended) {
            *size = Pretended;
            answers.push_back(platform::ErrorMoreData);
        } else {
            answers.push_back(platform::QueryRegistryValue(key, name, data, size));
        }
        return answers.back();
    };
    TCheckListBox list;
    list.Add("stale (1)");
    FillProcessList(&list, calls);

    // 51200 bytes first, then 25600 more for each retry, for as long as the
    // answer is ERROR_MORE_DATA: four queries reach the pretended need, and
    // the real block of a machine running many processes may take more.
    ASSERT_GE(sizes.size(), 4u);
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], 51200 + 25600 * i) << "query " << i;
    for (size_t i = 0; i + 1 < answers.size(); ++i)
        EXPECT_EQ(answers[i], platform::ErrorMoreData) << "query " << i;
    EXPECT_EQ(answers.back(), platform::ErrorSuccess);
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
