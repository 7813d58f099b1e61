// A power-off request that cannot reach any login manager (the tests' bus is
// a socket nobody serves).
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

// The test bus address names a socket nobody serves: the request cannot be
// made, and the reason is the last error.
TEST(PowerOff, UnreachableBusIsAFailureWithItsReason) {
    platform::SetLastError(platform::ErrorSuccess);
    EXPECT_FALSE(platform::PowerOff(0x19));
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorNoMessageBus);
    EXPECT_FALSE(platform::LastErrorText().empty());
    EXPECT_NE(platform::LastErrorText(), "The operation completed successfully.");
    // The socket is missing (ENOENT, 2): the errno's own text, not the text
    // of the Windows status code that has the same number.
    EXPECT_EQ(platform::LastErrorText(), "Cannot connect to the system bus: No such file or directory");
}

}  // namespace
