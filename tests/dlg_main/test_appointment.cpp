// The countdown window keeping its appointment, in-process on the offscreen
// platform: its clocks are moved by hand (a suspend is the boot clock
// running on while the awake clock stands still), the desktop is a recording
// fake whose events the test sends, and the power-off and tick are fakes.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dlg_main/appointment.h"
#include "dlg_main/dlg_main.h"
#include "dlg_main/tick_sound.h"
#include "support/box_answerer.h"
#include "support/countdown_window.h"
#include "support/language_scope.h"

namespace {

// The colour of the seconds digits outside the alarm.
const QColor Navy(0, 0, 128);

class Appointment : public halvane_test::CountdownWindowTest {
protected:
    const TDesktopPower::TEvents& events() { return desktop.events(); }
    // Digits and bar must both have turned, so a window that reddens only one of them fails here.
    bool Red() const {
        return window->LBL_SecV->palette().color(QPalette::WindowText) == QColor(AlarmRed) &&
               window->PB_Progress->palette().color(QPalette::Highlight) == QColor(AlarmRed);
    }
    // Not the plain opposite of Red(): the digits must be navy, while the bar may have any
    // highlight but the alarm's. A window with only one of the two in red satisfies neither check.
    bool Navyish() const {
        return window->LBL_SecV->palette().color(QPalette::WindowText) == Navy &&
               window->PB_Progress->palette().color(QPalette::Highlight) != QColor(AlarmRed);
    }
};

// ------------------------------------------------------------ suspend

TEST_F(Appointment, ASuspendShortOfTheEndShowsTheTrueTimeLeftOnWaking) {
    // The time asleep comes off the count: 50 left less 20 asleep is 30, shown by the Resumed()
    // event itself with no Tick between. The 30 ticks that follow end in one power-off, so the
    // sleep is counted once and not again by the timer.
    Start(60);
    Tick(10);
    EXPECT_EQ(window->SecondsLeft, 50);
    clock.Sleep(20'000);
    // The login manager says the machine woke: no waiting for the timer.
    events().Resumed();
    EXPECT_EQ(window->SecondsLeft, 30);
    EXPECT_EQ(power.calls(), 0);
    Tick(30);
    EXPECT_EQ(power.calls(), 1);
}

// The hour asleep runs far past the 30 seconds that were left, yet waking must not power off at
// once: the count is put back to 10.
TEST_F(Appointment, ASuspendAcrossTheEndGivesTheLastTenSecondsBackRedAndTicking) {
    Start(60);
    Tick(30);
    EXPECT_TRUE(Navyish());
    const int before = ticks;
    clock.Sleep(3'600'000);
    events().Resumed();
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->SecondsLeft, 10);
    EXPECT_TRUE(Red());
    // The waking itself sounds the first tick, at 10. An ordinary count is still navy and silent
    // at 10 and starts at 9, so this path has one tick more: 10 down to 1 makes ten in all.
    EXPECT_EQ(ticks, before + 1);
    // Whoever opened the lid can abort; left alone, it powers off.
    Tick(9);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(ticks, before + 10);
    Tick();
    EXPECT_EQ(power.calls(), 1);
}

// Without a Resumed() event the timer finds the overrun by itself and must give the same ten
// seconds. The 20 ticks after the click outlast those ten, so a count that survived the abort
// would show up as a power-off.
TEST_F(Appointment, AfterASuspendAcrossTheEndAbortStillWorks) {
    Start(20);
    clock.Sleep(600'000);
    window->TM_TimerEvent();  // the timer comes first this time
    EXPECT_EQ(window->SecondsLeft, 10);
    QTest::mouseClick(window->BT_Abort, Qt::LeftButton);
    Tick(20);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(closed->count(), 1);
}

// ------------------------------------------------------- wall clock

TEST_F(Appointment, AMomentOnTheCalendarFollowsTheCalendar) {
    // The target has to be set before Start(), which then counts to it and not by the seconds it
    // is given: 120.5 seconds away is rounded up to 121, although 120 is passed.
    window->WallClockTarget = clock.now().Wall + 120'500;
    Start(120);  // what start-up computed a moment ago
    EXPECT_EQ(window->SecondsLeft, 121);
    // The calendar is set back an hour: the moment is an hour further.
    clock.SetWall(clock.now().Wall - 3'600'000);
    // Worked through: 120.5 s plus the hour is 3720.5 s, and the tick leaves 3719.5 s, shown as
    // 3720.
    Tick();
    EXPECT_EQ(window->SecondsLeft, 3720);
    // A suspend, too, counts for a moment on the calendar.
    clock.Sleep(3'700'000);
    // The sleep leaves 19.5 s and the tick 18.5 s, shown as 19. The moment was not slept through,
    // so no ten seconds are given back.
    Tick();
    EXPECT_EQ(window->SecondsLeft, 19);
    Tick(19);
    EXPECT_EQ(power.calls(), 1);
}

// The moment itself is shown, so that a target other than the one meant is
// seen; more time moves it. A countdown has no moment to show.
TEST_F(Appointment, AMomentOnTheCalendarIsShownInTheBar) {
    // Builds the expected text from the same moment in local time and in the default locale's
    // short date, so the test does not depend on the machine's time zone or date format.
    const auto shown = [](int64_t ms, bool withDate) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
        const QString time = at.time().toString(QStringLiteral("HH:mm:ss"));
        return withDate ? QLocale().toString(at.date(), QLocale::ShortFormat) + QStringLiteral(" at ") + time
                        : QStringLiteral("at ") + time;
    };
    int64_t target = clock.now().Wall + 120'500;
    window->WallClockTarget = target;
    Start(120);
    EXPECT_TRUE(window->PB_Progress->isTextVisible());
    EXPECT_EQ(window->PB_Progress->text(), QStringLiteral("Power-off ") + shown(target, false));
    // More time is given in seconds while the target is in milliseconds, hence 300 here and
    // 300'000 below.
    window->AddTime(300);
    target += 300'000;
    EXPECT_EQ(window->PB_Progress->text(), QStringLiteral("Power-off ") + shown(target, false));
    window->close();

    // Each part needs a window of its own, since the target is read when its count starts. The old
    // one is closed first and destroyed by this assignment, after the new one has been built.
    window = std::make_unique<TDlgMain>();
    target = clock.now().Wall + 3 * 86'400'000LL;
    window->WallClockTarget = target;
    // Three days ahead the time of day alone would be ambiguous, so the text gains the date and
    // the word "on".
    Start(3 * 86'400);
    EXPECT_EQ(window->PB_Progress->text(), QStringLiteral("Power-off on ") + shown(target, true));
    window->close();

    window = std::make_unique<TDlgMain>();
    Start(600);
    EXPECT_FALSE(window->PB_Progress->isTextVisible());
}

// The target is two seconds gone, so the 3 given to Start() has no effect and the count opens at
// 0. No ten seconds are given back here, unlike after a suspend. The clock is not moved either:
// the wait only runs the event loop until the request has been made.
TEST_F(Appointment, AMomentAlreadyPastWhenShownPowersOffAtOnce) {
    window->WallClockTarget = clock.now().Wall - 2000;
    Start(3);
    EXPECT_EQ(window->SecondsLeft, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.calls() == 1; }, 5000));
}

// With no WallClockTarget set, moving the calendar an hour forward changes nothing and the tick
// takes off its one second.
TEST_F(Appointment, ADelayIgnoresTheCalendar) {
    Start(600);
    clock.SetWall(clock.now().Wall + 3'600'000);
    Tick();
    EXPECT_EQ(window->SecondsLeft, 599);
}

// ---------------------------------------------------------- more time

TEST_F(Appointment, AddFiveMinutesInTheLastSecondsStopsTheRedAndMovesTheEnd) {
    // The bar must grow with the count: 12 seconds plus 300 make a maximum of 312, and with 307
    // left its value is 312 - 307 + 1 = 6. The minutes have to appear too, as 307 seconds is 5
    // minutes and 7 seconds in a window that opened for 12.
    Start(12);
    Tick(5);  // 7 left: red and ticking
    EXPECT_TRUE(Red());
    const int before = ticks;
    window->PM_Add5->trigger();
    EXPECT_EQ(window->SecondsLeft, 307);
    EXPECT_TRUE(Navyish());
    EXPECT_TRUE(window->LBL_MinV->isVisible());
    EXPECT_EQ(window->LBL_MinV->text(), QStringLiteral("5"));
    EXPECT_EQ(window->PB_Progress->maximum(), 312);
    EXPECT_EQ(window->PB_Progress->value(), 312 - 307 + 1);
    // 307 less 297 is 10, the last second before the alarm. An unchanged tick count shows that the
    // addition silenced the sound as well as the colour, and the next tick must bring the red
    // back.
    Tick(297);  // 10 left: no tick since the addition
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(Navyish());
    Tick();  // 9: red again
    EXPECT_TRUE(Red());
    Tick(8);
    EXPECT_EQ(power.calls(), 0);
    Tick();
    EXPECT_EQ(power.calls(), 1);
}

// 100 seconds need no hours, 3700 are 1:01:40. With hours in front the minutes are padded to two
// digits, "01", whereas without them the minutes stand bare, as in "5".
TEST_F(Appointment, AnHourMoreBringsTheHoursBack) {
    Start(100);
    EXPECT_FALSE(window->LBL_HrsV->isVisible());
    window->PM_Add60->trigger();
    EXPECT_EQ(window->SecondsLeft, 3700);
    EXPECT_TRUE(window->LBL_HrsV->isVisible());
    EXPECT_EQ(window->LBL_HrsV->text(), QStringLiteral("1"));
    EXPECT_EQ(window->LBL_MinV->text(), QStringLiteral("01"));
    window->PM_Add15->trigger();
    EXPECT_EQ(window->SecondsLeft, 4600);
}

TEST_F(Appointment, MoreTimeThatNeedsMoreRoomWidensTheWindow) {
    // 99:59:30 is the last minute that fits two digits of hours; one hour more makes 100:59:30.
    // The window must grow from its usual 441 so that the row of figures stays between the two
    // edges of the bar, which the last two checks measure.
    Start(99 * 3600 + 59 * 60 + 30);
    EXPECT_EQ(window->width(), 441);
    window->PM_Add60->trigger();
    EXPECT_EQ(window->LBL_HrsV->text(), QStringLiteral("100"));
    EXPECT_GT(window->width(), 441);
    EXPECT_LE(window->LBL_Sec->geometry().right(), window->PB_Progress->geometry().right());
    EXPECT_GE(window->LBL_HrsV->x(), window->PB_Progress->x());
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The fixture already is a GoogleTest test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MoreTimeKeys : public Appointment, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MoreTimeKeys, OpenTheMenuAtAddFiveMinutes) {
    Start(30);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    // The shortcuts answer in the active window only, and the activation
    // comes as an event of its own, late on a loaded machine.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The press opens it; the menu takes the keyboard from then on.
    QTest::keyPress(window.get(), GetParam().key, GetParam().modifiers);
    // The menu may open only after the press has been handled, so the test waits for it. Return
    // then goes to the menu and not to the window, and picks the entry that is already active: 30
    // + 300 = 330 without any arrow key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->PM_MoreTime->isVisible(); }, 5000));
    EXPECT_EQ(window->PM_MoreTime->activeAction(), window->PM_Add5);
    QTest::keyClick(window->PM_MoreTime, Qt::Key_Return);
    EXPECT_FALSE(window->PM_MoreTime->isVisible());
    EXPECT_EQ(window->SecondsLeft, 330);
}

// Minus opens the same menu as plus and takes no time away.
INSTANTIATE_TEST_SUITE_P(Keys, MoreTimeKeys,
                         // The shifted "+" of most layouts is resolved by the platform's keyboard
                         // map, which the offscreen platform lacks: the end-to-end test presses it.
                         ::testing::Values(KeyCase{"Plus", Qt::Key_Plus, Qt::NoModifier},
                                           KeyCase{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier},
                                           KeyCase{"Minus", Qt::Key_Minus, Qt::NoModifier},
                                           KeyCase{"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier},
                                           // The keyboard's ways to a context menu.
                                           KeyCase{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier},
                                           KeyCase{"MenuKey", Qt::Key_Menu, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Appointment, ARightClickOffersTheMenuWhileCounting) {
    Start(30);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), window->mapToGlobal(QPoint(20, 20)));
    // The event goes to a label inside the window, so the menu must come up for a click on a child
    // as well. sendEvent delivers it before returning and does not take ownership, which is why it
    // can live on the stack; a posted event would be deleted by Qt.
    QCoreApplication::sendEvent(window->LBL_TimeLeft, &click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->PM_MoreTime->isVisible(); }, 5000));
    const QList<QAction*> items = window->PM_MoreTime->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Add 5 minutes"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Add 15 minutes"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Add 1 hour"));
    // The popup is closed here so that it is not still open when the window is torn down.
    window->PM_MoreTime->close();
}

TEST_F(Appointment, NoMoreTimeWhileWaitingForProcessesOrOnceClosed) {
    // The test watches its own process, which is sure to outlive the test, so the wait cannot end
    // on its own. In that state the menu entry and the key must both do nothing.
    const uint32_t self = platform::GetCurrentProcessId();
    ASSERT_TRUE(window->WatchProcesses(&self, 1));
    Start(30);
    window->PM_Add5->trigger();
    QTest::keyClick(window.get(), Qt::Key_Plus);
    EXPECT_FALSE(window->PM_MoreTime->isVisible());
    EXPECT_EQ(window->SecondsLeft, 30);
    window->close();
    // A direct call, past the menu: a closed window must refuse more time by itself.
    window->AddTime(300);
    EXPECT_EQ(window->SecondsLeft, 30);
}

TEST(AppointmentTexts, TheMenuIsItalianWithTheItalianLanguage) {
    {
        // The scope is opened before the window is built and, as locals are destroyed in reverse,
        // outlives it, so the window knows no other language.
        const halvane_test::LanguageScope italian("it");
        TDlgMain window;
        const QList<QAction*> items = window.PM_MoreTime->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->text(), QStringLiteral("Aggiungi 5 minuti"));
        EXPECT_EQ(items[1]->text(), QStringLiteral("Aggiungi 15 minuti"));
        EXPECT_EQ(items[2]->text(), QStringLiteral("Aggiungi 1 ora"));
    }
}

// ------------------------------------------------------------ notices

TEST_F(Appointment, TellsTheDesktopFiveMinutesAndOneMinuteAhead) {
    // The notice comes on reaching the mark, not before: 400 - 99 = 301 is still silent, and 300
    // brings the first. Another 240 ticks reach 60 and the second, and none follows on the way to
    // zero.
    Start(400);
    EXPECT_TRUE(desktop.state().notices.empty());
    Tick(99);  // 301 left
    EXPECT_TRUE(desktop.state().notices.empty());
    Tick();
    ASSERT_EQ(desktop.state().notices.size(), 1u);
    const TDesktopPower::TNotice& five = desktop.state().notices[0];
    EXPECT_EQ(five.Summary, u"The computer will power off in 5 minutes");
    ASSERT_EQ(five.Actions.size(), 2u);
    EXPECT_EQ(five.Actions[0].first, "abort");
    EXPECT_EQ(five.Actions[0].second, u"Abort");
    EXPECT_EQ(five.Actions[1].first, "add-15");
    EXPECT_EQ(five.Actions[1].second, u"+15 minutes");
    // Taken after the first notice, so that only what the last minute asks is counted.
    const int asked = desktop.state().outlookAsked;
    Tick(240);  // 60 left
    ASSERT_EQ(desktop.state().notices.size(), 2u);
    EXPECT_EQ(desktop.state().notices[1].Summary, u"The computer will power off in 1 minute");
    EXPECT_EQ(desktop.state().notices[1].Urgency, 2);
    // One minute before zero the login manager is asked again.
    EXPECT_EQ(desktop.state().outlookAsked, asked + 1);
    Tick(60);
    EXPECT_EQ(desktop.state().notices.size(), 2u);
}

TEST_F(Appointment, NoNoticeForAWaitNoLongerThanIt) {
    // A count that starts at exactly 300 gets no five-minute notice, as it would only repeat what
    // was just chosen. After 250 ticks, 50 are left and the one-minute notice is the only one.
    Start(300);
    Tick(250);
    ASSERT_EQ(desktop.state().notices.size(), 1u);  // the one-minute notice only
    EXPECT_EQ(desktop.state().notices[0].Summary, u"The computer will power off in 1 minute");
    Tick(50);
    EXPECT_EQ(power.calls(), 1);
}

TEST_F(Appointment, NoNoticeAtAllForAWaitUnderAMinute) {
    // Both marks lie above 45, so neither is crossed; a late notice for a mark already behind
    // would be wrong.
    Start(45);
    Tick(45);
    EXPECT_EQ(power.calls(), 1);
    EXPECT_TRUE(desktop.state().notices.empty());
}

TEST_F(Appointment, TheNoticeInItalian) {
    {
        const halvane_test::LanguageScope italian("it");
        // 70 - 10 reaches the one-minute mark while the language is still Italian. The checks
        // after the scope read the recorded texts, which no longer depend on it.
        Start(70);
        Tick(10);
    }
    ASSERT_EQ(desktop.state().notices.size(), 1u);
    EXPECT_EQ(desktop.state().notices[0].Summary, u"Il computer si spegner\u00e0 tra 1 minuto");
    EXPECT_EQ(desktop.state().notices[0].Actions[0].second, u"Annulla");
    EXPECT_EQ(desktop.state().notices[0].Actions[1].second, u"+15 minuti");
}

TEST_F(Appointment, TheNoticeCanAbortOrGiveFifteenMinutesMore) {
    Start(400);
    Tick(100);
    // The action carries the key the notice was sent with, not its label. 300 left plus 900 is
    // 1200, and 900 ticks later the five-minute mark is crossed a second time, so it must be
    // announced again.
    events().NoticeAction("add-15");
    EXPECT_EQ(window->SecondsLeft, 1200);
    // The notice that said five minutes is gone; another comes when due.
    EXPECT_EQ(desktop.state().closedNotices, 1);
    Tick(900);
    EXPECT_EQ(desktop.state().notices.size(), 2u);
    events().NoticeAction("abort");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
    // Only 300 seconds were left, so 400 ticks would reach the end if the abort had not stopped
    // the count.
    Tick(400);
    EXPECT_EQ(power.calls(), 0);
}

// ------------------------------------------------------ early warnings

TEST_F(Appointment, AWarningShowsUnderTheButtonWithoutHidingTheCountdown) {
    Start(120);
    const int height = window->height();
    EXPECT_EQ(desktop.state().outlookAsked, 1);  // asked at the start
    // The answer arrives as an event after the question. The label must then make the window
    // taller, sit below the button and stay within the window's height, so that nothing of the
    // countdown is covered.
    events().Outlook(power_outlook::TAbility::Challenge, {});
    EXPECT_TRUE(window->LBL_Warning->isVisible());
    EXPECT_EQ(window->LBL_Warning->text(), QStringLiteral("Powering off will ask for a password."));
    // The warning can hold names and reasons supplied by other programs; as plain text, any tags
    // in them are shown and not interpreted.
    EXPECT_EQ(window->LBL_Warning->textFormat(), Qt::PlainText);
    EXPECT_GT(window->height(), height);
    EXPECT_GE(window->LBL_Warning->y(), window->BT_Abort->geometry().bottom());
    EXPECT_LE(window->LBL_Warning->geometry().bottom(), window->height());
    EXPECT_TRUE(window->LBL_SecV->isVisible());
    EXPECT_TRUE(window->BT_Abort->isVisible());
    // All well at the second asking: the warning goes and the window shrinks.
    events().Outlook(power_outlook::TAbility::Yes, {});
    EXPECT_FALSE(window->LBL_Warning->isVisible());
    // The height must return to exactly what it was, or repeated warnings would leave the window
    // growing.
    EXPECT_EQ(window->height(), height);
}

TEST_F(Appointment, AWarningNamesWhoBlocksWithTheirTextAsText) {
    Start(120);
    // The ability is Yes, yet a warning is due: a listed block is enough by itself.
    events().Outlook(power_outlook::TAbility::Yes,
                     {{"shutdown", "<b>Backup</b>", "Copying", "block", 1000, 77}});
    EXPECT_EQ(window->LBL_Warning->text(), QStringLiteral("Blocked by <b>Backup</b>: Copying"));
}

// ----------------------------------------------------------- the locks

TEST_F(Appointment, HoldsTheSuspendOffWhileCountingAndLetsItGoBeforeThePowerOff) {
    // Starts as true so that the last check also fails if the callback never ran. The callback
    // reads the lock at the moment of the request, since a look afterwards could not tell which of
    // the two came first.
    bool heldAtRequest = true;
    power.OnCall([&] { heldAtRequest = desktop.state().holding; });
    Start(3);
    EXPECT_TRUE(desktop.state().started);
    EXPECT_TRUE(desktop.state().holding);
    Tick(3);
    EXPECT_EQ(power.calls(), 1);
    EXPECT_FALSE(heldAtRequest);
}

// Closing before the end has to release the lock too, or the desktop would be kept from suspending
// for a count that is gone.
TEST_F(Appointment, TheLockGoesWhenTheWindowCloses) {
    Start(30);
    EXPECT_TRUE(desktop.state().holding);
    window->close();
    EXPECT_FALSE(desktop.state().holding);
}

TEST_F(Appointment, SomeoneElsePoweringOffClosesQuietly) {
    halvane_test::BoxAnswerer answerer;
    Start(30);
    events().ShutdownStarting();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
    // The ticks run past the original end: the closed window must neither request a second
    // power-off nor explain itself with a box.
    Tick(30);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(answerer.boxes().empty());
}

// --------------------------------------------------- a blocked power-off

class BlockedPowerOff : public Appointment {
protected:
    // The refusal is set up before the count reaches zero, because the request is made within the
    // last tick. The ASSERT leaves only this helper; the calling test goes on after a failure.
    void ReachZeroBlocked() {
        power.FailWith("Operation inhibited by \"Backup tool\" (PID 77), reason is \"Copying\".",
                       platform::ErrorShutdownBlocked);
        Start(2);
        Tick(2);
        ASSERT_EQ(power.calls(), 1);
    }
};

TEST_F(BlockedPowerOff, WaitsInTheWindowAndPowersOffWhenTheBlockEnds) {
    halvane_test::BoxAnswerer answerer;
    ReachZeroBlocked();
    // A block is no final refusal, so at zero the window stays open with a warning in place of a
    // message box. The lock released for the request is held again, and the desktop is asked to
    // follow the block.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed->count(), 0);
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_TRUE(window->LBL_Warning->isVisible());
    EXPECT_TRUE(window->LBL_Warning->text().startsWith(QStringLiteral("The power-off waits")));
    EXPECT_TRUE(window->LBL_Warning->text().contains(QStringLiteral("Backup tool")));
    EXPECT_TRUE(desktop.state().following);
    EXPECT_TRUE(desktop.state().holding);
    // The list names who blocks, once it is in.
    events().Outlook(power_outlook::TAbility::Yes,
                     {{"shutdown", "Backup tool", "Copying", "block", 1000, 77}});
    EXPECT_TRUE(window->LBL_Warning->text().contains(QStringLiteral("Blocked by Backup tool: Copying")));
    // Timer events and a block still held change nothing.
    Tick(5);
    events().ShutdownBlock(true);
    EXPECT_EQ(power.calls(), 1);
    // Set before the event, because the end of the block makes the second request at once, inside
    // the call.
    power.Succeed();
    events().ShutdownBlock(false);
    EXPECT_EQ(power.calls(), 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
    // A second report of the same end finds the power-off already made and must not lead to a
    // third request.
    events().ShutdownBlock(false);
    Tick(3);
    EXPECT_EQ(power.calls(), 2);
    EXPECT_TRUE(answerer.boxes().empty());
}

// The fake still refuses, so the second request fails like the first and the window goes back to
// waiting instead of closing or showing a box.
TEST_F(BlockedPowerOff, ABlockTakenAgainAtOnceWaitsAgain) {
    ReachZeroBlocked();
    clock.Advance(1000);
    events().ShutdownBlock(false);
    EXPECT_EQ(power.calls(), 2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed->count(), 0);
}

TEST_F(BlockedPowerOff, AbortWhileWaitingRequestsNothingMore) {
    ReachZeroBlocked();
    QTest::mouseClick(window->BT_Abort, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
    EXPECT_FALSE(desktop.state().following);
    EXPECT_FALSE(desktop.state().holding);
    // Requests would now succeed, but the abort has ended the wait: the end of the block must
    // leave the count of requests at 1.
    power.Succeed();
    clock.Advance(5000);
    events().ShutdownBlock(false);
    EXPECT_EQ(power.calls(), 1);
}

// Only the blocked error leads to waiting. Any other shows one box, made of the outcome, an
// explanation of the error and the system's own text, and then the window closes.
TEST_F(BlockedPowerOff, AnyOtherRefusalKeepsTheBox) {
    halvane_test::BoxAnswerer answerer;
    power.FailWith("Interactive authentication required.", platform::ErrorNeedsPassword);
    Start(1);
    Tick();
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].text,
              QStringLiteral("The computer was not switched off.\n\nSwitching off needs a password, and none "
                             "could be asked for.\n\nInteractive authentication required."));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
}

// ------------------------------ the appointment alone, with a recording window

// Records what the appointment asks of its window; its power-off begins as
// the window's does.
class TRecordingWindow final : public TAppointmentWindow {
public:
    // Not owned; SetUp fills it in before any count starts, as PowerOff() calls through it.
    TAppointment* appointment = nullptr;
    // -1 stands for nothing shown yet, since 0 is a real value at the end of a count.
    int32_t shown = -1;
    int firstShows = 0;
    bool red = false;
    int64_t armedMs = -1;
    int64_t grown = 0;
    std::vector<power_outlook::TLine> warning;
    int powerOffs = 0;
    int shownAgain = 0;

    int32_t ShownSeconds() const override { return shown; }
    void ShowSeconds(int32_t seconds, bool first) override {
        shown = seconds;
        if (first) ++firstShows;
    }
    bool IsRed() const override { return red; }
    void ShowRed(bool on) override { red = on; }
    // No timer runs here. The delay is only noted, and the tests send the timer events themselves.
    void ArmTimer(int64_t delayMs) override { armedMs = delayMs; }
    void GrowCount(int64_t seconds) override { grown += seconds; }
    void ShowWarning(const std::vector<power_outlook::TLine>& lines) override { warning = lines; }
    std::optional<int64_t> target;
    void ShowTarget(std::optional<int64_t> wallMs) override { target = wallMs; }
    // Counts only the power-offs that the appointment agrees to begin, so a request it turns down
    // leaves the number as it was.
    void PowerOff() override {
        if (appointment->BeginPowerOff()) ++powerOffs;
    }
    bool IsOpen() const override { return true; }
    void Abort() override {}
    void ShowAgain() override { ++shownAgain; }
    void BringForward() override {}
};

class AppointmentAlone : public ::testing::Test {
protected:
    // The two refer to each other: the appointment takes the window at construction, then the
    // window gets its pointer back. The desktop is started last, when both ends are ready for its
    // events.
    void SetUp() override {
        appointment = std::make_unique<TAppointment>(window);
        window.appointment = appointment.get();
        appointment->StartDesktop();
    }
    // The clock moves first, so that each timer event finds its second already gone.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            clock.Advance(1000);
            appointment->TimerEvent();
        }
    }
    // The order of these members matters: they are destroyed from the last up, so the appointment
    // goes while the window, desktop and clock still exist.
    halvane_test::FakeClock clock;
    halvane_test::FakeDesktop desktop;
    TRecordingWindow window;
    std::unique_ptr<TAppointment> appointment;
};

TEST_F(AppointmentAlone, CountsToOnePowerOffAndThenNoMore) {
    // The arguments are the seconds, the calendar moment if there is one, and whether the count
    // follows a wait for processes.
    appointment->StartCounting(3, std::nullopt, false);
    EXPECT_EQ(window.shown, 3);
    EXPECT_EQ(window.firstShows, 1);
    EXPECT_EQ(window.armedMs, 1000);
    EXPECT_TRUE(appointment->CanAddTime());
    Tick(2);
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.powerOffs, 0);
    Tick();
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(window.powerOffs, 1);
    EXPECT_TRUE(appointment->PowerOffRequested());
    EXPECT_EQ(desktop.state().releases, 1) << "the locks go before the request";
    EXPECT_FALSE(appointment->CanAddTime());
    // After the request neither late timer events nor more time may count: no second power-off,
    // and the window is not told to grow.
    Tick(3);
    appointment->AddTime(300);
    EXPECT_EQ(window.powerOffs, 1);
    EXPECT_EQ(window.grown, 0);
}

// A count to a calendar moment tells the window that moment, moved by more
// time; after a wait for processes, the moment its seconds end at on the
// same clock; a count of seconds (on the clock that goes on through a
// suspend) tells none.
TEST_F(AppointmentAlone, TellsTheWindowTheCalendarMoment) {
    const int64_t at = clock.now().Wall + 600'000;
    appointment->StartCounting(600, at, false);
    EXPECT_EQ(window.target, at);
    appointment->AddTime(300);
    EXPECT_EQ(window.target, at + 300'000);
    // The moment passed in is ten minutes away, but after a wait the 60 seconds decide, so the
    // target is one minute from now. The clock stands still between the calls, which is why the
    // values can be compared exactly.
    appointment->StartCounting(60, at, true);
    EXPECT_EQ(window.target, clock.now().Wall + 60'000);
    appointment->StartCounting(600, std::nullopt, false);
    EXPECT_EQ(window.target, std::nullopt);
}

TEST_F(AppointmentAlone, MoreTimeInTheRedSecondsGrowsTheCountAndEndsTheRed) {
    appointment->AddTime(300);
    EXPECT_EQ(window.grown, 0) << "more time before any count";
    appointment->StartCounting(20, std::nullopt, false);
    Tick(15);
    // The recording window does not redden by itself when seconds are shown, so the test sets it;
    // the appointment has to ask IsRed() and switch it off. 20 - 15 + 300 gives the 305 shown.
    window.red = true;  // the window turned red at nine
    appointment->AddTime(300);
    EXPECT_EQ(window.grown, 300);
    EXPECT_FALSE(window.red);
    EXPECT_EQ(window.shown, 305);
    // No notice was due in a count of 20, so this counts the request to withdraw one, made with
    // the addition whether or not one was showing. The earlier AddTime, before any count, made
    // none.
    EXPECT_EQ(desktop.state().closedNotices, 1) << "a notice shown before is out of date";
    Tick(305);
    EXPECT_EQ(window.powerOffs, 1);
}

TEST_F(AppointmentAlone, ABlockedPowerOffWaitsOnScreenUntilTheBlockEnds) {
    appointment->StartCounting(1, std::nullopt, false);
    Tick();
    ASSERT_EQ(window.powerOffs, 1);
    // The recording window makes no real request, so the test plays that part: it sets the error a
    // refused one leaves and hands it to the appointment.
    platform::SetLastError(platform::ErrorShutdownBlocked, "Operation inhibited by \"Backup tool\".");
    appointment->WaitForBlock(platform::GetLastError());
    EXPECT_TRUE(appointment->BlockedWait());
    // Both states must be cleared, or BeginPowerOff() would turn down the second attempt when the
    // block ends. More time stays refused, as the count is over.
    EXPECT_FALSE(appointment->PoweringOff());
    EXPECT_FALSE(appointment->PowerOffRequested());
    EXPECT_FALSE(appointment->CanAddTime());
    EXPECT_EQ(window.shownAgain, 1);
    ASSERT_FALSE(window.warning.empty());
    EXPECT_TRUE(desktop.state().following);
    EXPECT_TRUE(desktop.state().holding);
    desktop.events().ShutdownBlock(true);
    Tick();
    EXPECT_EQ(window.powerOffs, 1) << "asked again while the block holds";
    desktop.events().ShutdownBlock(false);
    EXPECT_EQ(window.powerOffs, 2);
    EXPECT_FALSE(appointment->BlockedWait());
}

}  // namespace
