// The last error and the system's texts for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/platform.h"

namespace {

TEST(SystemErrorText, IsTheSystemsTextWithoutTheLineBreak) {
    const std::string denied = platform::SystemErrorText(platform::ErrorAccessDenied);
    // Wine words it differently from Windows, so only its shape is checked.
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(denied.back(), '\n');
    EXPECT_NE(denied.back(), '\r');
    EXPECT_NE(platform::SystemErrorText(platform::ErrorAccessDenied),
              platform::SystemErrorText(platform::ErrorInvalidHandle));
    // A code the system has no text for: an empty text, shown as such.
    EXPECT_EQ(platform::SystemErrorText(0xDEADBEEF), "");
}

TEST(LastError, IsTheSystemsOwnAndEachThreadHasItsOwn) {
    // A failed call's error is there without any help from the backend.
    ASSERT_EQ(::OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
    EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(ERROR_INVALID_PARAMETER));

    platform::SetLastError(platform::ErrorAccessDenied);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(platform::ErrorAccessDenied));

    platform::SetLastError(platform::ErrorAccessDenied, "Handed over from the watcher.");
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorAccessDenied);
    EXPECT_EQ(platform::GetLastError().text, "Handed over from the watcher.");
    EXPECT_EQ(platform::LastErrorText(), "Handed over from the watcher.");

    // Each thread has its own. Starting and joining a thread are system
    // calls, which may reset this thread's last error, as any call may.
    platform::SystemError otherThread{1, "unset"};
    std::thread([&] {
        otherThread = platform::GetLastError();
        platform::SetLastError(platform::ErrorMoreData, "From the other thread.");
    }).join();
    EXPECT_EQ(otherThread.code, 0u);
    EXPECT_EQ(otherThread.text, "");
    EXPECT_NE(platform::GetLastError().code, platform::ErrorMoreData);
    EXPECT_NE(platform::LastErrorText(), "From the other thread.");

    // A later failure of the system's own replaces a handed-over text.
    platform::SetLastError(platform::ErrorAccessDenied, "Handed over from the watcher.");
    ::SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(platform::GetLastError().text, "");
    EXPECT_EQ(platform::LastErrorText(), platform::SystemErrorText(platform::ErrorInvalidHandle));
}

}  // namespace
