#include "window_utils/background_tile.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "window_utils/read_image.h"
#include "window_utils/resource_ids.h"
#include "window_utils/tile_positions.h"

namespace {
// A QImage rather than a QPixmap: it needs no application object, so a tile
// still held at exit is freed safely after QApplication has gone.
std::unique_ptr<QImage> Tile;
}  // namespace

const QImage* BackgroundTile() {
    return Tile.get();
}

bool LoadBackgroundTile(const void* /*instance*/, uint32_t id) {
    Tile = std::make_unique<QImage>();
    const char* path = ResourcePath(id);
    if (path == nullptr) return false;
    *Tile = ReadImage(QString::fromLatin1(path), "bmp");
    return !Tile->isNull();
}

void PaintBackgroundTile(QWidget* form) {
    if (!Tile || Tile->isNull()) return;
    const QSize outer = form->frameGeometry().size();
    const std::vector<TTilePos> positions =
        TilePositions(Tile->width(), Tile->height(), outer.width(), outer.height());
    if (positions.empty()) return;
    QPainter painter(form);
    for (const TTilePos& pos : positions) painter.drawImage(pos.x, pos.y, *Tile);
}

void FreeBackgroundTile() {
    Tile.reset();
}
