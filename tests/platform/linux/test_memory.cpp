// Giving the heap's free memory back: pages freed in the middle of the heap
// stay resident until the heap is trimmed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

// The resident size of this process, in bytes (/proc/self/statm).
long ResidentBytes() {
    long size = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

TEST(ReturnFreeMemory, GivesBackWhatTheHeapHoldsFree) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own free memory";
#endif
    // 16 MiB in small blocks, each written so that its pages are resident;
    // the last block stays, so that freeing the others trims nothing by itself.
    constexpr size_t Block = 4000, Count = 4096;
    std::vector<char*> blocks;
    for (size_t i = 0; i < Count; ++i) {
        blocks.push_back(new char[Block]);
        std::memset(blocks.back(), 1, Block);
    }
    for (size_t i = 0; i + 1 < Count; ++i) delete[] blocks[i];
    const long held = ResidentBytes();
    platform::ReturnFreeMemory();
    const long after = ResidentBytes();
    delete[] blocks.back();
    ASSERT_GT(held, 0);
    EXPECT_LT(after, held - static_cast<long>(Block * Count / 2)) << "held " << held << ", after " << after;
}

}  // namespace
