/*
 * Finds the dock site under a point by testing each site's hot rectangle in list order, so where
 * rectangles overlap the earlier site wins.
 */
#include "dock/dock_rules.h"

namespace dock_rules {

bool Contains(const TScreenRect& rect, int32_t x, int32_t y) {
    return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

TScreenRect HotRect(const TSiteGeometry& site) {
    const int32_t x = site.X, y = site.Y;
    if (site.Width != 0 && site.Height != 0) return {x, y, x + site.Width, y + site.Height};
    switch (site.Align) {
        case TAlign::alTop:
            return {x, y, x + site.Width, y + HotStripDepth};
        case TAlign::alBottom:
            // The strip lies inside the parent, above the site's edge: at y = 500 it covers rows
            // 496 to 499.
            return {x, y - HotStripDepth, x + site.Width, y};
        case TAlign::alLeft:
            return {x, y, x + HotStripDepth, y + site.Height};
        case TAlign::alRight:
            return {x - HotStripDepth, y, x, y + site.Height};
        case TAlign::alNone:
        case TAlign::alClient:
            break;
    }
    // Left equals right here, so Contains refuses every point.
    return {x, y, x, y};
}

int FindSite(std::span<const TSiteGeometry> sites, int32_t x, int32_t y) {
    for (size_t i = 0; i < sites.size(); ++i)
        if (Contains(HotRect(sites[i]), x, y)) return static_cast<int>(i);
    return -1;
}

}  // namespace dock_rules
