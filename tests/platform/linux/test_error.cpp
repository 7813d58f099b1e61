// The last error of each thread and the text of a status code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/scopes.h"

namespace {

// Each code is turned into text and compared with either a fixed Windows sentence or what strerror
// gives for the same errno value. The codes share one number space, so a Windows code that has its
// own text takes precedence over an errno of equal value.
TEST(SystemErrorText, WindowsCodesHaveTheirOwnTextsOthersAreErrno) {
    const struct {
        uint32_t code;
        std::string text;
    } cases[] = {
        {platform::ErrorSuccess, "The operation completed successfully."},
        {platform::ErrorFileNotFound, "The system cannot find the file specified."},
        {platform::ErrorAccessDenied, "Access is denied."},
        {platform::ErrorInvalidHandle, "The handle is invalid."},
        {platform::ErrorInvalidParameter, "The parameter is incorrect."},
        {platform::ErrorMoreData, "More data is available."},
        {EPERM, std::strerror(EPERM)},
        {ECONNREFUSED, std::strerror(ECONNREFUSED)},
        {ETIMEDOUT, std::strerror(ETIMEDOUT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(platform::SystemErrorText(c.code), c.text);
    }
    // For a code outside the table only some text is required, not a particular wording.
    EXPECT_FALSE(platform::SystemErrorText(0x7FFFFFFF).empty());
}

TEST(LastError, OwnTextWinsAndEachThreadHasItsOwn) {
    platform::SetLastError(platform::ErrorAccessDenied);
    EXPECT_EQ(platform::LastErrorText(), "Access is denied.");
    platform::SetLastError(EACCES, "Interactive authentication required.");
    EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(EACCES));
    EXPECT_EQ(platform::LastErrorText(), "Interactive authentication required.");

    std::string otherThread;
    // The new thread reads before it writes, so it must see the initial success state and not this
    // thread's error. Its own ErrorMoreData must then leave this thread's text alone. The join
    // comes before otherThread is read, which keeps the two threads from racing on it.
    std::thread([&] {
        otherThread = platform::LastErrorText();
        platform::SetLastError(platform::ErrorMoreData);
    }).join();
    EXPECT_EQ(otherThread, "The operation completed successfully.");
    EXPECT_EQ(platform::LastErrorText(), "Interactive authentication required.");

    platform::SetLastError(platform::ErrorInvalidHandle);  // a code alone drops the old text
    EXPECT_EQ(platform::LastErrorText(), "The handle is invalid.");
}

}  // namespace
