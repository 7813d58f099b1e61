// Where a dock drag counts as being over a dock site: the hot rectangle of a
// site and the search of the registered sites in order. Plain geometry in
// screen pixels, so the rules are tested without a window.
#pragma once

#include <cstdint>
#include <span>

// The side a control keeps to inside its parent.
enum class TAlign { alNone, alLeft, alRight, alTop, alBottom, alClient };

namespace dock_rules {

// Left, top, right, bottom; right and bottom one past the last pixel.
struct TScreenRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TScreenRect&) const = default;
};

// left <= x < right and top <= y < bottom: an empty rectangle holds no point.
bool Contains(const TScreenRect& rect, int32_t x, int32_t y);

// A dock site as the search sees it: the screen position of its client
// origin, its size and its alignment.
struct TSiteGeometry {
    int32_t X = 0, Y = 0;
    int32_t Width = 0, Height = 0;
    TAlign Align = TAlign::alNone;
};

// How deep the strip of a site with no size is.
constexpr int32_t HotStripDepth = 4;

// The whole client area of a site with a width and a height; a site that
// lacks either is reached through a strip on the side it is aligned to, and
// not at all when it keeps to no side.
TScreenRect HotRect(const TSiteGeometry& site);

// The index of the first site whose hot rectangle holds (x, y), or -1; the
// sites after it are not looked at.
int FindSite(std::span<const TSiteGeometry> sites, int32_t x, int32_t y);

}  // namespace dock_rules
