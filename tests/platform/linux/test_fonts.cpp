// Reading the font configuration ahead of the first font: one reader at a
// time, and none left once the wait has returned.
#include <gtest/gtest.h>

#include <dirent.h>

#include <thread>

#include "platform/platform.h"

namespace {

// The threads of this process (/proc/self/task).
int ThreadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

TEST(FontConfiguration, OneReaderAndNoneAfterTheWait) {
    // Nothing is being read: the wait returns at once.
    platform::WaitForFontConfiguration();
    // A thread started and ended first: a thread the runtime adds with the
    // first one (the thread sanitizer's own) is then in the count before.
    std::thread([] {}).join();
    const int before = ThreadCount();
    ASSERT_GT(before, 0);
    platform::StartReadingFontConfiguration();
    platform::StartReadingFontConfiguration();
    EXPECT_LE(ThreadCount(), before + 1) << "a second reader while one reads";
    platform::WaitForFontConfiguration();
    EXPECT_EQ(ThreadCount(), before) << "the reader outlived the wait";
    // Read again later, as a second window's start would: the same again.
    platform::StartReadingFontConfiguration();
    platform::WaitForFontConfiguration();
    EXPECT_EQ(ThreadCount(), before);
}

}  // namespace
