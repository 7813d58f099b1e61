// The run's settings as the countdown window receives them at start-up.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/startup.h"
#include "dlg_main/dlg_main.h"

namespace {

TEST(ApplyRunSettings, TextsAndWaitReachTheWindowAsGiven) {
    TDlgMain window;
    RunSettings settings;
    settings.wait = 125;
    settings.button = u"&Stop";
    settings.label = u"Power off <b>soon</b> if x<y";
    settings.title = u"Spegnimento \u00e8 vicino";
    ApplyRunSettings(window, settings);
    EXPECT_EQ(window.SecondsLeft, 125);
    EXPECT_EQ(window.BT_Abort->text(), QStringLiteral("&Stop"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf16(u"Spegnimento \u00e8 vicino"));
    // The label shows the text itself, never as markup.
    EXPECT_EQ(window.LBL_TimeLeft->text(), QStringLiteral("Power off <b>soon</b> if x<y"));
    EXPECT_EQ(window.LBL_TimeLeft->textFormat(), Qt::PlainText);
    EXPECT_EQ(window.LBL_Wait->textFormat(), Qt::PlainText);
    // A delay runs on the clock that goes on through a suspend.
    EXPECT_FALSE(window.WallClockTarget.has_value());
}

TEST(ApplyRunSettings, AMomentOnTheCalendarReachesTheWindowInMilliseconds) {
    TDlgMain window;
    RunSettings settings;
    settings.wait = 500;
    settings.target = 1'774'746'000;
    ApplyRunSettings(window, settings);
    EXPECT_EQ(window.SecondsLeft, 500);
    EXPECT_EQ(window.WallClockTarget, std::optional<int64_t>(1'774'746'000'000));
}

TEST(ApplyRunSettings, TextsNotGivenKeepTheWindowsOwn) {
    TDlgMain window;
    RunSettings settings;  // no arguments: 60 seconds and nothing else
    ApplyRunSettings(window, settings);
    EXPECT_EQ(window.SecondsLeft, 60);
    EXPECT_EQ(window.BT_Abort->text(), QStringLiteral("&Abort"));
    EXPECT_EQ(window.LBL_TimeLeft->text(), QStringLiteral("Time left before shutdown:"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvane"));
}

}  // namespace
