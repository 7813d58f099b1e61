// Auto-reset events and the wait for any of them, through whichever backend
// the tests are built for: what the watcher relies on, the same everywhere.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "support/owned_handles.h"

using platform::Handle;
using platform::NoHandle;
using platform::WaitForAny;

namespace {

using Owned = halvane_test::OwnedHandles;
// A short name for the shared helper, called with a braced list of handles; its result is compared
// with an index into that list.
constexpr auto Wait = halvane_test::WaitFor;

TEST(Event, AWaitThatReportsItResetsIt) {
    Owned owned;
    const Handle first = owned.Add(platform::CreateAutoResetEvent());
    const Handle second = owned.Add(platform::CreateAutoResetEvent());
    ASSERT_NE(first, NoHandle);
    ASSERT_NE(second, NoHandle);
    ASSERT_TRUE(platform::SetEvent(first));
    ASSERT_TRUE(platform::SetEvent(second));
    // Both events are set, yet this wait takes index 0 and resets that one alone, so the next wait
    // still finds the second event and answers 1.
    EXPECT_EQ(Wait({first, second}), 0u) << "the lowest signalled index comes first";
    EXPECT_EQ(Wait({first, second}), 1u) << "the first event was not reset by its wait";
    // Two sets before a wait count as one. Had the second been kept, index 0 would still be
    // signalled in the last wait and would win over the first event at index 1.
    ASSERT_TRUE(platform::SetEvent(second));
    ASSERT_TRUE(platform::SetEvent(second));
    EXPECT_EQ(Wait({second}), 0u);
    ASSERT_TRUE(platform::SetEvent(first));
    EXPECT_EQ(Wait({second, first}), 1u) << "set twice, the event was reported twice";
}

TEST(Event, SettingNoHandleFails) {
    // Cleared first, so that the code read below can only come from the failed call.
    platform::SetLastError(0);
    EXPECT_FALSE(platform::SetEvent(NoHandle));
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorInvalidHandle);
}

TEST(Wait, SixtyFourHandlesFitOneWait) {
    Owned owned;
    std::vector<Handle> events;
    for (uint32_t i = 0; i < platform::MaximumWaitObjects; ++i) {
        events.push_back(owned.Add(platform::CreateAutoResetEvent()));
        ASSERT_NE(events.back(), NoHandle);
    }
    // Just the last of the handles is signalled, so the wait has to cover the whole array: with 64
    // handles the answer is 63.
    ASSERT_TRUE(platform::SetEvent(events.back()));
    EXPECT_EQ(WaitForAny(events.data(), platform::MaximumWaitObjects), platform::MaximumWaitObjects - 1);
}

}  // namespace
