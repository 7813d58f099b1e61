// The snapping geometry over plain form records: the work-area and
// neighbour tables in both their move and resize columns, the group move
// and the overlap test.
#include "window_utils/snap_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window_utils/fake_snap_forms.h"

void PrintTo(const TWindowPos& p, std::ostream* os) {
    *os << "{x " << p.x << ", y " << p.y << ", cx " << p.cx << ", cy " << p.cy << ", flags " << p.flags
        << "}";
}

namespace {

// The option bits and SWP_NOMOVE by their numbers.
constexpr uint32_t afDockable = 0x0010;
constexpr uint32_t afSnapTarget = 0x0100;
constexpr uint32_t afSnap = 0x0200;
constexpr uint32_t afSnapDrag = 0x0400;
constexpr uint32_t NoMove = 0x0002;

TEST(CornersNear, InclusiveWithinTheDistanceButNotOnTheCorner) {
    struct Case {
        const char* name;
        int32_t x1, y1;
        bool near;
    };
    const Case cases[] = {
        {"on the corner", 10, 10, false}, {"25 right", 35, 10, true},
        {"26 right", 36, 10, false},      {"25 left", -15, 10, true},
        {"26 left", -16, 10, false},      {"25 below", 10, 35, true},
        {"26 above", 10, -16, false},     {"25 on both axes", 35, -15, true},
        {"one pixel off", 11, 10, true},  {"near on x, far on y", 12, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CornersNear(c.x1, c.y1, 10, 10), c.near);
    }
}

// The moving form is the first candidate; its neighbours follow in order.
struct SnapRow {
    const char* name;
    uint32_t options;
    TRect current;  // the form's outer window now: a proposal of another size is a resize
    int32_t inset;  // the form's frame inset (TFakeForm::inset)
    TWindowPos proposed;
    std::vector<TFakeForm> neighbours;
    TWindowPos expected;
    TRect area = {0, 0, 1920, 1080};  // the work area
    TRect shrink = {};                // the form's frame inside its window (TFakeForm::shrink)
};

class SnapTable : public ::testing::TestWithParam<SnapRow> {};

TEST_P(SnapTable, RewritesTheProposal) {
    const SnapRow& row = GetParam();
    TFakeForms forms;
    forms.workArea = row.area;
    TFakeForm form{row.options, row.current, row.inset};
    form.shrink = row.shrink;
    forms.forms.push_back(form);
    for (const TFakeForm& neighbour : row.neighbours) forms.forms.push_back(neighbour);
    TWindowPos pos = row.proposed;
    SnapWindowPos(forms, 0, pos);
    EXPECT_EQ(pos, row.expected);
}

std::string RowName(const ::testing::TestParamInfo<SnapRow>& info) {
    return info.param.name;
}

// A 300 x 200 form on the 1920 x 1080 work area, no neighbours.
constexpr TRect Big = {0, 0, 300, 200};
constexpr TRect Smaller = {0, 0, 280, 180};  // its current size when the proposal resizes it
TWindowPos Big300(int32_t x, int32_t y, uint32_t flags = 0) {
    return {x, y, 300, 200, flags};
}

INSTANTIATE_TEST_SUITE_P(
    WorkArea, SnapTable,
    ::testing::Values(
        SnapRow{"W1_move", afSnap, Big, 0, Big300(10, 12), {}, Big300(0, 0)},
        SnapRow{"W2_move", afSnap, Big, 0, Big300(1610, 15), {}, Big300(1620, 0)},
        SnapRow{"W3_move", afSnap, Big, 0, Big300(20, 870), {}, Big300(0, 880)},
        SnapRow{"W4_move", afSnap, Big, 0, Big300(1600, 860), {}, Big300(1620, 880)},
        SnapRow{"W5_move", afSnap, Big, 0, Big300(15, 500), {}, Big300(0, 500)},
        SnapRow{"W6_move_at_1610", afSnap, Big, 0, Big300(1610, 500), {}, Big300(1620, 500)},
        SnapRow{"W6_not_at_1594", afSnap, Big, 0, Big300(1594, 500), {}, Big300(1594, 500)},
        SnapRow{"W7_move", afSnap, Big, 0, Big300(500, 20), {}, Big300(500, 0)},
        SnapRow{"W8_move", afSnap, Big, 0, Big300(500, 870), {}, Big300(500, 880)},
        SnapRow{"Middle_of_the_area", afSnap, Big, 0, Big300(800, 400), {}, Big300(800, 400)},
        // The top-left corner already in place is not W1's; W5 catches it,
        // and only x is rewritten (with inset 0 to the same value).
        SnapRow{"W5_catches_what_W1_refuses", afSnap, Big, 0, Big300(0, 0), {}, Big300(0, 0)},
        SnapRow{"W5_not_W7_with_an_inset", afSnap, Big, -7, Big300(0, 0), {}, Big300(-7, 0)},
        SnapRow{"Inset_minus_7_W5", afSnap, Big, -7, Big300(10, 500), {}, Big300(-7, 500)},
        SnapRow{"Inset_minus_7_W6", afSnap, Big, -7, Big300(1610, 500), {}, Big300(1627, 500)},
        SnapRow{"W1_resize", afSnap, Smaller, 0, Big300(10, 12), {}, {0, 0, 310, 212}},
        SnapRow{"W2_resize", afSnap, Smaller, 0, Big300(1610, 15), {}, {1610, 0, 310, 215}},
        SnapRow{"W3_resize", afSnap, Smaller, 0, {12, 890, 300, 200}, {}, {0, 890, 312, 190}},
        SnapRow{"W4_resize", afSnap, Smaller, 0, Big300(1600, 860), {}, {1600, 860, 320, 220}},
        SnapRow{"W5_resize", afSnap, Smaller, 0, Big300(10, 500), {}, {0, 500, 310, 200}},
        SnapRow{"W6_resize", afSnap, Smaller, 0, Big300(1610, 500), {}, {1610, 500, 310, 200}},
        SnapRow{"W7_resize", afSnap, Smaller, 0, Big300(500, 20), {}, {500, 0, 300, 220}},
        SnapRow{"W8_resize", afSnap, Smaller, 0, Big300(500, 870), {}, {500, 870, 300, 210}},
        SnapRow{"NoMove_move", afSnap, Big, 0, Big300(10, 12, NoMove), {}, Big300(10, 12, NoMove)},
        // SWP_NOSIZE alone (0x1) moves all the same.
        SnapRow{"NoSize_moves", afSnap, Big, 0, Big300(10, 12, 0x1), {}, Big300(0, 0, 0x1)},
        SnapRow{"NoMove_resize", afSnap, Smaller, 0, Big300(12, 890, NoMove), {}, Big300(12, 890, NoMove)},
        SnapRow{"Minimized", afSnap, {-32000, -32000, -31700, -31800}, 0, Big300(10, 12), {}, Big300(10, 12)},
        SnapRow{"Right_of_the_minimized_place",
                afSnap,
                {-31999, -31999, -31699, -31799},
                0,
                Big300(10, 12),
                {},
                Big300(0, 0)},
        // 25 pixels away is still within the distance.
        SnapRow{"W6_at_25", afSnap, Big, 0, Big300(1595, 500), {}, Big300(1620, 500)},
        SnapRow{"W7_at_25", afSnap, Big, 0, Big300(500, 25), {}, Big300(500, 0)},
        SnapRow{"W8_at_25", afSnap, Big, 0, Big300(500, 855), {}, Big300(500, 880)},
        SnapRow{"W5_at_25", afSnap, Big, 0, Big300(25, 500), {}, Big300(0, 500)}),
    RowName);

// A work area that does not start at 0: a panel 30 pixels high at the
// top, and a second monitor to the right of the first.
constexpr TRect BelowAPanel = {0, 30, 1920, 1080};
constexpr TRect SecondMonitor = {1920, 0, 3200, 1024};
INSTANTIATE_TEST_SUITE_P(
    OffsetWorkArea, SnapTable,
    ::testing::Values(
        SnapRow{"W1_below_a_panel", afSnap, Big, 0, Big300(10, 42), {}, Big300(0, 30), BelowAPanel},
        SnapRow{"W7_below_a_panel", afSnap, Big, 0, Big300(500, 50), {}, Big300(500, 30), BelowAPanel},
        SnapRow{"W7_resize_below_a_panel",
                afSnap,
                Smaller,
                0,
                Big300(500, 50),
                {},
                {500, 30, 300, 220},
                BelowAPanel},
        SnapRow{
            "Not_W7_at_the_screen_top", afSnap, Big, 0, Big300(500, 60), {}, Big300(500, 60), BelowAPanel},
        SnapRow{"W5_on_the_second_monitor",
                afSnap,
                Big,
                0,
                Big300(1940, 500),
                {},
                Big300(1920, 500),
                SecondMonitor},
        SnapRow{
            "W2_on_the_second_monitor", afSnap, Big, 0, Big300(2890, 20), {}, Big300(2900, 0), SecondMonitor},
        SnapRow{"W4_on_the_second_monitor",
                afSnap,
                Big,
                0,
                Big300(2890, 810),
                {},
                Big300(2900, 824),
                SecondMonitor},
        SnapRow{"W3_resize_on_the_second_monitor",
                afSnap,
                Smaller,
                0,
                Big300(1930, 830),
                {},
                {1920, 830, 310, 194},
                SecondMonitor}),
    RowName);

// A visible frame 7 pixels narrower and 5 pixels shorter than the window
// (3 and 2 pixels inside it at the left and top): the insets are -7 and -5
// halved toward minus infinity, ox = -4 and oy = -3.
constexpr TRect OddFrame = {3, 2, 4, 3};
INSTANTIATE_TEST_SUITE_P(
    OddInsets, SnapTable,
    ::testing::Values(
        SnapRow{"W1_move", afSnap, Big, 0, Big300(10, 12), {}, Big300(-4, -3), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{
            "W2_move", afSnap, Big, 0, Big300(1610, 15), {}, Big300(1624, -3), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{
            "W3_move", afSnap, Big, 0, Big300(20, 870), {}, Big300(-4, 883), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{"W4_move",
                afSnap,
                Big,
                0,
                Big300(1600, 860),
                {},
                Big300(1624, 883),
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{
            "W5_move", afSnap, Big, 0, Big300(15, 500), {}, Big300(-4, 500), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{"W6_move",
                afSnap,
                Big,
                0,
                Big300(1610, 500),
                {},
                Big300(1624, 500),
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{
            "W7_move", afSnap, Big, 0, Big300(500, 20), {}, Big300(500, -3), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{
            "W8_move", afSnap, Big, 0, Big300(500, 870), {}, Big300(500, 883), {0, 0, 1920, 1080}, OddFrame},
        SnapRow{"W1_resize",
                afSnap,
                Smaller,
                0,
                Big300(10, 12),
                {},
                {-4, -3, 310, 212},
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{"W2_resize",
                afSnap,
                Smaller,
                0,
                Big300(1610, 15),
                {},
                {1610, -3, 310, 215},
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{"W3_resize",
                afSnap,
                Smaller,
                0,
                {12, 890, 300, 200},
                {},
                {-4, 890, 312, 190},
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{"W5_resize",
                afSnap,
                Smaller,
                0,
                Big300(10, 500),
                {},
                {-4, 500, 310, 200},
                {0, 0, 1920, 1080},
                OddFrame},
        SnapRow{"W7_resize",
                afSnap,
                Smaller,
                0,
                Big300(500, 20),
                {},
                {500, -3, 300, 220},
                {0, 0, 1920, 1080},
                OddFrame},
        // A frame larger than the window by 7 and 5: ox = 3, oy = 2.
        SnapRow{"W1_move_larger_frame",
                afSnap,
                Big,
                0,
                Big300(10, 12),
                {},
                Big300(3, 2),
                {0, 0, 1920, 1080},
                {-3, -2, -4, -3}}),
    RowName);

// A neighbour O = (500, 400, 700, 600); the moving form is 100 x 80, far
// from the work area's edges, and 90 x 70 now when it is resized.
constexpr TRect Small = {0, 0, 100, 80};
constexpr TRect Smaller90 = {0, 0, 90, 70};
TFakeForm Target(TRect frame = {500, 400, 700, 600}, uint32_t options = afSnapTarget) {
    return {options, frame};
}
TWindowPos Small100(int32_t x, int32_t y) {
    return {x, y, 100, 80, 0};
}

INSTANTIATE_TEST_SUITE_P(
    NeighbourMoves, SnapTable,
    ::testing::Values(
        SnapRow{"N1", afSnap, Small, 0, Small100(703, 404), {Target()}, Small100(700, 400)},
        SnapRow{"N2", afSnap, Small, 0, Small100(703, 604), {Target()}, Small100(700, 600)},
        SnapRow{"N3", afSnap, Small, 0, Small100(703, 318), {Target()}, Small100(700, 320)},
        SnapRow{"N4", afSnap, Small, 0, Small100(703, 522), {Target()}, Small100(700, 520)},
        SnapRow{"N5", afSnap, Small, 0, Small100(397, 404), {Target()}, Small100(400, 400)},
        SnapRow{"N6", afSnap, Small, 0, Small100(397, 604), {Target()}, Small100(400, 600)},
        SnapRow{"N7", afSnap, Small, 0, Small100(397, 318), {Target()}, Small100(400, 320)},
        SnapRow{"N8", afSnap, Small, 0, Small100(397, 522), {Target()}, Small100(400, 520)},
        SnapRow{"N9", afSnap, Small, 0, Small100(503, 318), {Target()}, Small100(500, 320)},
        SnapRow{"N10", afSnap, Small, 0, Small100(597, 318), {Target()}, Small100(600, 320)},
        SnapRow{"N11", afSnap, Small, 0, Small100(503, 604), {Target()}, Small100(500, 600)},
        SnapRow{"N12", afSnap, Small, 0, Small100(597, 604), {Target()}, Small100(600, 600)},
        SnapRow{
            "N7_with_inset_minus_3", afSnap, Small, -3, Small100(397, 318), {Target()}, Small100(403, 323)},
        SnapRow{"E1", afSnap, Small, 0, Small100(710, 460), {Target()}, Small100(700, 460)},
        SnapRow{"E2", afSnap, Small, 0, Small100(390, 460), {Target()}, Small100(400, 460)},
        SnapRow{"E3", afSnap, Small, 0, Small100(560, 610), {Target()}, Small100(560, 600)},
        SnapRow{"E4", afSnap, Small, 0, Small100(560, 310), {Target()}, Small100(560, 320)},
        SnapRow{"Out_of_reach", afSnap, Small, 0, Small100(726, 460), {Target()}, Small100(726, 460)}),
    RowName);

// The neighbour rules with the odd frame (ox = -4, oy = -3).
constexpr TRect Area = {0, 0, 1920, 1080};
SnapRow Odd(const char* name, TRect current, TWindowPos proposed, TWindowPos expected) {
    return {name, afSnap, current, 0, proposed, {Target()}, expected, Area, OddFrame};
}
INSTANTIATE_TEST_SUITE_P(
    OddInsetNeighbours, SnapTable,
    ::testing::Values(Odd("N1", Small, Small100(703, 404), Small100(696, 397)),
                      Odd("N2", Small, Small100(703, 604), Small100(696, 597)),
                      Odd("N3", Small, Small100(703, 318), Small100(696, 323)),
                      Odd("N4", Small, Small100(703, 522), Small100(696, 523)),
                      Odd("N5", Small, Small100(397, 404), Small100(404, 397)),
                      Odd("N6", Small, Small100(397, 604), Small100(404, 597)),
                      Odd("N7", Small, Small100(397, 318), Small100(404, 323)),
                      Odd("N8", Small, Small100(397, 522), Small100(404, 523)),
                      Odd("N9", Small, Small100(503, 318), Small100(496, 323)),
                      Odd("N10", Small, Small100(597, 318), Small100(604, 323)),
                      Odd("N11", Small, Small100(503, 604), Small100(496, 597)),
                      Odd("N12", Small, Small100(597, 604), Small100(604, 597)),
                      Odd("E1", Small, Small100(710, 460), Small100(696, 460)),
                      Odd("E2", Small, Small100(390, 460), Small100(404, 460)),
                      Odd("E3", Small, Small100(560, 610), Small100(560, 597)),
                      Odd("E4", Small, Small100(560, 310), Small100(560, 323)),
                      Odd("N1_resize", Smaller90, Small100(703, 404), {696, 397, 103, 84}),
                      Odd("N2_resize", Smaller90, Small100(703, 604), {696, 597, 103, 84}),
                      Odd("N3_resize", Smaller90, Small100(703, 318), {696, 318, 103, 82}),
                      Odd("N4_resize", Smaller90, Small100(703, 522), {696, 522, 103, 78}),
                      Odd("N5_resize", Smaller90, Small100(397, 404), {397, 397, 103, 84}),
                      Odd("N6_resize", Smaller90, Small100(397, 604), {397, 597, 103, 84}),
                      Odd("N9_resize", Smaller90, Small100(503, 318), {496, 318, 103, 82}),
                      Odd("N11_resize", Smaller90, Small100(503, 604), {496, 597, 103, 84}),
                      Odd("N12_resize", Smaller90, Small100(597, 604), {597, 597, 103, 84}),
                      Odd("E1_resize", Smaller90, Small100(710, 460), {696, 460, 110, 80}),
                      Odd("E3_resize", Smaller90, Small100(560, 610), {560, 597, 100, 90})),
    RowName);

// The reach around a neighbour is inclusive: a corner 25 pixels beyond
// each of its sides still snaps; and so does an edge 25 pixels away.
INSTANTIATE_TEST_SUITE_P(
    Reach, SnapTable,
    ::testing::Values(
        SnapRow{"Above_at_25", afSnap, Small, 0, Small100(400, 295), {Target()}, Small100(400, 320)},
        SnapRow{"Below_at_25", afSnap, Small, 0, Small100(500, 625), {Target()}, Small100(500, 600)},
        SnapRow{"Left_at_25", afSnap, Small, 0, Small100(375, 400), {Target()}, Small100(400, 400)},
        SnapRow{"Right_at_25", afSnap, Small, 0, Small100(725, 400), {Target()}, Small100(700, 400)},
        SnapRow{"E1_at_25", afSnap, Small, 0, Small100(725, 460), {Target()}, Small100(700, 460)},
        SnapRow{"E2_at_25", afSnap, Small, 0, Small100(375, 460), {Target()}, Small100(400, 460)},
        SnapRow{"E3_at_25", afSnap, Small, 0, Small100(560, 625), {Target()}, Small100(560, 600)},
        SnapRow{"E4_at_25", afSnap, Small, 0, Small100(560, 295), {Target()}, Small100(560, 320)}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    NeighbourResizes, SnapTable,
    ::testing::Values(
        SnapRow{"N1", afSnap, Smaller90, 0, Small100(703, 404), {Target()}, {700, 400, 103, 84}},
        SnapRow{"N2", afSnap, Smaller90, 0, Small100(703, 604), {Target()}, {700, 600, 103, 84}},
        SnapRow{"N3", afSnap, Smaller90, 0, Small100(703, 318), {Target()}, {700, 318, 103, 82}},
        SnapRow{"N4", afSnap, Smaller90, 0, Small100(703, 522), {Target()}, {700, 522, 103, 78}},
        SnapRow{"N5", afSnap, Smaller90, 0, Small100(397, 404), {Target()}, {397, 400, 103, 84}},
        SnapRow{"N6", afSnap, Smaller90, 0, Small100(397, 604), {Target()}, {397, 600, 103, 84}},
        SnapRow{"N7", afSnap, Smaller90, 0, Small100(397, 318), {Target()}, {397, 318, 103, 82}},
        SnapRow{"N8", afSnap, Smaller90, 0, Small100(397, 522), {Target()}, {397, 522, 103, 78}},
        SnapRow{"N9", afSnap, Smaller90, 0, Small100(503, 318), {Target()}, {500, 318, 103, 82}},
        SnapRow{"N10", afSnap, Smaller90, 0, Small100(597, 318), {Target()}, {597, 318, 103, 82}},
        SnapRow{"N11", afSnap, Smaller90, 0, Small100(503, 604), {Target()}, {500, 600, 103, 84}},
        SnapRow{"N12", afSnap, Smaller90, 0, Small100(597, 604), {Target()}, {597, 600, 103, 84}},
        SnapRow{"E1", afSnap, Smaller90, 0, Small100(710, 460), {Target()}, {700, 460, 110, 80}},
        SnapRow{"E2", afSnap, Smaller90, 0, Small100(390, 460), {Target()}, {390, 460, 110, 80}},
        SnapRow{"E3", afSnap, Smaller90, 0, Small100(560, 610), {Target()}, {560, 600, 100, 90}},
        SnapRow{"E4", afSnap, Smaller90, 0, Small100(560, 310), {Target()}, {560, 310, 100, 90}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    WhoIsATarget, SnapTable,
    ::testing::Values(
        // A dragged form snaps to the work area, never to other forms.
        SnapRow{"SnapDrag_ignores_forms",
                afSnapDrag,
                Small,
                0,
                Small100(703, 404),
                {Target()},
                Small100(703, 404)},
        SnapRow{
            "SnapDrag_snaps_to_the_area", afSnapDrag, Small, 0, Small100(10, 12), {Target()}, Small100(0, 0)},
        SnapRow{"Snap_without_SnapTarget_is_no_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {Target({500, 400, 700, 600}, afSnap)},
                Small100(703, 404)},
        SnapRow{"Hidden_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {TFakeForm{afSnapTarget, {500, 400, 700, 600}, 0, false}},
                Small100(703, 404)},
        SnapRow{"Docked_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {TFakeForm{afSnapTarget | afDockable, {500, 400, 700, 600}, 0, true, true}},
                Small100(703, 404)},
        // The other option bits change nothing: a form with all of them
        // but afSnapTarget is no target, one with all but afSnapDrag snaps to
        // its neighbours, and a docked form without afDockable is a target.
        SnapRow{"Every_other_bit_is_no_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {Target({500, 400, 700, 600}, 0x1FFF & ~afSnapTarget)},
                Small100(703, 404)},
        SnapRow{"Every_other_bit_is_no_drag",
                0x1FFF & ~afSnapDrag,
                Small,
                0,
                Small100(703, 404),
                {Target()},
                Small100(700, 400)},
        SnapRow{"Docked_without_afDockable_is_a_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {TFakeForm{0x1FFF & ~afDockable, {500, 400, 700, 600}, 0, true, true}},
                Small100(700, 400)},
        // Inside a neighbour, far from its edges and corners: no edge test
        // holds, though both axes overlap.
        SnapRow{"Inside_the_neighbour", afSnap, Small, 0, Small100(550, 450), {Target()}, Small100(550, 450)},
        SnapRow{"Floating_dockable_target",
                afSnap,
                Small,
                0,
                Small100(703, 404),
                {Target({500, 400, 700, 600}, afSnapTarget | afDockable)},
                Small100(700, 400)}),
    RowName);

INSTANTIATE_TEST_SUITE_P(TwoNeighbours, SnapTable,
                         ::testing::Values(
                             // The first corner ends the scan: the second neighbour's E3 (y = 395)
                             // is never looked at.
                             SnapRow{"Corner_ends_the_scan",
                                     afSnap,
                                     Small,
                                     0,
                                     Small100(703, 404),
                                     {Target(), Target({650, 300, 900, 395})},
                                     Small100(700, 400)},
                             // An edge does not: a later corner still wins.
                             SnapRow{"Edge_then_corner",
                                     afSnap,
                                     Small,
                                     0,
                                     Small100(703, 404),
                                     {Target({650, 300, 900, 395}), Target()},
                                     Small100(700, 400)},
                             // Edges only: the later neighbour's E1 overwrites x.
                             SnapRow{"Later_edge_wins",
                                     afSnap,
                                     Small,
                                     0,
                                     Small100(710, 460),
                                     {Target(), Target({600, 300, 720, 1000})},
                                     Small100(720, 460)},
                             // The neighbour phase takes the record as the work area
                             // left it: moved to x = 0 (W5), the form is within reach of
                             // a neighbour whose right edge is at -10, and E1 puts it
                             // there; from x = 20 it would be out of reach.
                             SnapRow{"Neighbours_see_the_rewritten_record",
                                     afSnap,
                                     Small,
                                     0,
                                     Small100(20, 500),
                                     {Target({-300, 100, -10, 1000})},
                                     Small100(-10, 500)},
                             SnapRow{"Later_edge_wins_reversed",
                                     afSnap,
                                     Small,
                                     0,
                                     Small100(710, 460),
                                     {Target({600, 300, 720, 1000}), Target()},
                                     Small100(700, 460)}),
                         RowName);

INSTANTIATE_TEST_SUITE_P(
    StrictOverlap, SnapTable,
    ::testing::Values(
        // Sharing only O's bottom-right corner point: no corner test holds
        // (it is in place), and E1/E3 need a true overlap on the other axis,
        // so the inset (which they would apply) is not applied.
        SnapRow{"Shared_corner_point", afSnap, Small, -7, Small100(700, 600), {Target()}, Small100(700, 600)},
        // The same at O's other three corners: E1/E4 at the top-right,
        // E2/E4 at the top-left and E2/E3 at the bottom-left.
        SnapRow{"Shared_top_right_corner_point",
                afSnap,
                Small,
                -7,
                Small100(700, 320),
                {Target()},
                Small100(700, 320)},
        SnapRow{"Shared_top_left_corner_point",
                afSnap,
                Small,
                -7,
                Small100(400, 320),
                {Target()},
                Small100(400, 320)},
        SnapRow{"Shared_bottom_left_corner_point",
                afSnap,
                Small,
                -7,
                Small100(400, 600),
                {Target()},
                Small100(400, 600)}),
    RowName);

// ----------------------------------------------------------- group moves

class GroupMove : public ::testing::Test {
protected:
    // A is dragged; B touches its right edge; C touches B's former top edge
    // only; D touches A but is no target; E touches A but is hidden; F is
    // far away.
    void SetUp() override {
        forms.forms = {
            {afSnapDrag | afSnapTarget, {100, 100, 300, 300}},  // A
            {afSnapTarget, {300, 100, 500, 300}},               // B
            {afSnapTarget, {350, 20, 450, 100}},                // C
            {afSnap, {100, 300, 300, 400}},                     // D
            {afSnapTarget, {100, 0, 300, 100}, 0, false},       // E
            {afSnapTarget, {1000, 800, 1100, 900}},             // F
        };
    }
    void ExpectNoMarkers() {
        for (const TFakeForm& form : forms.forms) EXPECT_FALSE(form.groupMoved);
    }
    TFakeForms forms;
};

TEST_F(GroupMove, CarriesTheChainOfTouchingTargetsOnceEach) {
    MoveFormGroup(forms, 0, 10, 5);
    EXPECT_EQ(forms.forms[0].moves, 0);  // the dragged form moves itself
    EXPECT_EQ(forms.forms[1].bounds, (TRect{310, 105, 510, 305}));
    // Reached through B's former place, which B no longer touches.
    EXPECT_EQ(forms.forms[2].bounds, (TRect{360, 25, 460, 105}));
    EXPECT_EQ(forms.forms[1].moves, 1);
    EXPECT_EQ(forms.forms[2].moves, 1);
    for (size_t untouched : {3, 4, 5}) EXPECT_EQ(forms.forms[untouched].moves, 0) << untouched;
    ExpectNoMarkers();
}

TEST_F(GroupMove, AnUpOrDownOnlyOffsetMovesTheGroup) {
    MoveFormGroup(forms, 0, 0, 5);
    EXPECT_EQ(forms.forms[1].bounds, (TRect{300, 105, 500, 305}));
    EXPECT_EQ(forms.forms[1].moves, 1);
    ExpectNoMarkers();
}

// A carried form's own neighbours are looked for around its former place:
// C touches B's former left edge only, which B leaves when it moves right.
TEST_F(GroupMove, ACarriedFormsNeighboursAreThoseOfItsFormerPlace) {
    forms.forms = {
        {afSnapDrag, {100, 100, 300, 300}},    // A, dragged
        {afSnapTarget, {300, 100, 500, 400}},  // B, taller than A
        {afSnapTarget, {250, 350, 300, 450}},  // C: touches B where it was, not A
        {afSnapTarget, {505, 100, 600, 200}},  // D: 5 pixels right of B where it was
    };
    MoveFormGroup(forms, 0, 10, 0);
    EXPECT_EQ(forms.forms[1].moves, 1);
    EXPECT_EQ(forms.forms[2].bounds, (TRect{260, 350, 310, 450}));
    EXPECT_EQ(forms.forms[3].moves, 0) << "B's new place reaches D, its former place does not";
    ExpectNoMarkers();
}

TEST_F(GroupMove, NoOffsetMovesNothing) {
    MoveFormGroup(forms, 0, 0, 0);
    for (const TFakeForm& form : forms.forms) EXPECT_EQ(form.moves, 0);
    ExpectNoMarkers();
}

TEST_F(GroupMove, ADockedTargetStays) {
    forms.forms[1].options |= afDockable;
    forms.forms[1].docked = true;
    MoveFormGroup(forms, 0, 10, 5);
    EXPECT_EQ(forms.forms[1].moves, 0);
    EXPECT_EQ(forms.forms[2].moves, 0);  // reached only through B
    ExpectNoMarkers();
}

TEST_F(GroupMove, ACornerTouchCountsAGapDoesNot) {
    forms.forms = {
        {afSnapDrag, {100, 100, 300, 300}},
        {afSnapTarget, {300, 300, 400, 400}},  // shares A's bottom-right corner point
        {afSnapTarget, {301, 100, 400, 200}},  // one pixel right of A
    };
    MoveFormGroup(forms, 0, -4, 0);
    EXPECT_EQ(forms.forms[1].moves, 1);
    EXPECT_EQ(forms.forms[2].moves, 0);
}

// A carried-along form that has afSnapDrag itself starts a group move of
// its own from its position hook, inside the outer one (as on Windows,
// where SetWindowPos runs the hook synchronously). The outer group's
// markers hold until the outermost call returns, so nothing moves twice.
TEST_F(GroupMove, ANestedGroupMoveMovesNothingTwice) {
    forms.forms[1].options |= afSnapDrag;
    forms.positionHook = [this](size_t form, TWindowPos& pos) {
        if (!(forms.forms[form].options & afSnapDrag)) return;
        SnapWindowPos(forms, form, pos);
        const TRect now = forms.forms[form].bounds;
        MoveFormGroup(forms, form, pos.x - now.left, pos.y - now.top);
    };
    MoveFormGroup(forms, 0, 10, 5);
    EXPECT_EQ(forms.forms[0].moves, 0);
    EXPECT_EQ(forms.forms[1].moves, 1);
    EXPECT_EQ(forms.forms[2].moves, 1);
    EXPECT_EQ(forms.forms[2].bounds, (TRect{360, 25, 460, 105}));
    ExpectNoMarkers();
}

// ------------------------------------------------------------- overlap

TEST(OverlapsOtherForm, StrictAndOnlyVisibleUndockableOrDockedForms) {
    const TRect self = {100, 100, 300, 300};
    struct Case {
        const char* name;
        TFakeForm other;
        bool overlaps;
    };
    const Case cases[] = {
        {"shares an edge", {0, {300, 100, 400, 300}}, false},
        {"shares the left edge", {0, {0, 100, 100, 300}}, false},
        {"shares the top edge", {0, {100, 0, 300, 100}}, false},
        {"shares the bottom edge", {0, {100, 300, 300, 400}}, false},
        {"shares a corner point", {0, {300, 300, 400, 400}}, false},
        {"one pixel over", {0, {299, 299, 400, 400}}, true},
        {"inside", {0, {150, 150, 200, 200}}, true},
        {"hidden", {0, {150, 150, 200, 200}, 0, false}, false},
        {"dockable and floating", {afDockable, {150, 150, 200, 200}}, false},
        {"dockable and docked", {afDockable, {150, 150, 200, 200}, 0, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeForms forms;
        forms.forms = {{0, self}, c.other};
        EXPECT_EQ(OverlapsOtherForm(forms, 0), c.overlaps);
    }
    TFakeForms alone;
    alone.forms = {{0, self}};
    EXPECT_FALSE(OverlapsOtherForm(alone, 0));
}

}  // namespace
