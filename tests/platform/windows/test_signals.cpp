// The requests to end the program, as an event the window waits for. Wine
// runs the tests without a console, so no control event can be raised here:
// what is checked is the handle the window is given.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(TerminationSignals, OneWaitableHandleNotSetUntilARequestArrives) {
    const platform::Handle handle = platform::CatchTerminationSignals();
    ASSERT_NE(handle, platform::NoHandle);
    EXPECT_EQ(platform::CatchTerminationSignals(), handle) << "a second catch gave another handle";
    EXPECT_EQ(platform::WaitForAnyFor(&handle, 1, 0), platform::WaitTimeout);
    EXPECT_FALSE(platform::TakeTerminationSignals(handle));
    platform::ReleaseTerminationSignals();
    EXPECT_EQ(platform::CatchTerminationSignals(), handle) << "the handle does not stay for the next catch";
    EXPECT_EQ(platform::WaitForAnyFor(&handle, 1, 0), platform::WaitTimeout);
    platform::ReleaseTerminationSignals();
    EXPECT_FALSE(platform::TakeTerminationSignals(platform::NoHandle));
}

}  // namespace
