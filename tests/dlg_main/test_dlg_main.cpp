// The countdown window in-process, on the offscreen platform: the power-off,
// the tick, the clocks and the desktop are fakes, and the timer is driven by
// moving the clocks and calling its handler, so no test waits for wall-clock
// seconds.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <csignal>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "dlg_main/dlg_main.h"
#include "dlg_main/number_label.h"
#include "dlg_main/tick_sound.h"
#include "support/box_answerer.h"
#include "support/close_window.h"
#include "support/countdown_window.h"
#include "support/fake_power.h"
#include "support/language_scope.h"
#include "window_utils/background_tile.h"

namespace {

const QColor Navy(0, 0, 128);

class CountdownWindow : public halvane_test::CountdownWindowTest {
protected:
    QColor TextColour(QLabel* label) const { return label->palette().color(QPalette::WindowText); }
    bool BarRed() const {
        return window->PB_Progress->palette().color(QPalette::Highlight) == QColor(AlarmRed);
    }
};

TEST_F(CountdownWindow, AThreeSecondRunPowersOffOnceAfterTheThirdTick) {
    Start(3);
    EXPECT_TRUE(window->TM_Timer->isActive());
    EXPECT_EQ(ticks, 1);  // the first display, at 3, ticks already
    Tick(2);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(window->isVisible());
    Tick();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(power.lastFlags(), 0x19u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TM_Timer->isActive());
    EXPECT_EQ(closed->count(), 1);

    // Whatever else arrives at that moment asks for nothing more.
    Tick(2);
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(window->SecondsLeft, 0);
}

TEST_F(CountdownWindow, TheRealTimerOnTheSystemClocksKeepsTheAppointment) {
    const TDlgMain::TClockSource fake = TDlgMain::SetClockSource(nullptr);
    const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    Start(1);
    EXPECT_EQ(window->TM_Timer->timerType(), Qt::PreciseTimer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.calls() == 1; }, 5000));
    // Never before the end; the lateness is a benchmark's business.
    EXPECT_GE(started.elapsed(), 999);
    QTest::qWait(30);
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(ticks, 2);
    TDlgMain::SetClockSource(fake);
}

TEST_F(CountdownWindow, FromTwelveTicksTenTimesAndTurnsRedAtNine) {
    Start(12);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(window->PB_Progress->maximum(), 12);
    EXPECT_EQ(window->PB_Progress->value(), 1);
    Tick(2);  // 10 left
    EXPECT_EQ(TextColour(window->LBL_SecV), Navy);
    EXPECT_FALSE(BarRed());
    Tick();  // 9 left
    EXPECT_EQ(TextColour(window->LBL_SecV), QColor(AlarmRed));
    EXPECT_EQ(TextColour(window->LBL_Sec), QColor(AlarmRed));
    EXPECT_EQ(TextColour(window->LBL_MinV), Navy);
    EXPECT_TRUE(BarRed());
    Tick(8);  // 1 left: the bar is full
    EXPECT_EQ(window->PB_Progress->value(), 12);
    Tick();
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(power.calls(), 1);
}

TEST_F(CountdownWindow, FromFiveEveryDisplayTicksAndNothingTurnsRed) {
    Start(5);
    Tick(4);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(TextColour(window->LBL_SecV), Navy);
    EXPECT_FALSE(BarRed());
}

struct ShownCase {
    const char* name;
    int32_t seconds;
    bool hours, minutes;
    const char *hoursText, *minutesText, *secondsText;
};

class CountdownShows : public CountdownWindow, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(CountdownShows, TheNumbersCentredOverTheBar) {
    const ShownCase& c = GetParam();
    Start(c.seconds);
    EXPECT_EQ(window->LBL_HrsV->isVisible(), c.hours);
    EXPECT_EQ(window->LBL_Hrs->isVisible(), c.hours);
    EXPECT_EQ(window->LBL_MinV->isVisible(), c.minutes);
    EXPECT_EQ(window->LBL_Min->isVisible(), c.minutes);
    EXPECT_TRUE(window->LBL_SecV->isVisible());
    if (c.hours) {
        EXPECT_EQ(window->LBL_HrsV->text().toStdString(), c.hoursText);
    }
    if (c.minutes) {
        EXPECT_EQ(window->LBL_MinV->text().toStdString(), c.minutesText);
    }
    EXPECT_EQ(window->LBL_SecV->text().toStdString(), c.secondsText);

    // The labels are sized to their texts in the real font, and the group
    // from the first number to the "s" sits centred over the bar.
    QLabel* first = c.hours ? window->LBL_HrsV : c.minutes ? window->LBL_MinV : window->LBL_SecV;
    EXPECT_EQ(window->LBL_SecV->width(), window->LBL_SecV->sizeHint().width());
    const QRect bar = window->PB_Progress->geometry();
    const int leftMargin = first->x() - bar.left();
    const int rightMargin = bar.x() + bar.width() - (window->LBL_Sec->x() + window->LBL_Sec->width());
    EXPECT_GE(rightMargin - leftMargin, 0);
    EXPECT_LE(rightMargin - leftMargin, 1);
    EXPECT_EQ(window->LBL_Sec->x(), window->LBL_SecV->x() + window->LBL_SecV->width() + 4);
    // Tops never move.
    EXPECT_EQ(window->LBL_SecV->y(), 28);
    EXPECT_EQ(window->LBL_Sec->y(), 68);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountdownShows,
                         ::testing::Values(ShownCase{"OneHourTwoMinutesFive", 3725, true, true, "1", "02",
                                                     "05"},
                                           ShownCase{"TwoMinutesFive", 125, false, true, "", "2", "05"},
                                           ShownCase{"FiftyNineSeconds", 59, false, false, "", "", "59"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownWindow, HoursGoneStayGoneAndTheRestIsCentredAgain) {
    Start(3600);
    EXPECT_TRUE(window->LBL_HrsV->isVisible());
    Tick();
    EXPECT_FALSE(window->LBL_HrsV->isVisible());
    EXPECT_EQ(window->LBL_MinV->text(), QStringLiteral("59"));
    const QRect bar = window->PB_Progress->geometry();
    const int leftMargin = window->LBL_MinV->x() - bar.left();
    const int rightMargin = bar.right() + 1 - (window->LBL_Sec->x() + window->LBL_Sec->width());
    EXPECT_LE(std::abs(rightMargin - leftMargin), 1);
}

// Counts the paint events of a set of widgets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
            counts[widget] = 0;
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++counts[watched];
        return false;
    }
    std::map<QObject*, int> counts;
};

// Under Wine on a loaded machine the system repaints the panel and labels of
// its own accord between ticks, so the count of repaints holds on Linux only.
#ifndef _WIN32
// Runs the repaints a change has asked for.
void Repaint() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST_F(CountdownWindow, ATickRepaintsTheNumbersThatChangedAndNothingUnderThem) {
    // Never active, the window is not painted again when another program's
    // window takes the focus (under Wine, one of the tests run beside it).
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    Start(3725);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Repaint();
    PaintCounter painted({window->PN_CountDown, window->LBL_HrsV, window->LBL_MinV, window->LBL_SecV,
                          window->LBL_Hrs, window->LBL_Min, window->LBL_Sec});
    Tick();  // 1 h 02 m 04 s: the seconds alone change
    Repaint();
    EXPECT_EQ(painted.counts[window->LBL_SecV], 1);
    EXPECT_EQ(painted.counts[window->LBL_MinV], 0);
    EXPECT_EQ(painted.counts[window->LBL_HrsV], 0);
    EXPECT_EQ(painted.counts[window->PN_CountDown], 0) << "the panel under the seconds was painted again";
    EXPECT_EQ(painted.counts[window->LBL_Sec], 0);
}
#endif

TEST_F(CountdownWindow, NumbersStaySizedToTheirTextsAsTheirDigitsChange) {
    // 1 h 00 m 01 s, then minutes and seconds alone, then seconds alone from
    // two digits down to one.
    Start(3601);
    for (int tick = 0; tick < 70; ++tick) {
        for (QLabel* label : {window->LBL_HrsV, window->LBL_MinV, window->LBL_SecV}) {
            if (label->isHidden()) continue;
            SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
            EXPECT_EQ(label->width(), label->sizeHint().width());
        }
        EXPECT_EQ(window->LBL_Sec->x(), window->LBL_SecV->x() + window->LBL_SecV->width() + 4);
        Tick(tick == 2 ? 3530 : 1);
    }
    EXPECT_EQ(window->LBL_SecV->text(), QStringLiteral("2"));
}

using halvane_test::CloseBy;

struct EarlyClose {
    const char* name;
    CloseBy how;
    int32_t seconds;
    int ticksFirst;
    int signal = 0;
};

class CountdownClosedEarly : public CountdownWindow, public ::testing::WithParamInterface<EarlyClose> {};

TEST_P(CountdownClosedEarly, RequestsNoPowerOff) {
    const EarlyClose& c = GetParam();
    Start(c.seconds);
    Tick(c.ticksFirst);
    halvane_test::CloseWindow(*window, c.how, c.signal);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TM_Timer->isActive());
    EXPECT_EQ(closed->count(), 1);
    // A timer event already on its way when the window closed must not
    // count on to a power-off.
    Tick(c.seconds);
    QCoreApplication::processEvents();
    EXPECT_EQ(power.calls(), 0);
}

const EarlyClose EarlyCloses[] = {
    {"AbortAtOnce", CloseBy::Abort, 60, 0},
    {"AbortInTheRedSeconds", CloseBy::Abort, 60, 55},
    {"AbortWithOneSecondLeft", CloseBy::Abort, 3, 2},
    {"ReturnAtOnce", CloseBy::ReturnKey, 30, 0},
    {"ReturnWithOneSecondLeft", CloseBy::ReturnKey, 30, 29},
    {"EscapeAtOnce", CloseBy::EscapeKey, 30, 0},
    {"EscapeInTheRedSeconds", CloseBy::EscapeKey, 30, 25},
    {"CloseBoxAtOnce", CloseBy::CloseBox, 60, 0},
    {"CloseBoxMidway", CloseBy::CloseBox, 3725, 1000},
#ifdef _WIN32
    // The console's control events stand for the signals on Windows.
    {"CtrlBreak", CloseBy::Signal, 60, 3, CTRL_BREAK_EVENT},
    {"CtrlC", CloseBy::Signal, 60, 0, CTRL_C_EVENT},
    {"ConsoleClosedInTheRedSeconds", CloseBy::Signal, 30, 25, CTRL_CLOSE_EVENT},
#else
    {"SigTerm", CloseBy::Signal, 60, 3, SIGTERM},
    {"SigInt", CloseBy::Signal, 60, 0, SIGINT},
    {"SigHupInTheRedSeconds", CloseBy::Signal, 30, 25, SIGHUP},
#endif
};

INSTANTIATE_TEST_SUITE_P(Moments, CountdownClosedEarly, ::testing::ValuesIn(EarlyCloses),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoCountCase {
    const char* name;
    int32_t seconds;
};

class CountdownWithNothingToCount : public CountdownWindow,
                                    public ::testing::WithParamInterface<NoCountCase> {};

TEST_P(CountdownWithNothingToCount, PowersOffOnceRightAfterTheShow) {
    // A negative count would never reach zero: it is taken as zero.
    Start(GetParam().seconds);
    EXPECT_EQ(window->SecondsLeft, 0);
    EXPECT_FALSE(window->TM_Timer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.calls() == 1; }, 5000));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->LBL_SecV->text(), QStringLiteral("0"));
    EXPECT_EQ(ticks, 1);
    Tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(window->SecondsLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountdownWithNothingToCount,
                         ::testing::Values(NoCountCase{"Zero", 0}, NoCountCase{"MinusFive", -5},
                                           NoCountCase{"Smallest", INT32_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownWindow, ClosedBeforeAQueuedZeroPowerOffRequestsNothing) {
    Start(0);
    window->close();
    QCoreApplication::processEvents();
    QTest::qWait(10);
    EXPECT_EQ(power.calls(), 0);
}

// While the request awaits its answer (a password prompt, a login manager
// that hangs) the window stays on screen and says that it waits.
TEST_F(CountdownWindow, ShowsThatItWaitsWhileThePowerOffRequestIsAnswered) {
    bool visible = false, waitShown = false, numbersShown = true, abortEnabled = true;
    QString wait, waitName, waitTip, bar;
    // As a wait for a process by its name leaves the label before the count.
    window->LBL_Wait->setToolTip(QStringLiteral("Waiting for ffmpeg ..."));
    window->LBL_Wait->setAccessibleName(QStringLiteral("Waiting for ffmpeg ..."));
    power.OnCall([&] {
        visible = window->isVisible();
        waitShown = window->LBL_Wait->isVisible();
        numbersShown = window->LBL_SecV->isVisible();
        abortEnabled = window->BT_Abort->isEnabled();
        wait = window->LBL_Wait->text();
        waitName = window->LBL_Wait->accessibleName();
        waitTip = window->LBL_Wait->toolTip();
        bar = window->PB_Progress->isTextVisible() ? window->PB_Progress->text() : QString();
    });
    Start(1);
    Tick();
    ASSERT_EQ(power.calls(), 1);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(waitShown);
    EXPECT_FALSE(numbersShown);
    EXPECT_FALSE(abortEnabled) << "a request on its way cannot be taken back";
    EXPECT_EQ(wait, QStringLiteral("Switching off ..."));
    EXPECT_EQ(waitName, QStringLiteral("Switching off ..."));
    EXPECT_EQ(waitTip, QString());
    EXPECT_EQ(bar, QStringLiteral("Waiting for the system to answer"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CountdownWindow, ARefusedPowerOffShowsTheSystemTextAfterTheWindowHasClosed) {
    power.FailWith("Interactive authentication required.", platform::ErrorNeedsPassword);
    halvane_test::BoxAnswerer answerer;
    Start(1);
    Tick();
    EXPECT_EQ(power.calls(), 1);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].text,
              QStringLiteral("The computer was not switched off.\n\nSwitching off needs a password, and none "
                             "could be asked for.\n\nInteractive authentication required."));
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(window->isVisible());
    // The event loop may end only now, after the box.
    EXPECT_EQ(closed->count(), 1);
}

TEST_F(CountdownWindow, IsAFixedAlwaysOnTopWindowWithTheFormsLayout) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvane"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), QSize(441, 192));
    EXPECT_EQ(window->maximumSize(), QSize(441, 192));
    EXPECT_EQ(window->Options(), 0x1001u);
    EXPECT_EQ(window->SecondsLeft, 60);
    EXPECT_EQ(window->BT_Abort->text(), QStringLiteral("&Abort"));
    EXPECT_TRUE(window->BT_Abort->isDefault());
    EXPECT_EQ(window->BT_Abort->geometry(), QRect(176, 151, 89, 25));
    EXPECT_EQ(window->PN_CountDown->geometry(), QRect(8, 8, 425, 129));
    EXPECT_EQ(window->PB_Progress->geometry(), QRect(134, 102, 283, 17));
    EXPECT_EQ(window->LBL_TimeLeft->text(), QStringLiteral("Time left before shutdown:"));
    EXPECT_EQ(window->LBL_TimeLeft->font().pixelSize(), 12);
    EXPECT_EQ(window->LBL_SecV->font().pixelSize(), 56);
    EXPECT_EQ(window->LBL_Sec->font().pixelSize(), 16);
    EXPECT_EQ(TextColour(window->LBL_HrsV), Navy);
    EXPECT_FALSE(window->LBL_Wait->isVisibleTo(window.get()));
    EXPECT_EQ(window->IMG_Logo->accessibleName(), QStringLiteral("Halvane"));
    EXPECT_FALSE(window->PB_Progress->accessibleName().isEmpty());
    EXPECT_EQ(window->IMG_Logo->pixmap().size(), QSize(128, 128));
    EXPECT_NE(BackgroundTile(), nullptr);
    EXPECT_FALSE(window->windowIcon().isNull());
}

// The seconds draw their digits from pixels kept once the window has been
// drawn; the minutes and the hours, changing once a minute at most, keep none.
TEST_F(CountdownWindow, OnlyTheSecondsKeepTheirDigits) {
    Start(3725);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    (void)window->grab();
    Tick(70);  // through a change of the minutes
    const auto keeps = [](QLabel* label) { return qobject_cast<TNumberLabel*>(label)->DrawsKeptDigits(); };
    EXPECT_TRUE(keeps(window->LBL_SecV));
    EXPECT_FALSE(keeps(window->LBL_MinV));
    EXPECT_FALSE(keeps(window->LBL_HrsV));
}

TEST_F(CountdownWindow, ShowCountdownSwapsTheNumbersForTheWaitingText) {
    window->ShowCountdown(false);
    for (QLabel* label : {window->LBL_Hrs, window->LBL_HrsV, window->LBL_Min, window->LBL_MinV,
                          window->LBL_Sec, window->LBL_SecV, window->LBL_TimeLeft})
        EXPECT_FALSE(label->isVisibleTo(window.get())) << label->objectName().toStdString();
    EXPECT_TRUE(window->LBL_Wait->isVisibleTo(window.get()));
    window->ShowCountdown(true);
    EXPECT_TRUE(window->LBL_HrsV->isVisibleTo(window.get()));
    EXPECT_FALSE(window->LBL_Wait->isVisibleTo(window.get()));
}

TEST(CountdownWindowTexts, AreItalianWithTheItalianLanguage) {
    {
        const halvane_test::LanguageScope italian("it");
        TDlgMain window;
        EXPECT_EQ(window.BT_Abort->text(), QStringLiteral("&Annulla"));
        EXPECT_EQ(window.LBL_TimeLeft->text(), QStringLiteral("Tempo rimanente prima dello spegnimento:"));
        // The label is sized to its longer text.
        EXPECT_EQ(window.LBL_TimeLeft->width(), window.LBL_TimeLeft->sizeHint().width());
        // A screen reader names the bar in the same language.
        EXPECT_EQ(window.PB_Progress->accessibleName(),
                  QStringLiteral("Avanzamento del conto alla rovescia"));
    }
}

// An installed program shows the icon theme's "halvane", as its menu entry
// does, from the window's first paint on; the build tree, with no theme
// icon, shows the embedded one. Until it has been drawn the window shows
// the embedded icon: the theme is not read before.
TEST(CountdownWindowIcon, ComesFromTheThemeWhenInstalledElseEmbedded) {
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    const QIcon savedAppIcon = QGuiApplication::windowIcon();
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    halvane_test::FakePowerOff power;
    const TTickPlayer previous = SetTickPlayer([] {});
    // The icon's colour before the window is drawn and after its first paint.
    const auto shownColours = [] {
        const auto colour = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
        TDlgMain window;
        window.SecondsLeft = 3600;
        const QColor before = colour(window.windowIcon());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        QCoreApplication::processEvents();
        const QColor after = colour(window.windowIcon());
        window.close();
        return std::pair{before, after};
    };
    const auto [embedded, embeddedDrawn] = shownColours();
    EXPECT_TRUE(embedded.isValid());
    EXPECT_NE(embedded, QColor(Qt::green));
    EXPECT_EQ(embeddedDrawn, embedded);

    QDir theme(icons.path());
    QFile index(theme.filePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(theme.mkpath(QStringLiteral("hicolor")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,64x64/apps\n\n"
        "[16x16/apps]\nSize=16\nContext=Applications\nType=Fixed\n\n"
        "[64x64/apps]\nSize=64\nContext=Applications\nType=Fixed\n");
    index.close();
    for (int size : {16, 64}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        ASSERT_TRUE(theme.mkpath(folder));
        QImage green(size, size, QImage::Format_ARGB32);
        green.fill(Qt::green);
        ASSERT_TRUE(green.save(theme.filePath(folder + QStringLiteral("/halvane.png"))));
    }
    QIcon::setThemeSearchPaths({icons.path()});  // read the theme again
    const auto [beforePaint, themed] = shownColours();
    EXPECT_EQ(beforePaint, embedded);
    EXPECT_EQ(themed, QColor(Qt::green));
    // The configuration dialog and the boxes show it as well.
    EXPECT_EQ(QGuiApplication::windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
    // No larger than the embedded icon's sizes, whatever sizes the theme has
    // (here 16 and 64 px): each is sent to the X server.
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    EXPECT_FALSE(sizes.isEmpty());
    for (const QSize& size : sizes) EXPECT_LE(size.width(), 48) << size.width();

    QGuiApplication::setWindowIcon(savedAppIcon);
    SetTickPlayer(previous);
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

}  // namespace
