// What building and showing the countdown window loads: its images are read
// with their formats named, so no image plug-in (nor libjpeg behind one) is
// loaded, and the window icon carries the small sizes only. A program of its
// own, so that no other test has loaded a plug-in before.
#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QTest>
#include <memory>

#include "dlg_main/dlg_main.h"
#include "dlg_main/tick_sound.h"
#include "support/fake_power.h"
#include "support/mapped_libraries.h"
#include "window_utils/background_tile.h"

namespace {

TEST(CountdownWindowStart, ReadsItsImagesWithoutImagePlugins) {
    ASSERT_FALSE(halvane_test::PathMapped("/imageformats/")) << "loaded before the window";
    halvane_test::FakePowerOff power;
    const TTickPlayer previous = SetTickPlayer([] {});
    {
        auto window = std::make_unique<TDlgMain>();
        window->SecondsLeft = 3600;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->grab();  // paints the tile and the logo

        EXPECT_EQ(window->IMG_Logo->pixmap().size(), QSize(128, 128));
        EXPECT_TRUE(window->IMG_Logo->pixmap().hasAlphaChannel());
        ASSERT_NE(BackgroundTile(), nullptr);
        EXPECT_EQ(BackgroundTile()->size(), QSize(300, 48));
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        EXPECT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));

        EXPECT_FALSE(halvane_test::PathMapped("/imageformats/"));
        EXPECT_FALSE(halvane_test::LibraryMapped("libjpeg.so"));
        window->close();
    }
    SetTickPlayer(previous);
}

}  // namespace
