// The configuration dialog in process, under the offscreen platform, with a
// fixed clock, the recording power-off fake and answered message boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <memory>
#include <optional>

#include "dlg_config/check_list_box.h"
#include "dlg_config/dlg_config.h"
#include "dlg_config/process_list.h"
#include "dlg_config/qt_dates.h"
#include "dlg_main/dlg_main.h"
#include "support/box_answerer.h"
#include "support/fake_power.h"
#include "support/language_scope.h"
#include "support/scopes.h"
#include "support/watch_children.h"

namespace {

// The encoder's result is dereferenced unchecked, so pass only moments it accepts: At(2026, 3, 14,
// 10, 0) is fine, a 30 February is not. The last field of the parts is left at zero, so the
// results fall on whole seconds.
TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return *EncodeDateTime({y, mo, d, h, mi, s, 0});
}

// Every test runs in Rome's time zone. The Windows C runtime takes the rule
// of the zone TZ names only while it has not yet read the system's own zone,
// so the zone is in place before any test reads the local time.
class RomeZone : public ::testing::Environment {
public:
    // The zone is set here and not in a constructor: the environment object is created during
    // static initialisation, while gtest calls SetUp just before the first test.
    void SetUp() override { zone_.emplace(halvane_test::CentralEuropeanTime); }
    void TearDown() override { zone_.reset(); }

private:
    // Optional, so that the scope's life can run from SetUp to TearDown instead of over the whole
    // life of the environment object.
    std::optional<halvane_test::TimeZoneScope> zone_;
};
// The constant exists only so that the registration runs during static initialisation, before the
// tests start. gtest takes ownership of the environment and deletes it, so nothing here may do so.
const auto* const RomeZoneEnvironment = ::testing::AddGlobalTestEnvironment(new RomeZone);

// The one source of time for both windows, through FixedClock and FixedWindowClock. It stands
// still until a test assigns it, which is how time passes here, and SetUp puts it back to 14 March
// 2026, 10:00.
TDateTime ClockNow = 0;
TDateTime FixedClock() {
    return ClockNow;
}
// The countdown window reads the same moment from its own clocks.
deadline::TNow FixedWindowClock() {
    // ClockNow is local time, so it goes through universal time first. This step depends on the
    // zone set by RomeZone.
    const int64_t wall = EpochMsFromUniversal(LocalToUniversal(ClockNow));
    // The first two readings are constants: when a test moves ClockNow, only the wall reading
    // follows.
    return {1'000'000, 2'000'000, wall};
}

// Counts the show and close events a window receives.
class WindowEvents : public QObject {
public:
    // Counting starts with the installation, so events sent to the window earlier are not seen.
    // The filter has no parent, so whoever creates it must also delete it.
    explicit WindowEvents(QWidget* window) { window->installEventFilter(this); }
    // Totals that are never set back, so a test that applies repeatedly must expect sums.
    int shows = 0, closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        if (event->type() == QEvent::Close) ++closes;
        // False passes the event on, so the window still shows and closes as usual; true would
        // swallow it.
        return false;
    }
};

class DlgConfigTest : public ::testing::Test {
protected:
    // The order matters. The language and the clocks must be in place before the windows are
    // built, because the dialog takes its texts and the moment in its pickers at construction. The
    // event counter is attached before the dialog exists, so that nothing the dialog does to
    // DlgMain escapes the count.
    void SetUp() override {
        language_.emplace("en");
        ClockNow = At(2026, 3, 14, 10, 0);
        previousClock_ = TDlgConfig::SetNowSource(&FixedClock);
        previousWindowClock_ = TDlgMain::SetClockSource(&FixedWindowClock);
        DlgMain = new TDlgMain();
        mainEvents_ = std::make_unique<WindowEvents>(DlgMain);
        DlgConfig = new TDlgConfig();
        dlg = DlgConfig;
        dlg->show();
        // A failure here makes gtest skip the test's body, but TearDown still runs and cleans up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    }
    // Both windows go while the fixed clocks and the test language are still in force, so neither
    // lives on under the real ones. The dialog is deleted through DlgConfig, not dlg, so a test
    // that replaces the dialog must assign both pointers.
    void TearDown() override {
        mainEvents_.reset();
        delete DlgConfig;
        delete DlgMain;
        DlgConfig = nullptr;
        DlgMain = nullptr;
        TDlgConfig::SetNowSource(previousClock_);
        TDlgMain::SetClockSource(previousWindowClock_);
        language_.reset();
    }

    // Clicks the button as a user would, so that the handlers of a mode change run. A failed
    // ASSERT leaves only this helper: the calling test goes on.
    void SetMode(int mode) {
        dlg->RG_ModeItems->button(mode)->click();
        ASSERT_EQ(dlg->ItemIndex(), mode);
    }
    // Each setText is a change of its own and runs the Apply rule on a mixture of old and new
    // fields. From the opening 0:1:0, SetDelay("1", "2", "3") passes through 1:1:0 and 1:2:0. If
    // one of the steps can show a box, have an answerer in place first.
    void SetDelay(const QString& h, const QString& m, const QString& s) {
        dlg->STR_DelayH->setText(h);
        dlg->STR_DelayM->setText(m);
        dlg->STR_DelayS->setText(s);
    }
    // The row of the list item of a process, -1 when not listed.
    int RowOf(uint32_t pid) const {
        // The space and both brackets belong to the match, so that id 101 finds "chosen (101)" but
        // not an item ending in "(1101)".
        const QString suffix = QStringLiteral(" (%1)").arg(pid);
        // The first match wins. If two items carry the same id, use the row that Add returns
        // instead.
        for (int i = 0; i < dlg->CLB_Process->Count(); ++i)
            if (dlg->CLB_Process->Text(i).endsWith(suffix)) return i;
        return -1;
    }
    int CheckedCount() const {
        int count = 0;
        // Checked yields a bool, which adds as 0 or 1.
        for (int i = 0; i < dlg->CLB_Process->Count(); ++i) count += dlg->CLB_Process->Checked(i);
        return count;
    }
    int MainShows() const { return mainEvents_->shows; }
    int MainCloses() const { return mainEvents_->closes; }

    // A member of the fixture, so it is constructed before SetUp and destroyed after TearDown: it
    // is in place during the whole life of both windows.
    halvane_test::FakePowerOff power;
    TDlgConfig* dlg = nullptr;

private:
    std::optional<halvane_test::LanguageScope> language_;
    // What SetNowSource returned in SetUp, given back to it in TearDown so that the replacement
    // does not outlast the test. The window's clock below is kept in the same way.
    TDlgConfig::NowSource previousClock_ = nullptr;
    TDlgMain::TClockSource previousWindowClock_ = nullptr;
    std::unique_ptr<WindowEvents> mainEvents_;
};

TEST_F(DlgConfigTest, OpensInCountdownModeWithOneMinuteAndApplyEnabled) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Halvane configuration"));
    EXPECT_EQ(dlg->ItemIndex(), cmCountdown);
    EXPECT_EQ(dlg->STR_DelayH->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg->STR_DelayS->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    EXPECT_TRUE(dlg->STR_DelayH->isEnabled());
    EXPECT_TRUE(dlg->UD_DelayS->isEnabled());
    EXPECT_FALSE(dlg->DTP_Time->isEnabled());
    EXPECT_FALSE(dlg->DTP_Date->isEnabled());
    EXPECT_FALSE(dlg->CLB_Process->isEnabled());
    EXPECT_FALSE(dlg->Applied);
    EXPECT_FALSE(DlgMain->isVisible());
    EXPECT_EQ(MainShows(), 0);
    // Both pickers hold the moment of construction, and refuse earlier days.
    EXPECT_DOUBLE_EQ(dlg->DateValue(), ClockNow);
    // Exact to the last bit or nearly so: the pickers must keep the seconds of the moment too,
    // since the two values are compared with ClockNow itself.
    EXPECT_DOUBLE_EQ(dlg->TimeValue(), ClockNow);
    EXPECT_EQ(dlg->DTP_Date->minimumDate(), QDate(2026, 3, 14));
    EXPECT_EQ(dlg->DTP_Time->minimumDate(), QDate(2026, 3, 14));
    // It opens at its design size: a minimum set before the window has its
    // frame must not hold it at 461 x 329.
    EXPECT_EQ(dlg->size(), QSize(445, 291));
    EXPECT_EQ(dlg->minimumSize(), QSize(445, 291));
    EXPECT_EQ(dlg->CLB_Process->Columns(), 2);
}

TEST_F(DlgConfigTest, KeyboardStartsInTheModeAndTabsThroughTheDelay) {
    dlg->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key clicks below would
    // have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg->RG_ModeItems->button(cmCountdown));
    // Each Tab goes to whatever holds the focus at that point, so the loop follows the real chain
    // and a wrong stop shows at once.
    for (QLineEdit* next : {dlg->STR_DelayH, dlg->STR_DelayM, dlg->STR_DelayS}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // The time controls and the list are disabled in this mode: Apply next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->BT_Apply);
}

TEST_F(DlgConfigTest, ItalianTextsAndModeItems) {
    // SetUp built the dialog in English. It is replaced by one built under the Italian scope, and
    // both pointers are set because TearDown deletes through DlgConfig while the tests read dlg.
    delete DlgConfig;
    const halvane_test::LanguageScope italian("it");
    DlgConfig = dlg = new TDlgConfig();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Configurazione di Halvane"));
    EXPECT_EQ(dlg->BT_Apply->text(), QStringLiteral("&Applica"));
    EXPECT_EQ(dlg->LBL_Delay->text(), QStringLiteral("Attesa:"));
    EXPECT_EQ(dlg->PM_UnselectAll->text(), QStringLiteral("Deseleziona tutto"));
    EXPECT_EQ(dlg->RG_ModeItems->button(0)->text(), QStringLiteral("Conto alla rovescia"));
    EXPECT_EQ(dlg->RG_ModeItems->button(2)->text(), QStringLiteral("Attesa del processo"));
    EXPECT_EQ(dlg->LBL_DelayH->text(), QStringLiteral("h"));
}

TEST_F(DlgConfigTest, ModeEnablesItsOwnControls) {
    // The dialog opens in countdown mode, so starting with the timer makes each row a real change
    // of mode. The last row returns to the countdown and proves that the delay comes back and the
    // list is switched off again.
    const struct {
        int mode;
        bool delay, time, list;
    } cases[] = {{cmTimer, false, true, false},
                 {cmWaitForProcess, true, false, true},
                 {cmCountdown, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        // Labels are included with the fields: they must go grey together with what they describe.
        for (QWidget* w : std::initializer_list<QWidget*>{dlg->LBL_Delay, dlg->STR_DelayH, dlg->STR_DelayM,
                                                          dlg->STR_DelayS, dlg->UD_DelayH, dlg->LBL_DelayS})
            EXPECT_EQ(w->isEnabled(), c.delay) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{dlg->DTP_Time, dlg->DTP_Date, dlg->LBL_Time})
            EXPECT_EQ(w->isEnabled(), c.time) << w->objectName().toStdString();
        EXPECT_EQ(dlg->CLB_Process->isEnabled(), c.list);
    }
}

TEST_F(DlgConfigTest, ZeroCountdownPowersOffOnceWithoutShowingTheCountdown) {
    SetDelay("0", "0", "0");
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // Exactly one request: the path from Apply through the closing of the dialog to the main
    // window must not ask twice.
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(power.lastFlags(), 0x19u);
    EXPECT_EQ(MainShows(), 0);
    // The main window receives a close event although it was never shown. That is how the program
    // ends when there is no countdown to display.
    EXPECT_EQ(MainCloses(), 1);
    EXPECT_TRUE(dlg->Applied);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(DlgMain->SecondsLeft, 0);
}

TEST_F(DlgConfigTest, RefusedPowerOffShowsTheSystemTextAndEnds) {
    // Set before the click, since with a zero delay the request is made while the click is still
    // being handled.
    power.FailWith("Interactive authentication required.", platform::ErrorNeedsPassword);
    // The answerer must exist before the click: the message box is raised inside it and would
    // otherwise wait for a user.
    halvane_test::BoxAnswerer answer;
    SetDelay("0", "0", "0");
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(power.calls(), 1);
    ASSERT_EQ(answer.boxes().size(), 1u);
    // Three paragraphs: the fixed opening, the explanation that goes with the error code, and the
    // text given to FailWith, unchanged.
    EXPECT_EQ(answer.boxes()[0].text,
              QStringLiteral("The computer was not switched off.\n\nSwitching off needs a password, and none "
                             "could be asked for.\n\nInteractive authentication required."));
    EXPECT_EQ(answer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(MainShows(), 0);
    // A refused request ends the program just as a successful one does; it does not fall back to
    // the countdown window.
    EXPECT_EQ(MainCloses(), 1);
}

TEST_F(DlgConfigTest, ReturnInAFieldDoesNotApply) {
    // Apply is not a default button: Return after typing 0 s must not power
    // the machine off before the user has finished.
    SetDelay("0", "0", "0");
    // With a delay of zero, any Apply set off by mistake would show at once as a recorded
    // power-off.
    for (QWidget* field : std::initializer_list<QWidget*>{dlg->STR_DelayS, dlg->DTP_Time, dlg->CLB_Process}) {
        // Qt tells the two keys apart: Key_Return is the main one, Key_Enter the one on the
        // numeric keypad.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    EXPECT_FALSE(dlg->Applied);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, CountdownAppliedShowsTheCountdownWithTheDelay) {
    // A moment given on the command line (/CONFIG /TIME ...) gives way to
    // the countdown chosen in the dialog.
    DlgMain->WallClockTarget = 1'774'746'000'000;
    SetDelay("1", "2", "3");
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_TRUE(dlg->Applied);
    // 1 x 3600 + 2 x 60 + 3 = 3723.
    EXPECT_EQ(DlgMain->SecondsLeft, 3723);
    // A target left in place would compete with the seconds just handed over.
    EXPECT_FALSE(DlgMain->WallClockTarget.has_value());
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(power.calls(), 0);
    DlgMain->close();
}

TEST_F(DlgConfigTest, WaitForProcessWithZeroDelayShowsTheWaitingWindow) {
    halvane_test::HeldProcess child;
    SetMode(cmWaitForProcess);
    // The item is added by hand, so the test does not depend on a refresh having listed the child.
    dlg->CLB_Process->Add(QStringLiteral("held (%1)").arg(child.Pid()));
    // An item in the list is not enough; until one is checked there is nothing to wait for.
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->CLB_Process->SetChecked(RowOf(child.Pid()), true);
    SetDelay("0", "0", "0");
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // The same zero delay that powers off at once in countdown mode must not do so here, because
    // the child is still running.
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_EQ(DlgMain->SecondsLeft, 0);
    EXPECT_TRUE(DlgMain->LBL_Wait->isVisible());
    DlgMain->close();
    // Closing the waiting window gives up the wait and requests nothing.
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, CheckedProcessEndedBeforeApplyIsNoLongerAwaited) {
    halvane_test::HeldProcess running, ended;
    SetMode(cmWaitForProcess);
    SetDelay("0", "0", "5");
    dlg->CLB_Process->Add(QStringLiteral("running (%1)").arg(running.Pid()));
    dlg->CLB_Process->Add(QStringLiteral("ended (%1)").arg(ended.Pid()));
    dlg->CLB_Process->SetChecked(RowOf(running.Pid()), true);
    dlg->CLB_Process->SetChecked(RowOf(ended.Pid()), true);
    ended.End();
    // On Unix an ended child keeps its process id until its parent reaps it, so ending alone would
    // leave the id looking alive.
    ended.Reap();
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // The countdown waits for the one still running, not for nothing.
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_TRUE(DlgMain->LBL_Wait->isVisible());
    EXPECT_EQ(DlgMain->LBL_Wait->text(), QStringLiteral("Waiting for process ..."));
    // The countdown has not begun: its timer stays idle as long as the process is awaited.
    EXPECT_FALSE(DlgMain->TM_Timer->isActive());
    DlgMain->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ClosingWithoutApplyClosesBothAndRequestsNothing) {
    // Zero is the strictest choice here: if closing handed the delay over by mistake, the
    // power-off would be recorded immediately.
    SetDelay("0", "0", "0");
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Applied);
    EXPECT_EQ(MainCloses(), 1);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ConversionFailureKeepsTheDialogOpenAndTheSecondsLeft) {
    // A marker that none of the entries used here yields. Finding 77 again proves that nothing was
    // written, not even a partial result.
    DlgMain->SecondsLeft = 77;
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    {
        // The Apply rule cannot convert the minutes: the box, and Apply stays.
        halvane_test::BoxAnswerer answer;
        dlg->STR_DelayM->setText(QStringLiteral("99999999999"));
        // The box was raised inside setText, by the Apply rule that the change started. The number
        // is beyond the 32-bit maximum of 2147483647.
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("'99999999999' is not a valid integer value"));
        EXPECT_EQ(answer.boxes()[0].caption, QStringLiteral("Halvane error"));
    }
    // The rule failed before it reached a verdict, so the button keeps the state it had.
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    {
        halvane_test::BoxAnswerer answer;
        // The second conversion is the hand-over's own. It fails on the same text, and this time
        // the failure also keeps the dialog from closing.
        QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("'99999999999' is not a valid integer value"));
    }
    EXPECT_TRUE(dlg->isVisible());
    // Unlike a refused timer or a failed attach, which leave Applied false, a failed conversion
    // leaves it true. This is what makes a later close hand over again.
    EXPECT_TRUE(dlg->Applied);
    EXPECT_EQ(DlgMain->SecondsLeft, 77);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(MainCloses(), 0);
    // Any later closing, the close box included, hands over again.
    dlg->STR_DelayM->setText(QStringLiteral("1"));
    // No click on Apply this time: with Applied still true, closing alone is enough.
    dlg->close();
    // The fields now read 0:1:0, which is 60 seconds; the marker 77 is overwritten only by a
    // hand-over that succeeds.
    EXPECT_EQ(DlgMain->SecondsLeft, 60);
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_EQ(power.calls(), 0);
    DlgMain->close();
}

TEST_F(DlgConfigTest, HandOverRefusesWhatTheCountdownCannotTake) {
    // After an Apply whose hand-over failed, every closing hands over again,
    // whatever the Apply rule says about the entries by then.
    const struct {
        const char* name;
        int mode;
        // 1000000 hours are 3600000000 seconds, above the 32-bit maximum of 2147483647. The number
        // itself still converts, so the refusal concerns the length of the wait and not the text.
        QString hours;
        int processes;
        QString message;
    } cases[] = {
        {"wait too long", cmCountdown, "1000000", 0, "The wait is too long."},
        {"too many processes", cmWaitForProcess, "0", 64, "Choose at most 63 processes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, so that an unchanged 77 speaks for that row alone.
        DlgMain->SecondsLeft = 77;
        SetMode(c.mode);
        // Removes whatever a refresh or the previous row left, so that only the items added below
        // can be checked.
        dlg->CLB_Process->Clear();
        for (int i = 0; i < c.processes; ++i) {
            // 64 different ids, 7000 to 7063, one more than may be awaited. They must differ
            // because RowOf finds an item by its id.
            dlg->CLB_Process->Add(QStringLiteral("many (%1)").arg(7000 + i));
            dlg->CLB_Process->SetChecked(RowOf(7000 + i), true);
        }
        dlg->STR_DelayH->setText(c.hours);
        EXPECT_FALSE(dlg->BT_Apply->isEnabled());
        // Set by hand because the disabled button cannot do it. It recreates the state after a
        // failed hand-over, in which close() hands over without asking the Apply rule.
        dlg->Applied = true;
        halvane_test::BoxAnswerer answer;
        dlg->close();
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, c.message);
        // The refusal must stop the close as well, so that the user can correct the entries.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(DlgMain->SecondsLeft, 77);
        EXPECT_EQ(MainShows(), 0);
        EXPECT_EQ(power.calls(), 0);
    }
}

TEST_F(DlgConfigTest, DelayTooLongForTheCountdownDisablesApply) {
    // 596523 h 14 min 7 s is the longest wait accepted: 2147482800 + 840 + 7 = 2147483647 seconds,
    // the largest signed 32-bit number.
    dlg->STR_DelayH->setText(QStringLiteral("596523"));
    dlg->STR_DelayM->setText(QStringLiteral("14"));
    dlg->STR_DelayS->setText(QStringLiteral("7"));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // One step of the spinner, from 7 to 8 seconds, takes the total past the limit.
    QTest::mouseClick(dlg->UD_DelayS->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->STR_DelayS->text(), QStringLiteral("8"));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    // Hours typed past 32 bits are a wait too long too: no box on each key.
    dlg->STR_DelayS->setText(QStringLiteral("0"));
    // With 0 seconds the total is 2147483640 and fits again, so the next change to disabled can
    // only come from the hours.
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    halvane_test::BoxAnswerer answer;
    // The keys are typed after the 596523 already in the field, and the hours outgrow 32 bits on
    // the way. Compare the minutes, where a text too large to convert does raise a box.
    QTest::keyClicks(dlg->STR_DelayH, QStringLiteral("99999999"));
    EXPECT_TRUE(answer.boxes().empty());
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, TypedSixtyMinutesDisablesApplyAndTheSpinnerStepsBack) {
    dlg->STR_DelayM->setFocus();
    // Selected first, so that the typed 60 replaces the opening 1 instead of being added to it.
    dlg->STR_DelayM->selectAll();
    QTest::keyClicks(dlg->STR_DelayM, QStringLiteral("60"));
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("60"));
    // The field accepts 60 as text; it is the Apply rule that objects.
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    // The Down key works the spinner from inside the field and brings the value back into range.
    QTest::keyClick(dlg->STR_DelayM, Qt::Key_Down);
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("59"));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // Letters never reach the field; an emptied field disables Apply.
    QTest::keyClicks(dlg->STR_DelayM, QStringLiteral("x"));
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("59"));
    dlg->STR_DelayM->clear();
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    // From an empty field the spinner steps from its last position.
    QTest::mouseClick(dlg->UD_DelayM->UpButton(), Qt::LeftButton);
    // The last position was 59, the top of the range, and stepping up stays there instead of
    // wrapping round to 0.
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("59"));
    // The same at the bottom: hours of 0 stay at 0.
    QTest::mouseClick(dlg->UD_DelayH->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->STR_DelayH->text(), QStringLiteral("0"));
}

TEST_F(DlgConfigTest, TimerCountsFromNowToTheChosenMoment) {
    SetMode(cmTimer);
    dlg->DTP_Time->setTime(QTime(12, 0));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    ClockNow = At(2026, 3, 14, 10, 30);
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // Counted from the moment of Apply, 10:30, to 12:00: 90 minutes, or 5400 seconds. Counting
    // from when the dialog opened at 10:00 would give 7200.
    EXPECT_EQ(DlgMain->SecondsLeft, 5400);
    // The moment itself goes over, for the wall clock.
    EXPECT_EQ(DlgMain->WallClockTarget, EpochMsFromUniversal(LocalToUniversal(At(2026, 3, 14, 12, 0))));
    EXPECT_TRUE(DlgMain->isVisible());
    DlgMain->close();
}

// The picker opens at the current time with the hours selected; what is
// typed there, separators and all, lands in the sections meant for it.
TEST_F(DlgConfigTest, TypedTimeLandsWhereMeant) {
    const struct {
        // The rows cover full times, an hour of one digit ended by its separator, times without
        // seconds, and six digits without separators.
        const char* typed;
        TDateTime opened;
        // Seconds that are not typed become 0: "21:15" gives 21:15:00 although the picker opened
        // at 7:56:12.
        QTime expected;
        // The distance from the opening moment, which stays the clock's time until Apply. For
        // 23:30:00 from 7:56:12 it is 15 h 33 min 48 s.
        int32_t secondsLeft;
    } cases[] = {
        {"23:30:00", At(2026, 3, 14, 7, 56, 12), QTime(23, 30, 0), 15 * 3600 + 33 * 60 + 48},
        {"9:05:00", At(2026, 3, 14, 7, 56, 12), QTime(9, 5, 0), 3600 + 8 * 60 + 48},
        {"21:15", At(2026, 3, 14, 7, 56, 12), QTime(21, 15, 0), 13 * 3600 + 18 * 60 + 48},
        {"9:05", At(2026, 3, 14, 7, 56, 12), QTime(9, 5, 0), 3600 + 8 * 60 + 48},
        {"233000", At(2026, 3, 14, 7, 56, 12), QTime(23, 30, 0), 15 * 3600 + 33 * 60 + 48},
        {"08:45:00", At(2026, 3, 14, 8, 5, 1), QTime(8, 45, 0), 39 * 60 + 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the dialog is built, because the pickers take their value from the clock at
        // construction.
        ClockNow = c.opened;
        delete DlgConfig;
        DlgConfig = dlg = new TDlgConfig();
        dlg->show();
        SetMode(cmTimer);
        dlg->DTP_Time->setFocus();
        // Puts the cursor where a user starts typing, whatever section setFocus selected.
        dlg->DTP_Time->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(dlg->DTP_Time, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg->DTP_Time->time(), c.expected);
        ASSERT_TRUE(dlg->BT_Apply->isEnabled());
        QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
        EXPECT_EQ(DlgMain->SecondsLeft, c.secondsLeft);
        // Hidden and not closed, as the same DlgMain takes the hand-over of the next row.
        DlgMain->hide();
    }
}

// A date typed in the user's format, from its first section on, even one
// whose day comes before today's in this month.
TEST_F(DlgConfigTest, TypedDateLandsWhereMeant) {
    // Late in the month and the year on purpose: a day typed first, such as 24, briefly means 24
    // December 2026, which lies before the earliest date the picker allows.
    ClockNow = At(2026, 12, 25, 10, 0);
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // since the default belongs to the whole process and would reach later tests.
    const QLocale previous;
    for (const char* locale : {"en_US", "it_IT", "en_GB", "de_DE", "C"}) {
        // Before the dialog is built, so that its date picker comes up with this locale's format.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        delete DlgConfig;
        DlgConfig = dlg = new TDlgConfig();
        dlg->show();
        SetMode(cmTimer);
        // The first two dates lie in the next year with a smaller day than today's, the second
        // with a smaller month as well. The third changes only the day.
        for (const QDate wanted : {QDate(2027, 12, 24), QDate(2027, 1, 1), QDate(2026, 12, 31)}) {
            // The text comes from the picker's own format, so the order of day, month and year and
            // the separators are right for each locale.
            const QString typed = wanted.toString(dlg->DTP_Date->displayFormat());
            SCOPED_TRACE(std::string(locale) + " " + typed.toStdString());
            dlg->DTP_Date->setFocus();
            // By index and not by name, because the first section differs from locale to locale.
            dlg->DTP_Date->setCurrentSectionIndex(0);
            QTest::keyClicks(dlg->DTP_Date, typed);
            // Compared as ISO text so that a failure prints readable dates.
            EXPECT_EQ(dlg->DTP_Date->date().toString(Qt::ISODate), wanted.toString(Qt::ISODate));
            // Leaving the field ends the entry, so that the next date starts on a picker that
            // takes the focus afresh.
            dlg->DTP_Time->setFocus();
        }
    }
    QLocale::setDefault(previous);
}

// A disabled Apply says why, beside it and in its tooltip; an enabled one
// says nothing.
TEST_F(DlgConfigTest, DisabledApplySaysWhy) {
    const struct {
        // The fields of the other modes are filled too but must not count: in countdown mode the
        // time of 12:00 has no say.
        int mode;
        const char* minutes;
        // Judged against the fixed 10:00: 9:00 has passed, 12:00 is still to come.
        QTime time;
        // An empty reason stands for an enabled Apply, so the one column drives all four checks.
        QString reason;
    } cases[] = {
        {cmTimer, "1", QTime(9, 0), QStringLiteral("Time already exceeded.")},
        {cmCountdown, "60", QTime(12, 0), QStringLiteral("The minutes must be less than 60.")},
        {cmCountdown, "", QTime(12, 0), QStringLiteral("Fill in the hours, minutes and seconds.")},
        {cmWaitForProcess, "1", QTime(12, 0), QStringLiteral("Check the processes to wait for.")},
        {cmCountdown, "1", QTime(12, 0), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        SetMode(c.mode);
        dlg->DTP_Time->setTime(c.time);
        dlg->STR_DelayM->setText(QString::fromLatin1(c.minutes));
        EXPECT_EQ(dlg->BT_Apply->isEnabled(), c.reason.isEmpty());
        // isVisible() is true only if the dialog is on screen too, which SetUp has seen to.
        EXPECT_EQ(dlg->LBL_ApplyReason->isVisible(), !c.reason.isEmpty());
        EXPECT_EQ(dlg->LBL_ApplyReason->text(), c.reason);
        EXPECT_EQ(dlg->BT_Apply->toolTip(), c.reason);
    }
}

TEST_F(DlgConfigTest, TimerReachesTheWallClockTimeAcrossAClockChange) {
    // In Rome the clocks go forward at 2:00 on 29 March 2026 (8 March, as the
    // Windows C runtime keeps the zone): from 22:00 the day before to 4:00
    // is five hours, not six.
    const int day = halvane_test::CentralEuropeanSummerDay2026;
    // The dialog is rebuilt after this so that its pickers open on the evening before the change.
    ClockNow = At(2026, 3, day - 1, 22, 0);
    delete DlgConfig;
    DlgConfig = dlg = new TDlgConfig();
    SetMode(cmTimer);
    // The two pickers share the target: this one supplies the day, the time picker the hour.
    dlg->DTP_Date->setDate(QDate(2026, 3, day));
    dlg->DTP_Time->setTime(QTime(4, 0));
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // Two hours to midnight, then three more to 4:00 because the hour after 2:00 is skipped.
    // Subtracting the local times would give six hours.
    EXPECT_EQ(DlgMain->SecondsLeft, 5 * 3600);
    DlgMain->close();
}

TEST_F(DlgConfigTest, ChangingOnlyTheDateRunsTheApplyRule) {
    SetMode(cmTimer);
    // An hour before the fixed clock, so on today's date the target has passed.
    dlg->DTP_Time->setTime(QTime(9, 0));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->DTP_Date->setDate(QDate(2026, 3, 15));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // The date picker keeps the time of day it was given.
    EXPECT_EQ(dlg->DTP_Date->time(), QTime(10, 0));
    // Each picker holds a full date and time, and changing one leaves the other alone. The target
    // must therefore take the day from DTP_Date and the time from DTP_Time.
    EXPECT_EQ(dlg->DTP_Time->date(), QDate(2026, 3, 14));
    ClockNow = At(2026, 3, 14, 11, 0);
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // From 11:00 on the 14th to 9:00 on the 15th: 13 hours to midnight and 9 after it.
    EXPECT_EQ(DlgMain->SecondsLeft, 22 * 3600);
    DlgMain->close();
}

TEST_F(DlgConfigTest, EveryCheckMarkChangeRunsTheApplyRule) {
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->Add(QStringLiteral("zzz-one (101)"));
    // The test needs the new item in the last row; the ASSERT below stops it if the item went
    // elsewhere.
    const int row = dlg->CLB_Process->Count() - 1;
    ASSERT_EQ(dlg->CLB_Process->Text(row), QStringLiteral("zzz-one (101)"));
    dlg->CLB_Process->SetItemIndex(row);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->CLB_Process->setFocus();
    // Space toggles the current item, which is why the row was made current and the list given the
    // focus.
    QTest::keyClick(dlg->CLB_Process, Qt::Key_Space);
    ASSERT_TRUE(dlg->CLB_Process->Checked(row));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    QTest::keyClick(dlg->CLB_Process, Qt::Key_Space);
    ASSERT_FALSE(dlg->CLB_Process->Checked(row));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    // A double-click on the item's text toggles its check mark.
    const QRect text = dlg->CLB_Process->visualItemRect(dlg->CLB_Process->item(row));
    // As a real double-click comes: press, release, double-click, release.
    const QPoint at = text.center() + QPoint(text.width() / 4, 0);
    // Sent to the viewport and not to the list: item views receive their mouse events there, and
    // visualItemRect uses its coordinates.
    QTest::mousePress(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(dlg->CLB_Process->Checked(row));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // Clearing the marks by the menu must run the rule as well, or Apply would stay enabled with
    // nothing to wait for.
    dlg->PM_UnselectAll->trigger();
    EXPECT_EQ(CheckedCount(), 0);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, MoreThan63CheckedProcessesDisableApply) {
    SetMode(cmWaitForProcess);
    // The bracket makes one update of 64 additions; an EndUpdate must follow each BeginUpdate.
    dlg->CLB_Process->BeginUpdate();
    for (int i = 0; i < 64; ++i) dlg->CLB_Process->Add(QStringLiteral("many (%1)").arg(5000 + i));
    dlg->CLB_Process->EndUpdate();
    // Ids 5000 to 5062, exactly the 63 that are allowed.
    for (int n = 0; n < 63; ++n) dlg->CLB_Process->SetChecked(RowOf(5000 + n), true);
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // The 64th mark. Only marks count towards the limit, as the list held 64 items before too.
    dlg->CLB_Process->SetChecked(RowOf(5063), true);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, RefreshKeepsTheCheckMarksOfTheProcessesStillRunning) {
    halvane_test::HeldProcess kept, ended;
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->setFocus();
    // F5 rebuilds the list from the running processes, and both children were started before it.
    QTest::keyClick(dlg->CLB_Process, Qt::Key_F5);  // the list now holds both
    ASSERT_GE(RowOf(kept.Pid()), 0);
    ASSERT_GE(RowOf(ended.Pid()), 0);
    dlg->CLB_Process->SetChecked(RowOf(kept.Pid()), true);
    dlg->CLB_Process->SetChecked(RowOf(ended.Pid()), true);
    ended.End();
    ended.Reap();
    QTest::keyClick(dlg->CLB_Process, Qt::Key_F5);
    EXPECT_EQ(RowOf(ended.Pid()), -1) << "an ended process drops out";
    ASSERT_GE(RowOf(kept.Pid()), 0);
    // The row is looked up again by id: rows may have shifted when the other process dropped out.
    EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(kept.Pid())));
    EXPECT_EQ(CheckedCount(), 1);
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // The Apply rule runs again: with the last checked process gone, Apply
    // is disabled.
    kept.End();
    // Reaped before the refresh, so that the id is really gone when the list is read.
    kept.Reap();
    dlg->PM_Refresh->trigger();
    EXPECT_EQ(CheckedCount(), 0);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, AnchorsAndColumnsFollowTheSize) {
    // The panel grows with the dialog; the mode group widens, the options
    // group keeps to the right, the list takes the rest and Apply stays
    // centred under it. The number of columns goes by the list's width.
    const struct {
        QSize size;
        // geometry() is relative to the parent. Centring can be checked from the first row: the
        // list's middle is 8 + 12 + 405 / 2 = 222.5 in the dialog, and Apply's is 178 + 89 / 2 =
        // 222.5.
        QRect panel, mode, options, list, apply;
        // The sizes sit on both sides of each change: a list 605 wide has two columns and one of
        // 606 has three, 807 has three and 808 four. This fits one column for each full 202
        // pixels, as 3 x 202 = 606 and 4 x 202 = 808.
        int columns;
    } cases[] = {
        {{445, 291},
         {8, 8, 429, 238},
         {12, 8, 129, 97},
         {148, 8, 269, 97},
         {12, 111, 405, 114},
         {178, 256, 89, 25},
         2},
        {{645, 291},
         {8, 8, 629, 238},
         {12, 8, 329, 97},
         {348, 8, 269, 97},
         {12, 111, 605, 114},
         {278, 256, 89, 25},
         2},
        {{645, 296},
         {8, 8, 629, 243},
         {12, 8, 329, 97},
         {348, 8, 269, 97},
         {12, 111, 605, 119},
         {278, 261, 89, 25},
         2},
        {{646, 331},
         {8, 8, 630, 278},
         {12, 8, 330, 97},
         {349, 8, 269, 97},
         {12, 111, 606, 154},
         {278, 296, 89, 25},
         3},
        {{847, 291},
         {8, 8, 831, 238},
         {12, 8, 531, 97},
         {550, 8, 269, 97},
         {12, 111, 807, 114},
         {379, 256, 89, 25},
         3},
        {{848, 411},
         {8, 8, 832, 358},
         {12, 8, 532, 97},
         {551, 8, 269, 97},
         {12, 111, 808, 234},
         {379, 376, 89, 25},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        dlg->resize(c.size);
        // Stops here if the size was not granted, since the rectangles below would then all be
        // wrong for one reason.
        ASSERT_EQ(dlg->size(), c.size);
        EXPECT_EQ(dlg->PN_Main->geometry(), c.panel);
        EXPECT_EQ(dlg->RG_Mode->geometry(), c.mode);
        EXPECT_EQ(dlg->GRP_Options->geometry(), c.options);
        EXPECT_EQ(dlg->CLB_Process->geometry(), c.list);
        EXPECT_EQ(dlg->BT_Apply->geometry(), c.apply);
        EXPECT_EQ(dlg->STR_DelayM->geometry(), QRect(132, 24, 29, 21)) << "inside the options group, unmoved";
        EXPECT_EQ(dlg->CLB_Process->Columns(), c.columns);
    }
    // Never below the design size.
    dlg->resize(100, 100);
    // The minimum size holds the request for 100 x 100 at the design size.
    EXPECT_EQ(dlg->size(), QSize(445, 291));
    EXPECT_EQ(dlg->CLB_Process->Columns(), 2);
}

// --------------------------------------------------- the user's choice

// As a real double-click comes: press, release, double-click, release.
void DoubleClick(QWidget* viewport, const QPoint& at) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

TEST_F(DlgConfigTest, DoubleClickTogglesTheItemUnderThePointerOnly) {
    const struct {
        const char* name;
        // In Qt a click on the check box toggles the item by itself, while on the text only the
        // dialog's double-click handling does. The sequence of events must come to one toggle in
        // both places.
        bool onBox;
    } cases[] = {{"on_its_check_box", true}, {"on_its_text", false}};
    SetMode(cmWaitForProcess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->CLB_Process->Clear();
        dlg->CLB_Process->Add(QStringLiteral("chosen (101)"));
        dlg->CLB_Process->Add(QStringLiteral("other (102)"));
        // The user's choice, checked and current.
        dlg->CLB_Process->SetChecked(RowOf(101), true);
        // The current item differs from the one double-clicked, which would expose a handler that
        // toggles the current item instead of the one hit.
        dlg->CLB_Process->SetItemIndex(RowOf(101));
        const int other = RowOf(102);
        const QRect text = dlg->CLB_Process->visualItemRect(dlg->CLB_Process->item(other));
        // Ten pixels inside the right edge is well away from the check box, which the next line
        // confirms.
        const QPoint at = c.onBox ? dlg->CLB_Process->CheckBoxRect(other).center()
                                  : QPoint(text.right() - 10, text.center().y());
        ASSERT_EQ(dlg->CLB_Process->OnCheckBox(other, at), c.onBox);
        DoubleClick(dlg->CLB_Process->viewport(), at);
        EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(102))) << "the item double-clicked, toggled once";
        EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(101))) << "the current item is left alone";
        EXPECT_TRUE(dlg->BT_Apply->isEnabled());
        // A second double-click takes it back.
        DoubleClick(dlg->CLB_Process->viewport(), at);
        EXPECT_FALSE(dlg->CLB_Process->Checked(RowOf(102)));
        EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(101)));
    }
}

TEST_F(DlgConfigTest, OneActionShowsAtMostOneBox) {
    halvane_test::HeldProcess first, second, third;
    SetMode(cmWaitForProcess);
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the dialog is
        // passed in.
        void (*action)(TDlgConfig*);
    } cases[] = {
        {"unselect_all", [](TDlgConfig* d) { d->PM_UnselectAll->trigger(); }},
        {"refresh", [](TDlgConfig* d) { d->PM_Refresh->trigger(); }},
        {"double_click_on_the_current_item",
         [](TDlgConfig* d) {
             const QRect text = d->CLB_Process->visualItemRect(d->CLB_Process->currentItem());
             DoubleClick(d->CLB_Process->viewport(), QPoint(text.right() - 10, text.center().y()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Preparing can raise boxes of its own. This answerer takes them and ends with the
            // block, so they are not counted against the action.
            halvane_test::BoxAnswerer setUp(20);
            dlg->PM_Refresh->trigger();
            // Three marks, so that an action which ran the rule once for each mark it clears would
            // show three boxes and not one.
            for (const auto* child : {&first, &second, &third})
                dlg->CLB_Process->SetChecked(RowOf(child->Pid()), true);
            // The third action double-clicks the current item, so there must be one.
            dlg->CLB_Process->SetItemIndex(RowOf(first.Pid()));
            // A minutes text that does not convert: every run of the Apply
            // rule shows a box.
            dlg->STR_DelayM->setText(QStringLiteral("99999999999"));
        }
        // Created after the preparation: it sees only the boxes of the action itself.
        halvane_test::BoxAnswerer answer(10);
        c.action(dlg);
        QTest::qWait(30);  // room for any further box
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("'99999999999' is not a valid integer value"));
        // Takes any box raised while the minutes are made valid again for the next row.
        halvane_test::BoxAnswerer tidy(10);
        dlg->STR_DelayM->setText(QStringLiteral("1"));
    }
}

TEST_F(DlgConfigTest, TimerTargetPassedWhileOpenIsRefusedAtApply) {
    const struct {
        const char* name;
        const char* language;
        QString text;
    } cases[] = {{"english", "en", "Time already exceeded."},
                 {"italian", "it", QString::fromUtf16(u"Orario gi\u00e0 superato.")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The language changes while the dialog is open, so the refusal must be worded when it is
        // shown and not when the dialog was built.
        const halvane_test::LanguageScope language(c.language);
        // The row before left the clock at 10:00:09, past the target set below.
        ClockNow = At(2026, 3, 14, 10, 0);
        SetMode(cmTimer);
        dlg->DTP_Time->setTime(QTime(10, 0, 5));
        ASSERT_TRUE(dlg->BT_Apply->isEnabled());
        // The dialog sits open past the target; Apply stays enabled, since
        // time passing runs no rule.
        for (const TDateTime now : {At(2026, 3, 14, 10, 0, 5), At(2026, 3, 14, 10, 0, 9)}) {
            // The first moment equals the target and is refused too. Zero seconds left would
            // otherwise mean an immediate power-off.
            ClockNow = now;
            halvane_test::BoxAnswerer answer;
            QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
            ASSERT_EQ(answer.boxes().size(), 1u);
            EXPECT_EQ(answer.boxes()[0].text, c.text);
            EXPECT_EQ(answer.boxes()[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(dlg->isVisible());
            // Still false, so closing the dialog after a refusal does not hand anything over.
            EXPECT_FALSE(dlg->Applied);
            EXPECT_EQ(power.calls(), 0);
            EXPECT_EQ(MainShows(), 0);
            // The value DlgMain had before; a refused target must not reach it.
            EXPECT_EQ(DlgMain->SecondsLeft, 60);
        }
    }
    // A new target is applied as usual.
    dlg->DTP_Time->setTime(QTime(10, 5, 0));
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // From 10:00:09, where the loop left the clock, to 10:05:00: 4 min 51 s.
    EXPECT_EQ(DlgMain->SecondsLeft, 291);
    EXPECT_TRUE(DlgMain->isVisible());
    DlgMain->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ClosingAfterARefusedTimerEndsWithoutPowerOff) {
    SetMode(cmTimer);
    dlg->DTP_Time->setTime(QTime(10, 0, 5));
    // The target passes while Apply is enabled; moving the clock runs no rule.
    ClockNow = At(2026, 3, 14, 10, 1);
    {
        halvane_test::BoxAnswerer answer;
        QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
        ASSERT_EQ(answer.boxes().size(), 1u);
    }
    halvane_test::BoxAnswerer none;
    // The refusal left Applied false, so this takes the path of closing without Apply and does not
    // judge the target again.
    dlg->close();
    EXPECT_TRUE(none.boxes().empty()) << "no second refusal: the close box closes";
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(MainCloses(), 1);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ProcessWhoseIdPassedToAnotherIsNotAwaited) {
    halvane_test::HeldProcess listed, reused;
    // A process is identified by its id together with its start time, because the system may give
    // the id of an ended process to a new one.
    const auto now = platform::IdentifyProcess(reused.Pid());
    ASSERT_TRUE(now.has_value());
    SetMode(cmWaitForProcess);
    SetDelay("0", "0", "5");
    dlg->PM_Refresh->trigger();
    // Done before the second item is added, while RowOf can only find the refreshed entries.
    dlg->CLB_Process->SetChecked(RowOf(listed.Pid()), true);
    // As a listing would have it, had the id been another process's then.
    const int gone = dlg->CLB_Process->Add(
        QStringLiteral("gone (%1)").arg(reused.Pid()),
        QVariant::fromValue(platform::ProcessIdentity{reused.Pid(), now->startTime + 1}));
    // The row from Add is used because the refreshed list may also hold the real process, with the
    // same id in its text, and RowOf would return whichever comes first.
    dlg->CLB_Process->SetChecked(gone, true);
    ASSERT_EQ(CheckedCount(), 2);
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // Only the listed process still running is awaited.
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_EQ(DlgMain->LBL_Wait->text(), QStringLiteral("Waiting for process ..."));
    // A wait is under way and not a countdown: one of the two checked items was dropped, the other
    // still holds.
    EXPECT_FALSE(DlgMain->TM_Timer->isActive());
    DlgMain->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ProcessesOfTheCommandLineOpenCheckedAndACountdownStaysACountdown) {
    halvane_test::HeldProcess named, other;
    dlg->PM_Refresh->trigger();
    // The second id fits into 32 bits but belongs to no listed process. It is passed over without
    // a box, and the first is still checked.
    dlg->CheckProcesses({named.Pid(), 4000000000u});
    EXPECT_EQ(dlg->ItemIndex(), cmWaitForProcess);
    EXPECT_TRUE(dlg->CLB_Process->isEnabled());
    EXPECT_EQ(CheckedCount(), 1);
    EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(named.Pid())));
    // The checked process is also made current, so that the user finds it in a long list.
    EXPECT_EQ(dlg->CLB_Process->ItemIndex(), RowOf(named.Pid()));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // A countdown applied instead is a countdown: nothing is waited for.
    SetMode(cmCountdown);
    SetDelay("0", "0", "30");
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_EQ(DlgMain->SecondsLeft, 30);
    // The named process is still running, yet the mode decides: the timer counts at once.
    EXPECT_FALSE(DlgMain->LBL_Wait->isVisible());
    EXPECT_TRUE(DlgMain->TM_Timer->isActive());
    DlgMain->close();
}

// Makes every process the countdown window opens for a wait fail to open
// while it lives, as a process the user may not reach would. (Starving the
// whole program of descriptors instead also starves Qt, whose painting starts
// pool threads that each need one.)
class ProcessesCannotBeOpened {
public:
    ProcessesCannotBeOpened() : previous_(TDlgMain::SetProcessOpener(&Refuse)) {}
    ~ProcessesCannotBeOpened() { TDlgMain::SetProcessOpener(previous_); }
    // Not copyable: a copy's destructor would put the previous opener back while the original
    // still counts on Refuse.
    ProcessesCannotBeOpened(const ProcessesCannotBeOpened&) = delete;
    ProcessesCannotBeOpened& operator=(const ProcessesCannotBeOpened&) = delete;

private:
    static platform::Handle Refuse(uint32_t) {
        // The error is set as a failing opener would leave it, for callers that read it after
        // getting no handle.
        platform::SetLastError(platform::ErrorAccessDenied);
        return platform::NoHandle;
    }
    TDlgMain::TProcessOpener previous_;
};

TEST_F(DlgConfigTest, FailedAttachKeepsTheChoiceForTheNextApply) {
    halvane_test::HeldProcess named;
    dlg->PM_Refresh->trigger();
    dlg->CheckProcesses({named.Pid()});
    // A marker unlike the 60 seconds in the fields, so that a hand-over could not go unnoticed.
    DlgMain->SecondsLeft = 77;
    {
        halvane_test::BoxAnswerer answer;
        // Lives only to the end of the block: the second Apply below opens processes normally.
        const ProcessesCannotBeOpened refused;
        QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("Unable to attach to process."));
    }
    EXPECT_TRUE(dlg->isVisible());
    // The attach is tried before the choice counts as applied, so closing now would still end
    // without a hand-over.
    EXPECT_FALSE(dlg->Applied);
    EXPECT_EQ(DlgMain->SecondsLeft, 77) << "nothing was handed over";
    EXPECT_TRUE(dlg->CLB_Process->Checked(RowOf(named.Pid()))) << "the choice is still there";
    EXPECT_EQ(MainShows(), 0);
    // Applied again, the same choice waits for the process.
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_TRUE(DlgMain->isVisible());
    // The opening delay of one minute, which the failed attempt left in the fields.
    EXPECT_EQ(DlgMain->SecondsLeft, 60);
    EXPECT_EQ(DlgMain->LBL_Wait->text(), QStringLiteral("Waiting for process ..."));
    DlgMain->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, TheModeItemsKeepTheirWholeTextsInEveryLanguage) {
    for (const char* language : {"en", "it", "de", "fr", "es"}) {
        SCOPED_TRACE(language);
        const halvane_test::LanguageScope scope(language);
        // Rebuilt for each language, because the widths follow from the texts the dialog is built
        // with.
        delete DlgConfig;
        DlgConfig = dlg = new TDlgConfig();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        const int opened = dlg->width();
        // As it opens, and made as narrow as it lets itself be made.
        for (const char* width : {"opened", "narrowest"}) {
            SCOPED_TRACE(width);
            // Turned into std::string so that the text is compared and not the pointers.
            if (width == std::string("narrowest")) {
                // A width of 1 asks for less than is allowed, and Qt holds the dialog at its
                // minimum.
                dlg->resize(1, dlg->height());
                EXPECT_EQ(dlg->width(), opened) << "it opens at its narrowest";
            }
            const QRect group = dlg->RG_Mode->contentsRect();
            for (QAbstractButton* item : dlg->RG_ModeItems->buttons()) {
                SCOPED_TRACE(item->text().toStdString());
                // The size hint is the room the button needs for its whole text in this language
                // and font; anything narrower would cut it off.
                EXPECT_GE(item->width(), item->sizeHint().width());
                EXPECT_TRUE(group.contains(item->geometry())) << "inside its group";
            }
            // The field labels end before their fields begin.
            EXPECT_LE(dlg->LBL_Delay->geometry().right(), dlg->STR_DelayH->geometry().left());
            EXPECT_LE(dlg->LBL_Time->geometry().right(), dlg->DTP_Time->geometry().left());
            // Nothing of the options group is pushed out of the dialog.
            EXPECT_LE(dlg->GRP_Options->mapTo(dlg, QPoint(dlg->GRP_Options->width(), 0)).x(), dlg->width());
        }
    }
}

TEST_F(DlgConfigTest, EscapeClosesTheDialogWithoutAPowerOff) {
    SetDelay("0", "0", "0");  // an Apply now would power off at once
    // The key is sent to the focus widget, which exists only while the dialog is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Applied);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(MainCloses(), 1);  // the program ends, as with the close box
}

TEST_F(DlgConfigTest, AScreenReaderFindsADialogAndCheckableProcesses) {
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(dlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Halvane configuration"));
    dlg->CLB_Process->Clear();
    dlg->CLB_Process->Add(QStringLiteral("one (101)"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dlg->CLB_Process);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // The list shows itself to assistive technology as a table, and its items are reached as
    // cells.
    QAccessibleInterface* item = list->tableInterface()->cellAt(0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("one (101)"));
    EXPECT_TRUE(item->state().checkable);
    EXPECT_FALSE(item->state().checked);
    dlg->CLB_Process->SetChecked(0, true);
    // Read through the same interface as before the change: the state is current, not a copy from
    // when the item was found.
    EXPECT_TRUE(item->state().checked);
}

TEST_F(DlgConfigTest, EveryFieldHasANameOfItsOwnInBothLanguages) {
    const struct {
        const char* control;
        QString english, italian;
    } cases[] = {
        {"STR_DelayH", "Delay hours", "Ore di attesa"},
        {"STR_DelayM", "Delay minutes", "Minuti di attesa"},
        {"STR_DelayS", "Delay seconds", "Secondi di attesa"},
        {"DTP_Time", "Time of day", "Ora del giorno"},
        {"DTP_Date", "Date", "Data"},
        {"CLB_Process", "Processes to wait for", "Processi da attendere"},
    };
    // Held as std::string, so that the comparisons with "it" below compare text.
    for (const std::string language : {"en", "it"}) {
        const halvane_test::LanguageScope scope(language);
        // The accessible names are set when the dialog is built, so each language needs a dialog
        // of its own.
        delete DlgConfig;
        DlgConfig = dlg = new TDlgConfig();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            // Found by object name, which ties the table's strings to the names the dialog gives
            // its controls.
            auto* control = dlg->findChild<QWidget*>(c.control);
            ASSERT_NE(control, nullptr);
            const QString expected = language == "it" ? c.italian : c.english;
            EXPECT_EQ(control->accessibleName(), expected);
            // What a screen reader is told.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), expected);
        }
        // The spinner buttons carry no text, so without a name that includes the unit the three
        // pairs would sound alike.
        EXPECT_EQ(dlg->UD_DelayM->UpButton()->accessibleName(),
                  language == "it" ? QString::fromUtf16(u"Pi\u00f9 minuti") : QString("More minutes"));
        EXPECT_EQ(dlg->UD_DelayS->DownButton()->accessibleName(),
                  language == "it" ? QString("Meno secondi") : QString("Fewer seconds"));
    }
}

// Needs no window and so does without the fixture: only the language scope affects the wording.
TEST(ConfigErrors, MessagesInBothLanguages) {
    const struct {
        const char* name;
        // Only NotAnInteger carries the offending text, which is quoted in the message even when
        // it is empty. The other faults leave it empty, and an error without a fault gives an
        // empty message.
        TConfigError error;
        std::u16string english, italian;
    } cases[] = {
        {"not_an_integer",
         {TConfigFault::NotAnInteger, u"99999999999"},
         u"'99999999999' is not a valid integer value",
         u"'99999999999' non è un valore intero valido"},
        {"empty_text",
         {TConfigFault::NotAnInteger, u""},
         u"'' is not a valid integer value",
         u"'' non è un valore intero valido"},
        {"wait_too_long",
         {TConfigFault::WaitTooLong, {}},
         u"The wait is too long.",
         u"L'attesa è troppo lunga."},
        {"too_many",
         {TConfigFault::TooManyProcesses, {}},
         u"Choose at most 63 processes.",
         u"Scegliere al massimo 63 processi."},
        // The command line's own text for a time already past.
        {"time_exceeded",
         {TConfigFault::TimeExceeded, {}},
         u"Time already exceeded.",
         u"Orario già superato."},
        {"none", {}, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // In a block of its own, so that the English scope has ended before the Italian one
            // begins.
            const halvane_test::LanguageScope english("en");
            EXPECT_EQ(ConfigErrorMessage(c.error), QString::fromStdU16String(c.english));
        }
        const halvane_test::LanguageScope italian("it");
        EXPECT_EQ(ConfigErrorMessage(c.error), QString::fromStdU16String(c.italian));
    }
}

}  // namespace
