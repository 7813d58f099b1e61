/*
 * Checks the arithmetic of a fade by itself, with no thread, form or clock. StepCount turns a
 * duration and a delay into a number of steps, StepDelta spreads the distance over them, and
 * StepValue applies one step to an alpha byte. FadeValues is checked for the whole list these lead
 * to, including the closing jump to the target.
 */
#include "alphaform/fade_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FadeRow {
    const char* name;
    uint8_t from;
    uint8_t to;
    int delta;
    std::vector<uint8_t> values;
};

class FadeTable : public ::testing::TestWithParam<FadeRow> {};

// From 50 to 255 the distance is 205, and 205 / 4 gives 51. Four steps reach 254, and a fifth
// value sets 255 to make up for the remainder.
TEST_P(FadeTable, ValuesOfAnUninterruptedFade) {
    const FadeRow& row = GetParam();
    ASSERT_EQ(fade::StepCount(200, 50), 4);
    EXPECT_EQ(fade::StepDelta(row.to, row.from, 4), row.delta);
    EXPECT_EQ(fade::FadeValues(row.from, row.to, 200, 50), row.values);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FadeTable,
    ::testing::Values(FadeRow{"Shown_to_active", 50, 255, 51, {101, 152, 203, 254, 255}},
                      FadeRow{"Active_to_inactive", 255, 128, -31, {224, 193, 162, 131, 128}},
                      FadeRow{"Active_to_faint", 255, 50, -51, {204, 153, 102, 51, 50}},
                      FadeRow{"Inactive_to_faint", 128, 50, -19, {109, 90, 71, 52, 50}},
                      FadeRow{"Inactive_to_active", 128, 255, 31, {159, 190, 221, 252, 255}},
                      FadeRow{"Faint_to_inactive", 50, 128, 19, {69, 88, 107, 126, 128}}),
    [](const ::testing::TestParamInfo<FadeRow>& info) { return std::string(info.param.name); });

// A partial step is dropped, so 230 / 50 gives 4 and 49 / 50 gives 0. A delay of zero or less and
// a negative duration give 0 as well, not a negative count.
TEST(FadeSteps, StepCountIsIntegerDivisionAndNeverDividesByZero) {
    struct Case {
        int duration, delay, steps;
    };
    const Case cases[] = {{200, 50, 4}, {230, 50, 4}, {49, 50, 0}, {0, 50, 0}, {200, 0, 0},
                          {200, -5, 0}, {5, 1, 5},    {1, 1, 1},   {-5, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.delay));
        EXPECT_EQ(fade::StepCount(c.duration, c.delay), c.steps);
    }
}

TEST(FadeSteps, ZeroStepsSetTheTargetInOneGo) {
    EXPECT_EQ(fade::FadeValues(50, 255, 30, 50), std::vector<uint8_t>{255});
}

// From 0 to 200 the delta is exactly 50, so the fourth step lands on the target and no fifth value
// follows.
TEST(FadeSteps, DeltaTruncatesTowardsZeroAndExactFadesNeedNoFinalJump) {
    EXPECT_EQ(fade::StepDelta(0, 3, 4), 0);   // -3/4
    EXPECT_EQ(fade::StepDelta(10, 3, 4), 1);  // 7/4
    EXPECT_EQ(fade::FadeValues(0, 200, 200, 50), (std::vector<uint8_t>{50, 100, 150, 200}));
}

// The result is kept to a byte: 250 + 10 is 260, which becomes 4, and 5 - 10 is -5, which becomes
// 251.
TEST(FadeSteps, AStepWrapsModulo256) {
    EXPECT_EQ(fade::StepValue(250, 10), 4);
    EXPECT_EQ(fade::StepValue(5, -10), 251);
    EXPECT_EQ(fade::StepValue(128, -31), 97);
}

}  // namespace
