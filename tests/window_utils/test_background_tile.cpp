// The shared tile as the windows paint it, and the resources compiled into
// the program (linked in from the static UI library).
#include "window_utils/background_tile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QResource>
#include <QWidget>

#include "alphaform/alphaform.h"
#include "window_utils/resource_ids.h"

namespace {

class TileTest : public ::testing::Test {
protected:
    void TearDown() override { FreeBackgroundTile(); }
};

class TTiledForm : public TAlphaForm {
public:
    TTiledForm() : TAlphaForm(nullptr, afFade | afTiledBackground) {
        setAutoFillBackground(true);
        QPalette plain = palette();
        plain.setColor(QPalette::Window, Qt::black);
        setPalette(plain);
        resize(310, 100);
    }
};

TEST_F(TileTest, ResourcesAreCompiledIn) {
    QImage tile(QString::fromLatin1(ResourcePath(BackgroundTileResource)));
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(tile.size(), QSize(300, 48));
    EXPECT_EQ(tile.depth(), 32);  // Qt keeps 24-bit bitmaps as RGB32
    // Stored as it is: unpacking it at every start cost more than reading it.
    EXPECT_EQ(QResource(QString::fromLatin1(ResourcePath(BackgroundTileResource))).compressionAlgorithm(),
              QResource::NoCompression);
    QFile tick(QString::fromLatin1(ResourcePath(TickWaveResource)));
    ASSERT_TRUE(tick.open(QIODevice::ReadOnly));
    const QByteArray wav = tick.readAll();
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    QImage logo(QStringLiteral(":/resources/logo.png"));
    EXPECT_EQ(logo.size(), QSize(128, 128));
    EXPECT_TRUE(logo.hasAlphaChannel());
}

TEST_F(TileTest, LoadKeepsTheTileAndFreeDropsIt) {
    EXPECT_EQ(BackgroundTile(), nullptr);
    ASSERT_TRUE(LoadBackgroundTile(nullptr, BackgroundTileResource));
    ASSERT_NE(BackgroundTile(), nullptr);
    EXPECT_EQ(BackgroundTile()->size(), QSize(300, 48));
    FreeBackgroundTile();
    EXPECT_EQ(BackgroundTile(), nullptr);
    FreeBackgroundTile();  // twice is harmless
    EXPECT_EQ(BackgroundTile(), nullptr);
}

TEST_F(TileTest, AnUnknownResourceLeavesAnEmptyTileThatPaintsNothing) {
    EXPECT_FALSE(LoadBackgroundTile(nullptr, 4242));
    ASSERT_NE(BackgroundTile(), nullptr);
    EXPECT_TRUE(BackgroundTile()->isNull());
    TTiledForm form;
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(TileTest, TheFormIsTiledOnlyWhileTheTileIsLoaded) {
    TTiledForm form;
    EXPECT_EQ(form.grab().toImage().pixelColor(305, 97), QColor(Qt::black));  // before load

    ASSERT_TRUE(LoadBackgroundTile(nullptr, BackgroundTileResource));
    const QImage& tile = *BackgroundTile();
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(310, 100));
    struct Probe {
        QPoint form;
        QPoint tile;
    };
    // Every drawn copy starts where the next tile column or row begins.
    const Probe probes[] = {{{0, 0}, {0, 0}},     {{299, 47}, {299, 47}}, {{300, 0}, {0, 0}},
                            {{309, 10}, {9, 10}}, {{5, 48}, {5, 0}},      {{305, 97}, {5, 1}}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.form.x() << "," << p.form.y());
        EXPECT_EQ(shot.pixel(p.form), tile.pixel(p.tile));
    }

    FreeBackgroundTile();
    EXPECT_EQ(form.grab().toImage().pixelColor(305, 97), QColor(Qt::black));  // after free
}

}  // namespace
