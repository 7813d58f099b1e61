/*
 * Lists tile origins row by row; 40 x 30 tiles on a 100 x 50 form give x 0, 40, 80 at y 0 and 30,
 * overhanging the edges.
 */
#include "window_utils/tile_positions.h"

std::vector<TTilePos> TilePositions(int32_t tileWidth, int32_t tileHeight, int32_t formWidth,
                                    int32_t formHeight) {
    std::vector<TTilePos> positions;
    if (tileWidth <= 0 || tileHeight <= 0) return positions;
    for (int32_t y = 0; y < formHeight; y += tileHeight)
        for (int32_t x = 0; x < formWidth; x += tileWidth) positions.push_back({x, y});
    return positions;
}
