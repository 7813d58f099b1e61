// The registry calls of the process list on the system's registry, end to
// end with the rules that read their answers: the counter-name table under
// perflib, then the performance data of the process object.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dlg_config/perf_data.h"
#include "platform/perf_block.h"
#include "platform/platform.h"
#include "support/windows/child_process.h"

using halvane_test::ChildProcess;
using platform::ErrorFileNotFound;
using platform::ErrorMoreData;
using platform::ErrorSuccess;
using platform::RegKey;

namespace {

class PerflibKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenRegistryKey(platform::HKeyLocalMachine, std::u16string(PerflibEnglishKeyPath),
                                            platform::KeyRead, &key_),
                  ErrorSuccess);
    }
    void TearDown() override { EXPECT_EQ(platform::CloseRegistryKey(key_), ErrorSuccess); }

    // "Counters" as the process list reads it: its size first, then the
    // value into a zero-filled buffer of that size.
    std::vector<char16_t> Counters() {
        uint32_t size = 0;
        EXPECT_EQ(platform::QueryRegistryValue(key_, u"Counters", nullptr, &size), ErrorSuccess);
        std::vector<uint8_t> bytes(size, 0);
        uint32_t length = size;
        EXPECT_EQ(platform::QueryRegistryValue(key_, u"Counters", bytes.data(), &length), ErrorSuccess);
        EXPECT_EQ(length, size);
        std::vector<char16_t> units(length / 2);
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        return units;
    }

    RegKey key_ = 0;
};

// The performance data of one object, in buffers of 51200 bytes and then
// 25600 bytes more while the answer is ErrorMoreData.
uint32_t QueryObject(const std::u16string& index, std::vector<uint8_t>& block) {
    uint32_t bufferSize = 51200, status = 0;
    for (;;) {
        block.assign(bufferSize, 0);
        uint32_t length = bufferSize;
        status = platform::QueryRegistryValue(platform::HKeyPerformanceData, index, block.data(), &length);
        if (status != ErrorMoreData) {
            block.resize(status == ErrorSuccess ? length : 0);
            break;
        }
        bufferSize += 25600;
    }
    EXPECT_EQ(platform::CloseRegistryKey(platform::HKeyPerformanceData), ErrorSuccess);
    return status;
}

bool HasPerfSignature(const std::vector<uint8_t>& block) {
    static constexpr uint8_t Signature[] = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
    return block.size() >= sizeof Signature &&
           std::equal(Signature, Signature + sizeof Signature, block.begin());
}

TEST_F(PerflibKey, TheProcessQueryWorksEndToEnd) {
    ChildProcess child(L"hold");
    ASSERT_TRUE(child.Started());
    const std::vector<char16_t> table = Counters();
    ASSERT_FALSE(table.empty());
    const ProcessCounters counters = FindProcessCounters(table.data(), table.size());

    if (counters.processIndex && counters.idProcessIndex) {
        // Windows: the process object lists every process, the child among
        // them under its image name without the suffix.
        std::vector<uint8_t> block;
        ASSERT_EQ(QueryObject(*counters.processIndex, block), ErrorSuccess);
        ASSERT_TRUE(HasPerfSignature(block));
        const auto pairs = ReadProcessInstances(block.data(), block.size(), *counters.idProcessIndex,
                                                platform::GetCurrentProcessId());
        ASSERT_TRUE(pairs);
        EXPECT_NE(std::find(pairs->begin(), pairs->end(), ProcessInstance{u"platform_child", child.Pid()}),
                  pairs->end());
        for (const ProcessInstance& p : *pairs) EXPECT_NE(p.id, platform::GetCurrentProcessId());
        return;
    }
    // Wine: the table holds no process names, so the list keeps its items.
    // Its performance data root still answers a query, with a block that has
    // no process object, which the walk refuses.
    std::vector<uint8_t> block;
    ASSERT_EQ(QueryObject(u"230", block), ErrorSuccess);
    ASSERT_TRUE(HasPerfSignature(block));
    EXPECT_FALSE(ReadProcessInstances(block.data(), block.size(), IdProcessCounterIndex,
                                      platform::GetCurrentProcessId()));
}

TEST_F(PerflibKey, StatusCodesAreTheSystemsAndLeaveTheLastErrorAlone) {
    const uint32_t size = static_cast<uint32_t>(Counters().size() * 2);
    ASSERT_GT(size, 4u);
    std::vector<uint8_t> small(2, 0);
    uint32_t smallSize = 2;
    platform::SetLastError(platform::ErrorInvalidHandle);
    EXPECT_EQ(platform::QueryRegistryValue(key_, u"Counters", small.data(), &smallSize), ErrorMoreData);
    EXPECT_EQ(smallSize, size) << "the size needed comes back with ErrorMoreData";
    // Wine answers every value name under perflib's language key itself,
    // so a missing value is asked for one level up.
    RegKey currentVersion = 0;
    ASSERT_EQ(platform::OpenRegistryKey(platform::HKeyLocalMachine,
                                        u"software\\microsoft\\windows nt\\currentversion", platform::KeyRead,
                                        &currentVersion),
              ErrorSuccess);
    uint32_t none = 0;
    EXPECT_EQ(platform::QueryRegistryValue(currentVersion, u"No such value", nullptr, &none),
              ErrorFileNotFound);
    EXPECT_EQ(platform::CloseRegistryKey(currentVersion), ErrorSuccess);
    RegKey missing = 0;
    EXPECT_EQ(
        platform::OpenRegistryKey(platform::HKeyLocalMachine, std::u16string(PerflibEnglishKeyPath) + u"\\x",
                                  platform::KeyRead, &missing),
        ErrorFileNotFound);
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorInvalidHandle)
        << "a registry status was made the last error";
}

}  // namespace
