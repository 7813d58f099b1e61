/*
 * Scans a small constant table for the id and returns a pointer to a string literal, which the
 * caller must not free.
 */
#include "window_utils/resource_ids.h"

namespace {
struct TResourceEntry {
    uint32_t id;
    const char* path;
};
constexpr TResourceEntry ResourceTable[] = {
    {TickWaveResource, ":/resources/tick.wav"},
    {BackgroundTileResource, ":/resources/tile.bmp"},
};
}  // namespace

const char* ResourcePath(uint32_t id) {
    for (const TResourceEntry& entry : ResourceTable)
        if (entry.id == id) return entry.path;
    return nullptr;
}
