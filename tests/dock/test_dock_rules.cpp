// Where a dock drag counts as over a dock site: the hot rectangle of a site
// and the search of the sites in order.
#include "dock/dock_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dock_rules::TScreenRect;
using dock_rules::TSiteGeometry;

// One row of the HotRect table. The site is given as left, top, width, height and side, but the
// hot rectangle as left, top, right and bottom: TopStrip's width of 100 from x = 10 becomes a
// right edge of 110.
struct THotCase {
    const char* name;
    TSiteGeometry site;
    TScreenRect hot;
    std::vector<std::pair<int, int>> inside;
    std::vector<std::pair<int, int>> outside;
};

class HotRect : public ::testing::TestWithParam<THotCase> {};

// The rectangle is compared whole, then probed point by point to pin down its edges: left and top
// belong to it, right and bottom do not. With edges 10 and 110, x = 109 is inside and x = 110 is
// outside.
TEST_P(HotRect, HoldsExactlyItsPoints) {
    const THotCase& c = GetParam();
    const TScreenRect hot = dock_rules::HotRect(c.site);
    EXPECT_EQ(hot, c.hot) << hot.Left << "," << hot.Top << "," << hot.Right << "," << hot.Bottom;
    for (const auto& [x, y] : c.inside) EXPECT_TRUE(dock_rules::Contains(hot, x, y)) << x << "," << y;
    for (const auto& [x, y] : c.outside) EXPECT_FALSE(dock_rules::Contains(hot, x, y)) << x << "," << y;
}

// A site lacking the size across its side gets a strip 4 units thick. Top and left strips start at
// the site's origin, bottom and right strips end just before it: BottomStrip at y = 20 covers 16
// to 19, RightStrip at x = 10 covers 6 to 9. A client site with a width but no height gets an
// empty rectangle, its width dropped as well.
INSTANTIATE_TEST_SUITE_P(
    Sites, HotRect,
    ::testing::Values(
        // A site of width 100 and no height, aligned to the top, at (10, 20).
        THotCase{"TopStrip",
                 {10, 20, 100, 0, TAlign::alTop},
                 {10, 20, 110, 24},
                 {{10, 20}, {109, 23}, {109, 20}, {10, 23}},
                 {{110, 20}, {10, 24}, {9, 20}, {10, 19}}},
        THotCase{"BottomStrip",
                 {10, 20, 100, 0, TAlign::alBottom},
                 {10, 16, 110, 20},
                 {{10, 16}, {109, 19}},
                 {{10, 20}, {10, 15}, {110, 19}}},
        THotCase{"LeftStrip",
                 {10, 20, 0, 50, TAlign::alLeft},
                 {10, 20, 14, 70},
                 {{10, 20}, {13, 69}},
                 {{14, 20}, {10, 70}, {9, 20}}},
        THotCase{"RightStrip",
                 {10, 20, 0, 50, TAlign::alRight},
                 {6, 20, 10, 70},
                 {{6, 20}, {9, 69}},
                 {{10, 20}, {5, 20}, {6, 70}}},
        THotCase{"WholeClientArea",
                 {10, 20, 100, 50, TAlign::alNone},
                 {10, 20, 110, 70},
                 {{10, 20}, {109, 69}},
                 {{110, 20}, {10, 70}, {9, 69}}},
        // A site with a size is hit over its whole area whatever its side.
        THotCase{"SizedTopSite", {10, 20, 100, 50, TAlign::alTop}, {10, 20, 110, 70}, {{50, 60}}, {}},
        THotCase{"ZeroSizedNone", {10, 20, 0, 0, TAlign::alNone}, {10, 20, 10, 20}, {}, {{10, 20}, {9, 19}}},
        THotCase{"ZeroSizedClient", {10, 20, 0, 0, TAlign::alClient}, {10, 20, 10, 20}, {}, {{10, 20}}},
        THotCase{"ClientWithWidthOnly", {10, 20, 100, 0, TAlign::alClient}, {10, 20, 10, 20}, {}, {{10, 20}}},
        // The strip of a top site with no width has no width either.
        THotCase{"ZeroSizedTop", {10, 20, 0, 0, TAlign::alTop}, {10, 20, 10, 24}, {}, {{10, 20}, {10, 23}}},
        THotCase{"NegativeOrigin",
                 {-300, -40, 0, 30, TAlign::alRight},
                 {-304, -40, -300, -10},
                 {{-304, -40}, {-301, -11}},
                 {{-300, -40}, {-305, -40}}}),
    [](const ::testing::TestParamInfo<THotCase>& info) { return std::string(info.param.name); });

TEST(FindSite, TheFirstSiteInOrderWins) {
    const std::vector<TSiteGeometry> sites = {
        {0, 0, 0, 0, TAlign::alNone},        // never hit
        {10, 10, 100, 100, TAlign::alNone},  // overlaps the next one
        {50, 50, 100, 100, TAlign::alNone},
        {10, 200, 100, 0, TAlign::alTop},
    };
    struct Case {
        const char* name;
        int x, y;
        int expected;
    };
    // Sites 1 and 2 share 50 to 109 on both axes, so 60,60 lies in both and the lower index is
    // expected. At 140 site 1 has ended, while site 2 reaches to 149. The strip of site 3 covers y
    // = 200 to 203, so 203 is its last row.
    const Case cases[] = {
        {"in both overlapping sites", 60, 60, 1},
        {"in the later one only", 140, 140, 2},
        {"on a strip", 10, 203, 3},
        {"on the zero-sized site", 0, 0, -1},
        {"in none", 500, 500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dock_rules::FindSite(sites, c.x, c.y), c.expected);
    }
}

// Index 0 is a hit, so callers must compare the result with -1 and not treat zero as nothing
// found.
TEST(FindSite, TheFirstSiteIsIndexZero) {
    const std::vector<TSiteGeometry> sites = {{10, 10, 100, 100, TAlign::alNone}};
    EXPECT_EQ(dock_rules::FindSite(sites, 10, 10), 0);
}

TEST(FindSite, AnEmptyListFindsNothing) {
    EXPECT_EQ(dock_rules::FindSite({}, 0, 0), -1);
}

}  // namespace
