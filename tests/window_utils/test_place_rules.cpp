// Where PlaceForm puts a 300 x 200 form with the work-area limits
// (1920, 1080): every placement bit with and without a reference window,
// the order of precedence, the halving and the frame correction.
#include "window_utils/place_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

struct PlaceRow {
    const char* name;
    uint32_t placement;
    std::optional<TRect> reference;
    TPoint expected;
    int32_t frameInset = 0;  // the visible frame reaches this far beyond the window on every side
};

class PlaceTable : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(PlaceTable, PlacesTheForm) {
    const PlaceRow& row = GetParam();
    TPlacement place;
    place.width = 300;
    place.height = 200;
    place.reference = row.reference;
    place.limitRight = 1920;
    place.limitBottom = 1080;
    const int32_t k = row.frameInset;
    place.frame = {-k, -k, 300 + k, 200 + k};
    const std::optional<TPoint> at = PlaceForm(place, row.placement);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, row.expected);
}

constexpr TRect Ref = {100, 100, 500, 400};

INSTANTIATE_TEST_SUITE_P(
    Placements, PlaceTable,
    ::testing::Values(
        PlaceRow{"Centred_on_ref", pfCentred, Ref, {150, 150}},
        PlaceRow{"Centred_without_ref", pfCentred, std::nullopt, {810, 440}},
        // c + W reaches the limit: X = limit - W.
        PlaceRow{"Centred_at_the_right_limit", pfCentred, TRect{1700, 100, 2000, 400}, {1620, 150}},
        PlaceRow{"Centred_never_left_of_zero", pfCentred, TRect{-200, -100, 0, 0}, {0, 0}},
        // (299 - 300) halved is -1, not 0.
        PlaceRow{"Halving_rounds_down", pfCentred, TRect{100, 100, 399, 300}, {99, 100}},
        PlaceRow{"Left_of_and_below", pfLeftOf | pfBelow, TRect{700, 100, 900, 400}, {400, 400}},
        PlaceRow{"Left_of_clamped_at_zero_and_below_at_the_limit",
                 pfLeftOf | pfBelow,
                 TRect{100, 100, 500, 950},
                 {0, 880}},
        PlaceRow{"Lefts_and_tops_aligned", pfLeftsAligned | pfTopsAligned, Ref, {100, 100}},
        PlaceRow{"Lefts_and_tops_aligned_clamped",
                 pfLeftsAligned | pfTopsAligned,
                 TRect{-50, -20, 500, 400},
                 {0, 0}},
        PlaceRow{"Right_of_and_above", pfRightOf | pfAbove, TRect{100, 500, 500, 700}, {500, 300}},
        PlaceRow{"Right_of_at_the_limit_and_above_clamped",
                 pfRightOf | pfAbove,
                 TRect{100, 100, 1700, 400},
                 {1620, 0}},
        PlaceRow{"Rights_and_bottoms_aligned", pfRightsAligned | pfBottomsAligned, Ref, {200, 200}},
        PlaceRow{"Rights_and_bottoms_aligned_past_the_limits",
                 pfRightsAligned | pfBottomsAligned,
                 TRect{100, 100, 2300, 1100},
                 {1620, 880}},
        PlaceRow{"Without_ref_left_and_top", pfLeftOf | pfAbove, std::nullopt, {0, 0}},
        PlaceRow{"Without_ref_aligned_left_and_top", pfLeftsAligned | pfTopsAligned, std::nullopt, {0, 0}},
        PlaceRow{"Without_ref_right_and_bottom", pfRightOf | pfBelow, std::nullopt, {1620, 880}},
        PlaceRow{"Without_ref_aligned_right_and_bottom",
                 pfRightsAligned | pfBottomsAligned,
                 std::nullopt,
                 {1620, 880}},
        // Of the horizontal bits 0x4 comes first, then 0x8, 0x10, 0x20, 0x40;
        // of the vertical ones 0x1, 0x2, 0x80, 0x100, 0x200.
        PlaceRow{"Centred_before_left_of", pfCentred | pfLeftOf, Ref, {150, 150}},
        PlaceRow{"Lefts_aligned_before_right_of", pfLeftsAligned | pfRightOf | pfBelow, Ref, {100, 400}},
        PlaceRow{
            "Below_before_centred", pfCentredHorizontally | pfBelow | pfCentredVertically, Ref, {150, 400}},
        // 0x40 with 0x100: R.right - W = 1700 is within the limit although
        // R.right = 2000 is not.
        PlaceRow{"Rights_aligned_with_the_ref_past_the_limit",
                 0x40 | 0x100,
                 TRect{1500, 100, 2000, 400},
                 {1700, 100}},
        PlaceRow{
            "Rights_aligned_ending_at_the_limit", 0x40 | 0x100, TRect{1500, 100, 2220, 400}, {1920, 100}},
        // No horizontal bit: X stays at the limit.
        PlaceRow{"No_horizontal_bit", pfBelow, Ref, {1920, 400}},
        // The window's outer edge lies outside a visible frame that is 14
        // pixels smaller by half the difference.
        PlaceRow{"Frame_correction", pfCentred, Ref, {143, 143}, -7}),
    [](const ::testing::TestParamInfo<PlaceRow>& info) { return std::string(info.param.name); });

// A form wider than the work area, centred so that c + W meets the limit
// exactly: X = limit - W, left of 0, not max(c, 0).
TEST(PlaceForm, CentredFormWiderThanTheAreaEndsAtTheLimit) {
    TPlacement place;
    place.width = 2000;
    place.height = 200;
    place.reference = TRect{0, 100, 1840, 400};
    place.limitRight = 1920;
    place.limitBottom = 1080;
    place.frame = {0, 0, 2000, 200};
    const std::optional<TPoint> at = PlaceForm(place, 0x204);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->x, -80);
    EXPECT_EQ(at->y, 150);
}

TEST(PlaceForm, PlacementZeroLeavesTheFormWhereItIs) {
    TPlacement place;
    place.width = 300;
    place.height = 200;
    place.reference = Ref;
    place.limitRight = 1920;
    place.limitBottom = 1080;
    EXPECT_FALSE(PlaceForm(place, 0).has_value());
    EXPECT_EQ(CenterFormOn(place), PlaceForm(place, 0x204));
}

// A second countdown window beside the first: both wholly seen.
TEST(PlaceBeside, BothWindowsAreSeen) {
    const TRect screen{0, 0, 1280, 1024};
    const struct {
        const char* name;
        TRect first;
        TPoint expected;
    } rows[] = {
        {"UnderTheCentredOne", {419, 416, 861, 609}, {419, 617}},
        {"AboveOneNearTheBottom", {419, 800, 861, 993}, {419, 599}},
        {"KeptInsideOnTheRight", {1000, 100, 1442, 293}, {838, 301}},
        {"KeptInsideOnTheLeft", {-50, 100, 392, 293}, {0, 301}},
        // 823 + 8 + 193 = 1024: room under it to the last pixel.
        {"ExactlyRoomUnder", {419, 630, 861, 823}, {419, 831}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TPoint at = PlaceBeside(r.first, 442, 193, screen);
        EXPECT_EQ(at, r.expected);
        // Not overlapping the first one.
        EXPECT_TRUE(at.y >= r.first.bottom || at.y + 193 <= r.first.top);
    }
}

// At the edges of the area: a second that just fits under or above the
// first goes there; with room neither way, it goes as far down as it can.
TEST(PlaceBeside, AtTheEdgesOfTheArea) {
    const TRect area{0, 0, 1280, 1024};
    const struct {
        const char* name;
        TRect first;
        TPoint expected;
    } rows[] = {
        {"JustFitsUnder", {419, 416, 861, 823}, {419, 831}},
        {"JustFitsAbove", {419, 201, 861, 900}, {419, 0}},
        {"NoRoomEitherWay", {419, 100, 861, 900}, {419, 831}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PlaceBeside(r.first, 442, 193, area), r.expected);
    }
}

// The second's title bar and borders, not known before it shows, taken as
// the first's: its frame round its client area (here 8 wide, 27 high).
TEST(PlaceBeside, ASecondWithTheFirstsBordersIsSeenWhole) {
    const TRect area{0, 0, 1280, 1024};
    const struct {
        const char* name;
        TRect first, firstClient;
        TPoint expected;
        int32_t outerWidth, outerHeight;  // the second's frame, as it will be
    } rows[] = {
        {"Under", {415, 415, 864, 634}, {419, 438, 860, 630}, {415, 642}, 449, 219},
        // Above, its frame's bottom clear of the first's title bar.
        {"AboveOneNearTheBottom", {415, 777, 864, 996}, {419, 800, 860, 992}, {415, 550}, 449, 219},
        {"KeptInsideOnTheRight", {1000, 100, 1449, 319}, {1004, 123, 1445, 315}, {831, 327}, 449, 219},
        // Without the first's client area, the client size alone, as PlaceBeside.
        {"ClientNotKnown", {415, 777, 864, 996}, {}, {415, 577}, 441, 192},
        // A client area larger than the frame adds nothing, nor one the
        // size of the frame (no title bar, as without a window manager).
        {"ClientLargerThanTheFrame", {415, 777, 864, 996}, {400, 700, 900, 1000}, {415, 577}, 441, 192},
        {"NoBorders", {415, 777, 864, 996}, {415, 777, 864, 996}, {415, 577}, 441, 192},
        {"NoBordersAtTheRightEdge", {839, 777, 1280, 969}, {839, 777, 1280, 969}, {839, 577}, 441, 192},
        // An empty client area is not known, whichever side is empty; the
        // smallest one that is not empty counts.
        {"ClientWithoutHeight", {415, 777, 864, 996}, {419, 800, 860, 800}, {415, 577}, 441, 192},
        {"ClientWithoutWidth", {415, 777, 864, 996}, {419, 800, 419, 992}, {415, 577}, 441, 192},
        {"AOnePixelClient", {415, 777, 864, 996}, {419, 800, 420, 801}, {391, 359}, 889, 410},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TPoint at = PlaceBesideLike(r.first, r.firstClient, 441, 192, area);
        EXPECT_EQ(at, r.expected);
        EXPECT_TRUE(at.y >= r.first.bottom || at.y + r.outerHeight <= r.first.top);
        EXPECT_LE(at.x + r.outerWidth, area.right);
    }
}

// On a screen 400 high a window 193 high fits under or above only some.
TEST(PlaceBeside, AShortScreenTakesItAboveOrAsLowAsItGoes) {
    const TRect screen{0, 0, 1280, 400};
    const struct {
        const char* name;
        TRect first;
        TPoint expected;
    } rows[] = {
        // 201 - 8 - 193 = 0: room above it to the first pixel.
        {"ExactlyRoomAbove", {419, 201, 861, 394}, {419, 0}},
        // Room neither under nor above: its bottom on the screen's.
        {"NoRoomEitherWay", {419, 50, 861, 243}, {419, 207}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PlaceBeside(r.first, 442, 193, screen), r.expected);
    }
}

}  // namespace
