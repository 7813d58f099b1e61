// The C runtime's local time conversion.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/platform.h"

namespace {

TEST(LocalTimeOf, ConvertsAsTheCRuntimeDoes) {
    constexpr std::time_t OneYearOn = 365 * 86400;  // 1 January 1971 UTC, in every time zone after 1970
    std::tm tm{};
    ASSERT_TRUE(platform::LocalTimeOf(OneYearOn, tm));
    std::tm copy = tm;
    EXPECT_EQ(std::mktime(&copy), OneYearOn);
    EXPECT_FALSE(platform::LocalTimeOf(-1, tm)) << "the C runtime converts no time before 1970";
}

}  // namespace
