// The Linux registry backend: the counter-name table and the performance
// data built from /proc, read back through the walk of the process list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dlg_config/perf_data.h"
#include "platform/platform.h"
#include "support/named_child.h"

// These tests read process data on Linux through registry-style calls and check it against real
// children and /proc. A query gives a raw block of bytes, ReadProcessInstances turns it into pairs
// of name and id, and the small list helpers search those. The performance root is queried without
// being opened first, yet closing it has an effect: a block kept from a refused query is dropped.
// Tests that care about fresh data therefore depend on the order of query, retry and close.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::ErrorFileNotFound;
using platform::ErrorMoreData;
using platform::ErrorSuccess;

// The path has to end in its three-digit language code, since a case below cuts exactly three
// characters off and puts 010 in their place.
const std::u16string PerflibPath = u"software\\microsoft\\windows nt\\currentversion\\perflib\\009";

using halvane_test::NamedChild;

// Asks for the size with a null buffer, then reads. An empty result stands for a failure of either
// step or for ten reads in a row that were too small.
std::vector<uint8_t> QueryAll(platform::RegKey key, const std::u16string& value) {
    // The process table may grow between the size query and the read.
    for (int attempt = 0; attempt < 10; ++attempt) {
        uint32_t size = 0;
        if (platform::QueryRegistryValue(key, value, nullptr, &size) != ErrorSuccess) return {};
        // The 4096 spare bytes take in processes started since the size was asked for, so that
        // most growth needs no second round. The resize after success cuts the vector back to the
        // size reported.
        std::vector<uint8_t> data(size + 4096);
        size = static_cast<uint32_t>(data.size());
        const uint32_t status = platform::QueryRegistryValue(key, value, data.data(), &size);
        if (status == ErrorSuccess) {
            data.resize(size);
            return data;
        }
        if (status != ErrorMoreData) return {};
    }
    return {};
}

// Takes a block and parses it without the process ownId; 0 leaves nobody out. A block that can't
// be parsed also comes back as an empty list, so a test that only looks for absent entries should
// first assert that the list isn't empty.
std::vector<ProcessInstance> ListedProcesses(uint32_t ownId) {
    const std::vector<uint8_t> block = QueryAll(platform::HKeyPerformanceData, u"230");
    const auto pairs = ReadProcessInstances(block.data(), block.size(), IdProcessCounterIndex, ownId);
    return pairs.value_or(std::vector<ProcessInstance>{});
}

bool Lists(const std::vector<ProcessInstance>& list, const std::u16string& name, uint32_t id) {
    return std::find(list.begin(), list.end(), ProcessInstance{name, id}) != list.end();
}

// Searches by id alone, for tests that want a process absent under whatever name.
bool ListsId(const std::vector<ProcessInstance>& list, uint32_t id) {
    return std::any_of(list.begin(), list.end(), [id](const ProcessInstance& p) { return p.id == id; });
}

TEST(LinuxRegistry, OpensOnlyThePerflibEnglishKey) {
    struct Case {
        const char* name;
        platform::RegKey root;
        std::u16string path;
        bool opens;
    };
    const Case cases[] = {
        {"perflib_009", platform::HKeyLocalMachine, PerflibPath, true},
        {"letter_case_ignored", platform::HKeyLocalMachine,
         u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009", true},
        {"other_language", platform::HKeyLocalMachine, PerflibPath.substr(0, PerflibPath.size() - 3) + u"010",
         false},
        {"longer_path", platform::HKeyLocalMachine, PerflibPath + u"\\x", false},
        {"empty_path", platform::HKeyLocalMachine, u"", false},
        {"performance_root", platform::HKeyPerformanceData, PerflibPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RegKey key = 0;
        const uint32_t status = platform::OpenRegistryKey(c.root, c.path, platform::KeyRead, &key);
        if (c.opens) {
            EXPECT_EQ(status, ErrorSuccess);
            EXPECT_EQ(platform::CloseRegistryKey(key), ErrorSuccess);
        } else {
            EXPECT_NE(status, ErrorSuccess);
        }
    }
    platform::RegKey key = 0;
    // The loop above accepts any failure status; this call pins down which one an unknown path
    // gives.
    EXPECT_EQ(
        platform::OpenRegistryKey(platform::HKeyLocalMachine, PerflibPath + u"\\x", platform::KeyRead, &key),
        ErrorFileNotFound);
}

TEST(LinuxRegistry, CounterTableNamesTheProcessObjectAndItsIdCounter) {
    platform::RegKey key = 0;
    ASSERT_EQ(platform::OpenRegistryKey(platform::HKeyLocalMachine, PerflibPath, platform::KeyRead, &key),
              ErrorSuccess);
    uint32_t size = 0;
    ASSERT_EQ(platform::QueryRegistryValue(key, u"Counters", nullptr, &size), ErrorSuccess);
    ASSERT_GT(size, 0u);
    // Sizes are counted in bytes while the text is in 16-bit units, so an odd size would mean half
    // a character.
    ASSERT_EQ(size % 2, 0u);

    // One unit short is the closest a buffer can come to fitting, which catches a size check that
    // is off by one character.
    std::vector<uint8_t> small(size - 2);
    uint32_t smallSize = static_cast<uint32_t>(small.size());
    EXPECT_EQ(platform::QueryRegistryValue(key, u"Counters", small.data(), &smallSize), ErrorMoreData);
    EXPECT_EQ(smallSize, size) << "the size it needs";

    std::vector<uint8_t> bytes(size);
    uint32_t length = size;
    ASSERT_EQ(platform::QueryRegistryValue(key, u"Counters", bytes.data(), &length), ErrorSuccess);
    ASSERT_EQ(length, size);
    std::vector<char16_t> units(size / 2);
    // The low byte comes first: the bytes 0x32 0x00 give 0x0032, the digit 2. The shift binds
    // tighter than the bitwise or, so only the high byte is moved.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    EXPECT_EQ(units.back(), u'\0');
    EXPECT_EQ(units[units.size() - 2], u'\0') << "the list ends with an empty string";
    const ProcessCounters counters = FindProcessCounters(units.data(), units.size());
    // The object's index stays text because it is passed on as the value name in later queries,
    // while the counter's index is compared as a number.
    EXPECT_EQ(counters.processIndex, u"230");
    EXPECT_EQ(counters.idProcessIndex, 784u);

    EXPECT_EQ(platform::QueryRegistryValue(key, u"Help", nullptr, &size), ErrorFileNotFound);
    EXPECT_EQ(platform::CloseRegistryKey(key), ErrorSuccess);
}

class LinuxPerformanceData : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the directory name keeps test programs running at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() / ("halvane-registry-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        fs::create_symlink("/bin/sleep", dir_ / "halvane-link");
    }
    // Removing the tree deletes the symlink itself and doesn't follow it to /bin/sleep.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(LinuxPerformanceData, ListsRunningProcessesByTheirNames) {
    // One child named by its first command-line word, one by the link it was
    // started through, one whose name holds parentheses.
    const NamedChild byArgv0("/bin/sleep", (dir_ / "halvane-argv0").string());
    const NamedChild byLink((dir_ / "halvane-link").string(), "halvane-link");
    // The kernel writes the name between parentheses in /proc/<pid>/stat, so a name with its own
    // closing one shows whether the fields behind it are still found.
    const NamedChild parenthesised("/bin/sleep", "/x/halvane(b)");
    ASSERT_GT(byArgv0.Pid(), 0u);
    ASSERT_GT(byLink.Pid(), 0u);
    ASSERT_GT(parenthesised.Pid(), 0u);

    const auto own = static_cast<uint32_t>(getpid());
    const std::vector<ProcessInstance> all = ListedProcesses(0);
    EXPECT_TRUE(Lists(all, u"halvane-argv0", byArgv0.Pid()));
    EXPECT_TRUE(Lists(all, u"halvane-link", byLink.Pid()));
    EXPECT_TRUE(Lists(all, u"halvane(b)", parenthesised.Pid()));
    EXPECT_TRUE(Lists(all, u"test_linux_registry", own)) << "the block holds the caller too";

    const std::vector<ProcessInstance> others = ListedProcesses(own);
    EXPECT_FALSE(ListsId(others, own));
    EXPECT_TRUE(Lists(others, u"halvane-argv0", byArgv0.Pid()));
}

TEST_F(LinuxPerformanceData, LeavesOutKernelThreads) {
    const std::vector<ProcessInstance> all = ListedProcesses(0);
    // Without this, a failed query would give an empty list and the loop below would pass having
    // checked nothing.
    ASSERT_FALSE(all.empty());
    for (const ProcessInstance& process : all) {
        std::ifstream stat("/proc/" + std::to_string(process.id) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;  // ended since
        // The name may itself hold spaces and parentheses, so the fields are counted from the last
        // closing one. From "42 (a) b) S 1" this leaves "S 1", the 2 stepping over the parenthesis
        // and the space.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string state;
        unsigned long ppid = 0, flags = 0;
        long skip = 0;
        // Four fields lie between the parent's id and the flags: process group, session, terminal
        // and the terminal's foreground group. The last can be -1, which the signed variable
        // holds.
        fields >> state >> ppid >> skip >> skip >> skip >> skip >> flags;
        SCOPED_TRACE("pid " + std::to_string(process.id));
        EXPECT_EQ(flags & 0x00200000ul, 0u) << "PF_KTHREAD";
        EXPECT_NE(ppid, 2u) << "child of kthreadd";
    }
    std::ifstream kthreadd("/proc/2/comm");
    std::string comm;
    // Inside a container, id 2 may be an ordinary process that belongs in the list, so the check
    // applies only if it really is kthreadd.
    if (std::getline(kthreadd, comm) && comm == "kthreadd") {
        EXPECT_FALSE(ListsId(all, 2));
    }
}

TEST_F(LinuxPerformanceData, SmallBufferAnswersMoreDataWithTheSizeNeeded) {
    const std::vector<uint8_t> block = QueryAll(platform::HKeyPerformanceData, u"230");
    ASSERT_GE(block.size(), 8u);
    for (uint32_t given : {0u, 8u, static_cast<uint32_t>(block.size() / 2)}) {
        SCOPED_TRACE("buffer of " + std::to_string(given) + " bytes");
        // The extra byte is a guard that must keep its 0xAB. It also gives the buffer of 0 bytes a
        // real address, since a null pointer would ask for the size only.
        std::vector<uint8_t> buffer(given + 1, 0xAB);
        uint32_t size = given;
        EXPECT_EQ(platform::QueryRegistryValue(platform::HKeyPerformanceData, u"230", buffer.data(), &size),
                  ErrorMoreData);
        EXPECT_GT(size, given);
        EXPECT_EQ(buffer[given], 0xAB) << "nothing written beyond the buffer";
    }
    uint32_t size = 0;
    EXPECT_EQ(platform::QueryRegistryValue(platform::HKeyPerformanceData, u"Global", nullptr, &size),
              ErrorFileNotFound);
    EXPECT_EQ(platform::CloseRegistryKey(platform::HKeyPerformanceData), ErrorSuccess);
}

TEST_F(LinuxPerformanceData, RetryAfterMoreDataReadsTheSameSnapshotUntilTheKeyIsClosed) {
    // The refused query's block answers the retry, so a refill reads /proc
    // once however often its buffer grows; closing the key ends it.
    uint32_t size = 8;
    std::vector<uint8_t> small(size);
    ASSERT_EQ(platform::QueryRegistryValue(platform::HKeyPerformanceData, u"230", small.data(), &size),
              ErrorMoreData);
    const NamedChild later("/bin/sleep", "halvane-later");
    ASSERT_GT(later.Pid(), 0u);
    // Exactly the reported size, with no slack: this is enough only because the retry gets the
    // kept block, which the child started meanwhile can't have made longer.
    std::vector<uint8_t> block(size);
    ASSERT_EQ(platform::QueryRegistryValue(platform::HKeyPerformanceData, u"230", block.data(), &size),
              ErrorSuccess);
    const auto snapshot = ReadProcessInstances(block.data(), size, IdProcessCounterIndex, 0);
    ASSERT_TRUE(snapshot.has_value());
    // By name and id: under load the id may have belonged to a process that
    // was in the snapshot and has ended since.
    EXPECT_FALSE(Lists(*snapshot, u"halvane-later", later.Pid())) << "started after the refused query";
    EXPECT_EQ(platform::CloseRegistryKey(platform::HKeyPerformanceData), ErrorSuccess);
    // The same child that was absent from the kept block has to appear now, which shows that the
    // close led to a new reading of /proc.
    EXPECT_TRUE(Lists(ListedProcesses(0), u"halvane-later", later.Pid()));
}

TEST(LinuxRegistry, ImageNamesCarryNoSuffix) {
    EXPECT_EQ(std::u16string(platform::ImageSuffix()), u"");
}

}  // namespace
