// Where the background tile is drawn: rows from y = 0 while y < the form's
// height, and in each row columns from x = 0 while x < its width.
#pragma once

#include <cstdint>
#include <vector>

struct TTilePos {
    int32_t x;
    int32_t y;
    bool operator==(const TTilePos&) const = default;
};

// Nothing for a tile of zero width or height (an empty bitmap after a failed
// load), whose loops would otherwise never end.
std::vector<TTilePos> TilePositions(int32_t tileWidth, int32_t tileHeight, int32_t formWidth,
                                    int32_t formHeight);
