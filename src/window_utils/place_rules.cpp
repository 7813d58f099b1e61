#include "window_utils/place_rules.h"

#include <algorithm>

namespace {

// One axis of a placement: the reference's near and far edges (left and
// right, or top and bottom), the form's size on that axis and the limit.
struct TAxis {
    int32_t nearEdge, farEdge, size, limit;
};

struct TPlaceRule {
    uint32_t bit;
    int32_t (*withReference)(const TAxis&);
    int32_t (*alone)(const TAxis&);
};

int32_t Centred(const TAxis& a) {
    const int32_t c = a.nearEdge + HalfDown(a.farEdge - a.nearEdge - a.size);
    return c + a.size < a.limit ? std::max(c, 0) : a.limit - a.size;
}
int32_t Before(const TAxis& a) {  // left of, above
    return std::max(a.nearEdge - a.size, 0);
}
int32_t NearAligned(const TAxis& a) {  // lefts or tops aligned
    return std::max(a.nearEdge, 0);
}
int32_t After(const TAxis& a) {  // right of, below
    return a.farEdge + a.size <= a.limit ? a.farEdge : a.limit - a.size;
}
int32_t FarAligned(const TAxis& a) {  // rights or bottoms aligned
    return a.farEdge - a.size <= a.limit ? a.farEdge - a.size : a.limit - a.size;
}
int32_t BottomsAligned(const TAxis& a) {
    return a.farEdge <= a.limit ? a.farEdge - a.size : a.limit - a.size;
}
int32_t CentredAlone(const TAxis& a) {
    return HalfDown(a.limit - a.size);
}
int32_t AtZero(const TAxis&) {
    return 0;
}
int32_t AtLimit(const TAxis& a) {
    return a.limit - a.size;
}

// In order of precedence.
constexpr TPlaceRule HorizontalRules[] = {
    {pfCentredHorizontally, Centred, CentredAlone}, {pfLeftOf, Before, AtZero},
    {pfLeftsAligned, NearAligned, AtZero},          {pfRightOf, After, AtLimit},
    {pfRightsAligned, FarAligned, AtLimit},
};
constexpr TPlaceRule VerticalRules[] = {
    {pfBelow, After, AtLimit},
    {pfBottomsAligned, BottomsAligned, AtLimit},
    {pfAbove, Before, AtZero},
    {pfTopsAligned, NearAligned, AtZero},
    {pfCentredVertically, Centred, CentredAlone},
};

template <size_t N>
int32_t PlaceOnAxis(const TPlaceRule (&rules)[N], uint32_t placement, bool withReference, const TAxis& axis) {
    for (const TPlaceRule& rule : rules)
        if (placement & rule.bit) return withReference ? rule.withReference(axis) : rule.alone(axis);
    return axis.limit;
}

}  // namespace

std::optional<TPoint> PlaceForm(const TPlacement& place, uint32_t placement) {
    if (placement == 0) return std::nullopt;
    const TRect R = place.reference.value_or(TRect{});
    const bool withReference = place.reference.has_value();
    TPoint at;
    at.x = PlaceOnAxis(HorizontalRules, placement, withReference,
                       {R.left, R.right, place.width, place.limitRight});
    at.y = PlaceOnAxis(VerticalRules, placement, withReference,
                       {R.top, R.bottom, place.height, place.limitBottom});
    // The window's outer edge lies outside its visible frame by the inset.
    at.x += HalfDown(place.frame.Width() - place.width);
    at.y += HalfDown(place.frame.Height() - place.height);
    return at;
}

std::optional<TPoint> CenterFormOn(const TPlacement& place) {
    return PlaceForm(place, pfCentred);
}

TPoint PlaceBeside(const TRect& first, int32_t width, int32_t height, const TRect& area) {
    int32_t y = first.bottom + BesideGap;
    if (y + height > area.bottom) y = first.top - BesideGap - height;
    // No room either way: under it, as far down as the area goes.
    if (y < area.top) y = std::max(area.top, area.bottom - height);
    const int32_t x = std::clamp(first.left, area.left, std::max(area.left, area.right - width));
    return {x, y};
}

TPoint PlaceBesideLike(const TRect& first, const TRect& firstClient, int32_t clientWidth,
                       int32_t clientHeight, const TRect& area) {
    int32_t width = clientWidth, height = clientHeight;
    if (firstClient.Width() > 0 && firstClient.Height() > 0) {
        width += std::max(first.Width() - firstClient.Width(), 0);
        height += std::max(first.Height() - firstClient.Height(), 0);
    }
    return PlaceBeside(first, width, height, area);
}
