// The countdown bar's red in the last seconds as it is painted, under a
// style that draws the chunk in a colour of its own whatever the palette,
// as visual styles (Windows' own) do.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>

#include "support/countdown_window.h"

namespace {

const QColor ThemeBlue(0x26, 0xA0, 0xDA);

// Paints the bar's chunk in the theme's own blue, never the palette's.
class TThemedStyle : public QProxyStyle {
public:
    TThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ProgressBarContents) {
            const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            if (bar != nullptr && bar->maximum > bar->minimum) {
                QRect chunk = bar->rect;
                chunk.setWidth(static_cast<int>(int64_t{chunk.width()} * (bar->progress - bar->minimum) /
                                                (bar->maximum - bar->minimum)));
                painter->fillRect(chunk, ThemeBlue);
            }
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// How many pixels of the bar's left fifth are of the colour.
int BarPixels(QProgressBar* bar, const QColor& colour) {
    const QImage image = bar->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 5; ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

class CountdownBar : public halvane_test::CountdownWindowTest {
protected:
    void SetUp() override {
        CountdownWindowTest::SetUp();
        window->PB_Progress->setStyle(&style);
    }
    TThemedStyle style;
};

TEST_F(CountdownBar, TheChunkIsPaintedRedAtNineWhateverTheStyleDrawsItWith) {
    Start(12);
    Tick(2);  // 10 left: a quarter of the bar, in the style's colour
    EXPECT_GT(BarPixels(window->PB_Progress, ThemeBlue), 20);
    EXPECT_EQ(BarPixels(window->PB_Progress, QColor(AlarmRed)), 0);
    Tick();  // 9 left: red, however the style paints chunks
    EXPECT_GT(BarPixels(window->PB_Progress, QColor(AlarmRed)), 20);
    EXPECT_EQ(BarPixels(window->PB_Progress, ThemeBlue), 0);
}

}  // namespace
