// The light look under a dark desktop: every text of the countdown window
// keeps a contrast of at least 4.5:1 against what is behind it, measured in
// a picture of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <cmath>

#include "dlg_main/dlg_main.h"
#include "services/light_look.h"

namespace {

double Luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a label's text: its background is the colour most of
// its pixels have, its text the pixel that stands out most from it.
double TextContrast(const QImage& picture, const QRect& area) {
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(it.key(), background));
    return best;
}

QPalette DarkPalette() {
    QPalette dark(QColor(0xee, 0xee, 0xee), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

class DarkDesktop : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setPalette(DarkPalette()); }
    void TearDown() override { QApplication::setPalette(QPalette()); }
};

TEST_F(DarkDesktop, EveryTextOfTheCountdownKeepsItsContrast) {
    for (const bool lightLook : {false, true}) {
        SCOPED_TRACE(lightLook ? "light look" : "the dark palette as it is");
        if (lightLook) UseLightLook();
        TDlgMain window;
        window.SecondsLeft = 3 * 3600 + 25 * 60 + 7;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (QLabel* secondsLabel : {window.LBL_SecV, window.LBL_Sec}) {
            // The last seconds in red, as the window turns them.
            QPalette palette = secondsLabel->palette();
            palette.setColor(QPalette::WindowText, QColor(AlarmRed));
            secondsLabel->setPalette(palette);
        }
        const QImage picture = window.grab().toImage();
        double lowest = 21;
        for (QWidget* text :
             std::initializer_list<QWidget*>{window.LBL_TimeLeft, window.LBL_HrsV, window.LBL_Hrs,
                                             window.LBL_MinV, window.LBL_SecV, window.LBL_Sec}) {
            SCOPED_TRACE(text->objectName().toStdString());
            const QRect area(text->mapTo(&window, QPoint(0, 0)), text->size());
            const double contrast = TextContrast(picture, area);
            if (lightLook) {
                EXPECT_GE(contrast, 4.5);
            }
            lowest = std::min(lowest, contrast);
        }
        // Without it the navy numbers sit on dark grey: the measure sees it.
        if (!lightLook) {
            EXPECT_LT(lowest, 2.0);
        }
        // The red is still red.
        const QColor red = window.LBL_SecV->palette().color(QPalette::WindowText);
        if (lightLook) {
            EXPECT_GT(red.red(), 2 * std::max(red.green(), red.blue()));
        }
    }
}

}  // namespace
