// Where PlaceForm puts a form: beside, aligned with or centred on a
// reference window, kept inside the work-area limits. Pure geometry.
#pragma once

#include <cstdint>
#include <optional>

#include "window_utils/snap_rules.h"

// The placement bits (a set of their own, unrelated to the form's options).
// Of the horizontal bits the first set in the order 0x4, 0x8, 0x10, 0x20,
// 0x40 decides; of the vertical ones 0x1, 0x2, 0x80, 0x100, 0x200.
enum : uint32_t {
    pfBelow = 0x0001,
    pfBottomsAligned = 0x0002,
    pfCentredHorizontally = 0x0004,
    pfLeftOf = 0x0008,
    pfLeftsAligned = 0x0010,
    pfRightOf = 0x0020,
    pfRightsAligned = 0x0040,
    pfAbove = 0x0080,
    pfTopsAligned = 0x0100,
    pfCentredVertically = 0x0200,
};
constexpr uint32_t pfCentred = pfCentredHorizontally | pfCentredVertically;  // 0x204: CenterFormOn

struct TPlacement {
    int32_t width = 0;  // W, H: the form's outer size
    int32_t height = 0;
    std::optional<TRect> reference;  // the reference window's frame; none without one
    int32_t limitRight = 0;          // the right and bottom limits of the work area
    int32_t limitBottom = 0;
    TRect frame;  // the form's own visible frame, for the frame correction
};

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPoint&) const = default;
};

// The outer top-left corner for the form; none for placement 0 (the form
// stays where it is). Without a horizontal (vertical) bit the coordinate
// stays at the limit; no caller asks for that.
std::optional<TPoint> PlaceForm(const TPlacement& place, uint32_t placement);
// PlaceForm with pfCentred: centred on the reference both ways, or in the
// area from 0 to the limits without one.
std::optional<TPoint> CenterFormOn(const TPlacement& place);

// Where a second countdown window goes so that both are seen: under the
// first one's frame with a gap, or above it when there is no room under it,
// left edges aligned, kept inside the area (the screen's free area). Its own
// outer size is width x height.
constexpr int32_t BesideGap = 8;
TPoint PlaceBeside(const TRect& first, int32_t width, int32_t height, const TRect& area);
// PlaceBeside for a window of client size clientWidth x clientHeight whose
// title bar and borders are not known before it shows: they are taken as
// the first's (its frame round its client area), as none where the first's
// client area is not known (empty).
TPoint PlaceBesideLike(const TRect& first, const TRect& firstClient, int32_t clientWidth,
                       int32_t clientHeight, const TRect& area);
