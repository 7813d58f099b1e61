// The readers of /proc's activity counters, over texts as kernels write them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/activity_parse.h"

namespace {

using platform::DeviceBytes;

// Fixed texts go through the three parsers, so no result depends on the machine. The CPU and
// network parsers also report whether the text was usable, and both answers are tested; the disk
// parser is judged by its list alone. Malformed lines stand among good ones to show that they are
// skipped without losing their neighbours. In the CPU cases the guest time, 11 in the first, is in
// neither sum, because the kernel already counts it as user time.
TEST(ProcStatCpu, BusyIsAllButIdleAndIoWait) {
    const struct {
        const char* name;
        const char* text;
        bool ok;
        uint64_t busy, total;
    } cases[] = {
        {"Kernel6", "cpu  591344 7 90716 1019121 581 3 372 368 11 0\ncpu0 1 2 3 4 5 6 7 8 9 10\n", true,
         591344 + 7 + 90716 + 3 + 372 + 368, 591344 + 7 + 90716 + 1019121 + 581 + 3 + 372 + 368},
        {"OldKernelFourFields", "cpu 10 20 30 40\n", true, 60, 100},
        {"NotTheFirstLine", "intr 5\ncpu 1 0 1 8 0\n", true, 2, 10},
        {"FiveFieldsWithIoWait", "cpu 10 0 10 70 10\n", true, 20, 100},
        {"FieldTooLongFor64Bits", "cpu 18446744073709551616 1 1 1\n", false, 0, 0},
        {"FieldWithTextAfterItsDigits", "cpu 10x 20 30 40\n", false, 0, 0},
        {"PerCpuLinesOnly", "cpu0 1 2 3 4\n", false, 0, 0},
        {"TooFewFields", "cpu 1 2 3\n", false, 0, 0},
        {"NotNumbers", "cpu a b c d\n", false, 0, 0},
        {"Empty", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t busy = 0, total = 0;
        ASSERT_EQ(platform::ParseProcStatCpu(c.text, busy, total), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(busy, c.busy);
        EXPECT_EQ(total, c.total);
    }
}

// Both header lines are needed: a test below cuts the text after the first and expects a refusal,
// while the two together are a valid table without interfaces.
constexpr char NetDevHeader[] =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
    "carrier compressed\n";

TEST(ProcNetDev, ReceivedAndSentPerInterfaceWithoutLoopback) {
    // The first and ninth numbers, received and sent bytes, are added: eth0 gives 1000 + 234 =
    // 1234, even with no space after its colon. Nine numbers are enough, so "short" stays, while
    // "broken" and the line without a name are dropped. The last line counts though no newline
    // ends it.
    const std::string text = std::string(NetDevHeader) +
                             "    lo: 4267 49 0 0 0 0 0 0 4267 49 0 0 0 0 0 0\n"
                             "  eth0:1000 10 0 0 0 0 0 0 234 3 0 0 0 0 0 0\n"
                             "wlp2s0: 18446744073709551615 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                             " broken: 1 2\n"
                             "   : 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"
                             "short: 1 0 0 0 0 0 0 0 2\n"
                             "no colon here\n"
                             "veth-a: 5 0 0 0 0 0 0 0 6 0 0 0 0 0 0 0";
    // The entry put in beforehand must be gone afterwards, so the parser has to replace the list
    // and not add to it.
    std::vector<DeviceBytes> interfaces{{"stale", 1}};
    ASSERT_TRUE(platform::ParseProcNetDev(text, interfaces));
    const std::vector<DeviceBytes> expected{
        {"eth0", 1234}, {"wlp2s0", 18446744073709551615ull}, {"short", 3}, {"veth-a", 11}};
    EXPECT_EQ(interfaces, expected);
    EXPECT_FALSE(platform::ParseProcNetDev("", interfaces));
    const std::string firstHeaderLine(NetDevHeader, std::string_view(NetDevHeader).find('\n') + 1);
    EXPECT_FALSE(platform::ParseProcNetDev(firstHeaderLine, interfaces));
    EXPECT_TRUE(platform::ParseProcNetDev(NetDevHeader, interfaces));
    EXPECT_TRUE(interfaces.empty());
}

TEST(ProcDiskStats, SectorsReadAndWrittenInBytes) {
    // Behind the name, the third and seventh numbers are sectors read and written, in units of 512
    // bytes whatever the device: nvme0n1p1 gives (8 + 16) * 512 = 12288. The sdb line ends right
    // at the seventh and still counts, while sda stops too early and the line before cciss has no
    // name. A device with only zeros is kept.
    const char* text =
        "   7       0 loop0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
        " 259       0 nvme0n1 1000 0 2048 50 200 0 4096 70 0 100 120 0 0 0 0 0 0\n"
        " 259       1 nvme0n1p1 10 0 8 1 2 0 16 1 0 1 2\n"
        "   8       0 sda 1 2\n"
        "   9       0\n"
        " 104       0 cciss/c0d0 1 0 1 0 1 0 1 0 0 0 0\n"
        "   8      16 sdb 4 0 6 0 4 0 10\n";
    std::vector<DeviceBytes> devices;
    platform::ParseProcDiskStats(text, devices);
    const std::vector<DeviceBytes> expected{{"loop0", 0},
                                            {"nvme0n1", (2048 + 4096) * 512},
                                            {"nvme0n1p1", 24 * 512},
                                            {"cciss/c0d0", 1024},
                                            {"sdb", 16 * 512}};
    EXPECT_EQ(devices, expected);
}

}  // namespace
