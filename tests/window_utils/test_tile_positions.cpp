/*
 * Checks tile placement over a form from a table of sizes and expected positions, then checks the
 * lookup from numeric resource ids to paths.
 */
#include "window_utils/tile_positions.h"

#include <gtest/gtest.h>

#include <vector>

#include "window_utils/resource_ids.h"

namespace {

struct TileRow {
    // Becomes the test name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    int tileWidth, tileHeight, formWidth, formHeight;
    std::vector<TTilePos> positions;
};

class TileTable : public ::testing::TestWithParam<TileRow> {};

TEST_P(TileTable, Positions) {
    const TileRow& row = GetParam();
    // Vector equality makes order part of the contract: left to right, then down.
    EXPECT_EQ(TilePositions(row.tileWidth, row.tileHeight, row.formWidth, row.formHeight), row.positions);
}

// A tile is expected wherever its origin lies inside the form, even if it overhangs: height 100
// gives rows at 0, 48 and 96.
INSTANTIATE_TEST_SUITE_P(
    Forms, TileTable,
    ::testing::Values(
        TileRow{
            "Form_310x100", 300, 48, 310, 100, {{0, 0}, {300, 0}, {0, 48}, {300, 48}, {0, 96}, {300, 96}}},
        TileRow{"Exactly_one_tile", 300, 48, 300, 48, {{0, 0}}},
        TileRow{"One_pixel_past_a_tile", 300, 48, 301, 49, {{0, 0}, {300, 0}, {0, 48}, {300, 48}}},
        TileRow{"Smaller_than_the_tile", 300, 48, 20, 10, {{0, 0}}}, TileRow{"Empty_form", 300, 48, 0, 0, {}},
        TileRow{"Zero_width_tile", 0, 48, 310, 100, {}}, TileRow{"Zero_height_tile", 300, 0, 310, 100, {}},
        TileRow{"Negative_tile", -1, -1, 310, 100, {}},
        TileRow{"One_pixel_tile", 1, 1, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<TileRow>& info) { return std::string(info.param.name); });

// Unknown ids must yield a null pointer, not an empty string.
TEST(ResourcePath, NumberedResourcesAndUnknownIds) {
    EXPECT_STREQ(ResourcePath(8000), ":/resources/tick.wav");
    EXPECT_STREQ(ResourcePath(8001), ":/resources/tile.bmp");
    EXPECT_EQ(ResourcePath(8002), nullptr);
    EXPECT_EQ(ResourcePath(0), nullptr);
}

}  // namespace
