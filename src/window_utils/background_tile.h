// The one background tile of the program, painted repeated in rows and
// columns under every form built with afTiledBackground. The countdown
// window loads it in its constructor and frees it when it is destroyed.
#pragma once

#include <cstdint>

class QImage;
class QWidget;

// The tile, or nullptr before LoadBackgroundTile and after FreeBackgroundTile.
const QImage* BackgroundTile();

// Makes a new, empty tile the current one (dropping any earlier tile), then
// loads bitmap resource id into it. The resources are compiled into the
// executable, so every instance (nullptr too) means the program's own module.
// False when the resource is unknown or does not load; the tile then stays
// empty and paints nothing.
bool LoadBackgroundTile(const void* instance, uint32_t id);

// Tiles the form from (0,0) over its outer size (frame geometry), so the last
// row and column are cut off by the client area. Only inside a paint event
// of the form. Draws nothing without a tile or with an empty one.
void PaintBackgroundTile(QWidget* form);

// Frees the tile; harmless when there is none.
void FreeBackgroundTile();
