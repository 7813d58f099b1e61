// The configuration dialog in process, under the offscreen platform, with a
// fixed clock, the recording power-off fake and answered message boxes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <memory>

#include "dlg_config/check_list_box.h"
#include "dlg_config/dlg_config.h"
#include "dlg_main/dlg_main.h"
#include "services/texts.h"
#include "support/box_answerer.h"
#include "support/fake_power.h"
#include "support/scopes.h"
#include "support/watch_children.h"

namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return *EncodeDateTime({y, mo, d, h, mi, s, 0});
}

TDateTime ClockNow = 0;
TDateTime FixedClock() {
    return ClockNow;
}

// Counts the show and close events a window receives.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QWidget* window) { window->installEventFilter(this); }
    int shows = 0, closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        if (event->type() == QEvent::Close) ++closes;
        return false;
    }
};

class DlgConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageId = 0x09;
        ClockNow = At(2026, 3, 14, 10, 0);
        previousClock_ = TDlgConfig::SetNowSource(&FixedClock);
        DlgMain = new TDlgMain();
        mainEvents_ = std::make_unique<WindowEvents>(DlgMain);
        DlgConfig = new TDlgConfig();
        dlg = DlgConfig;
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    }
    void TearDown() override {
        mainEvents_.reset();
        delete DlgConfig;
        delete DlgMain;
        DlgConfig = nullptr;
        DlgMain = nullptr;
        TDlgConfig::SetNowSource(previousClock_);
        LanguageId = 0x09;
    }

    void SetMode(int mode) {
        dlg->RG_ModeItems->button(mode)->click();
        ASSERT_EQ(dlg->ItemIndex(), mode);
    }
    void SetDelay(const QString& h, const QString& m, const QString& s) {
        dlg->STR_DelayH->setText(h);
        dlg->STR_DelayM->setText(m);
        dlg->STR_DelayS->setText(s);
    }
    // The row of the list item of a process, -1 when not listed.
    int RowOf(uint32_t pid) const {
        const QString suffix = QStringLiteral(" (%1)").arg(pid);
        for (int i = 0; i < dlg->CLB_Process->Count(); ++i)
            if (dlg->CLB_Process->Text(i).endsWith(suffix)) return i;
        return -1;
    }
    int CheckedCount() const {
        int count = 0;
        for (int i = 0; i < dlg->CLB_Process->Count(); ++i) count += dlg->CLB_Process->Checked(i);
        return count;
    }
    int MainShows() const { return mainEvents_->shows; }
    int MainCloses() const { return mainEvents_->closes; }

    halvane_test::FakePowerOff power;
    TDlgConfig* dlg = nullptr;

private:
    TDlgConfig::NowSource previousClock_ = nullptr;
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
    EXPECT_DOUBLE_EQ(dlg->TimeValue(), ClockNow);
    EXPECT_EQ(dlg->DTP_Date->minimumDate(), QDate(2026, 3, 14));
    EXPECT_EQ(dlg->DTP_Time->minimumDate(), QDate(2026, 3, 14));
    // The outer size never goes below 461 x 329.
    const QSize frame = dlg->frameGeometry().size() - dlg->size();
    EXPECT_EQ(dlg->minimumSize() + frame, QSize(461, 329));
    EXPECT_EQ(dlg->CLB_Process->Columns(), 2);
}

TEST_F(DlgConfigTest, KeyboardStartsInTheModeAndTabsThroughTheDelay) {
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg->RG_ModeItems->button(cmCountdown));
    for (QLineEdit* next : {dlg->STR_DelayH, dlg->STR_DelayM, dlg->STR_DelayS}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // The time controls and the list are disabled in this mode: Apply next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->BT_Apply);
}

TEST_F(DlgConfigTest, ItalianTextsAndModeItems) {
    delete DlgConfig;
    LanguageId = 0x10;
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
    const struct {
        int mode;
        bool delay, time, list;
    } cases[] = {{cmTimer, false, true, false},
                 {cmWaitForProcess, true, false, true},
                 {cmCountdown, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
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
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(power.lastFlags(), 0x19u);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(MainCloses(), 1);
    EXPECT_TRUE(dlg->Applied);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(DlgMain->SecondsLeft, 0);
}

TEST_F(DlgConfigTest, RefusedPowerOffShowsTheSystemTextAndEnds) {
    power.FailWith("Interactive authentication required.");
    halvane_test::BoxAnswerer answer;
    SetDelay("0", "0", "0");
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(power.calls(), 1);
    ASSERT_EQ(answer.boxes().size(), 1u);
    EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("Interactive authentication required."));
    EXPECT_EQ(answer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(MainCloses(), 1);
}

TEST_F(DlgConfigTest, ReturnInAFieldDoesNotApply) {
    // Apply is not a default button: Return after typing 0 s must not power
    // the machine off before the user has finished.
    SetDelay("0", "0", "0");
    for (QWidget* field : std::initializer_list<QWidget*>{dlg->STR_DelayS, dlg->DTP_Time, dlg->CLB_Process}) {
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    EXPECT_FALSE(dlg->Applied);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, CountdownAppliedShowsTheCountdownWithTheDelay) {
    SetDelay("1", "2", "3");
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_TRUE(dlg->Applied);
    EXPECT_EQ(DlgMain->SecondsLeft, 3723);
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(power.calls(), 0);
    DlgMain->close();
}

TEST_F(DlgConfigTest, WaitForProcessWithZeroDelayShowsTheWaitingWindow) {
    halvane_test::HeldProcess child;
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->Add(QStringLiteral("held (%1)").arg(child.Pid()));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->CLB_Process->SetChecked(RowOf(child.Pid()), true);
    SetDelay("0", "0", "0");
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_EQ(DlgMain->SecondsLeft, 0);
    EXPECT_TRUE(DlgMain->LBL_Wait->isVisible());
    DlgMain->close();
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
    ended.Reap();
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    // The countdown waits for the one still running, not for nothing.
    EXPECT_TRUE(DlgMain->isVisible());
    EXPECT_TRUE(DlgMain->LBL_Wait->isVisible());
    EXPECT_EQ(DlgMain->LBL_Wait->text(), QStringLiteral("Waiting for process ..."));
    EXPECT_FALSE(DlgMain->TM_Timer->isActive());
    DlgMain->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ClosingWithoutApplyClosesBothAndRequestsNothing) {
    SetDelay("0", "0", "0");
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Applied);
    EXPECT_EQ(MainCloses(), 1);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(DlgConfigTest, ConversionFailureKeepsTheDialogOpenAndTheSecondsLeft) {
    DlgMain->SecondsLeft = 77;
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    {
        // The Apply rule cannot convert the minutes: the box, and Apply stays.
        halvane_test::BoxAnswerer answer;
        dlg->STR_DelayM->setText(QStringLiteral("99999999999"));
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("'99999999999' is not a valid integer value"));
        EXPECT_EQ(answer.boxes()[0].caption, QStringLiteral("Halvane error"));
    }
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    {
        halvane_test::BoxAnswerer answer;
        QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, QStringLiteral("'99999999999' is not a valid integer value"));
    }
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->Applied);
    EXPECT_EQ(DlgMain->SecondsLeft, 77);
    EXPECT_EQ(MainShows(), 0);
    EXPECT_EQ(MainCloses(), 0);
    // Any later closing, the close box included, hands over again.
    dlg->STR_DelayM->setText(QStringLiteral("1"));
    dlg->close();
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
        QString hours;
        int processes;
        QString message;
    } cases[] = {
        {"wait too long", cmCountdown, "1000000", 0, "The wait is too long."},
        {"too many processes", cmWaitForProcess, "0", 64, "Choose at most 63 processes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DlgMain->SecondsLeft = 77;
        SetMode(c.mode);
        dlg->CLB_Process->Clear();
        for (int i = 0; i < c.processes; ++i) {
            dlg->CLB_Process->Add(QStringLiteral("many (%1)").arg(7000 + i));
            dlg->CLB_Process->SetChecked(RowOf(7000 + i), true);
        }
        dlg->STR_DelayH->setText(c.hours);
        EXPECT_FALSE(dlg->BT_Apply->isEnabled());
        dlg->Applied = true;
        halvane_test::BoxAnswerer answer;
        dlg->close();
        ASSERT_EQ(answer.boxes().size(), 1u);
        EXPECT_EQ(answer.boxes()[0].text, c.message);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(DlgMain->SecondsLeft, 77);
        EXPECT_EQ(MainShows(), 0);
        EXPECT_EQ(power.calls(), 0);
    }
}

TEST_F(DlgConfigTest, DelayTooLongForTheCountdownDisablesApply) {
    dlg->STR_DelayH->setText(QStringLiteral("596523"));
    dlg->STR_DelayM->setText(QStringLiteral("14"));
    dlg->STR_DelayS->setText(QStringLiteral("7"));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    QTest::mouseClick(dlg->UD_DelayS->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->STR_DelayS->text(), QStringLiteral("8"));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    // Hours typed past 32 bits are a wait too long too: no box on each key.
    dlg->STR_DelayS->setText(QStringLiteral("0"));
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    halvane_test::BoxAnswerer answer;
    QTest::keyClicks(dlg->STR_DelayH, QStringLiteral("99999999"));
    EXPECT_TRUE(answer.boxes().empty());
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, TypedSixtyMinutesDisablesApplyAndTheSpinnerStepsBack) {
    dlg->STR_DelayM->setFocus();
    dlg->STR_DelayM->selectAll();
    QTest::keyClicks(dlg->STR_DelayM, QStringLiteral("60"));
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("60"));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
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
    EXPECT_EQ(dlg->STR_DelayM->text(), QStringLiteral("59"));
    QTest::mouseClick(dlg->UD_DelayH->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->STR_DelayH->text(), QStringLiteral("0"));
}

TEST_F(DlgConfigTest, TimerCountsFromNowToTheChosenMoment) {
    SetMode(cmTimer);
    dlg->DTP_Time->setTime(QTime(12, 0));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    ClockNow = At(2026, 3, 14, 10, 30);
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(DlgMain->SecondsLeft, 5400);
    EXPECT_TRUE(DlgMain->isVisible());
    DlgMain->close();
}

TEST_F(DlgConfigTest, TimerReachesTheWallClockTimeAcrossAClockChange) {
    // In Rome the clocks go forward at 2:00 on 29 March 2026: from 22:00 on
    // the 28th to 4:00 on the 29th is five hours, not six.
    const halvane_test::TimeZoneScope rome("Europe/Rome");
    ClockNow = At(2026, 3, 28, 22, 0);
    delete DlgConfig;
    DlgConfig = dlg = new TDlgConfig();
    SetMode(cmTimer);
    dlg->DTP_Date->setDate(QDate(2026, 3, 29));
    dlg->DTP_Time->setTime(QTime(4, 0));
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(DlgMain->SecondsLeft, 5 * 3600);
    DlgMain->close();
}

TEST_F(DlgConfigTest, ChangingOnlyTheDateRunsTheApplyRule) {
    SetMode(cmTimer);
    dlg->DTP_Time->setTime(QTime(9, 0));
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->DTP_Date->setDate(QDate(2026, 3, 15));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    // The date picker keeps the time of day it was given.
    EXPECT_EQ(dlg->DTP_Date->time(), QTime(10, 0));
    EXPECT_EQ(dlg->DTP_Time->date(), QDate(2026, 3, 14));
    ClockNow = At(2026, 3, 14, 11, 0);
    QTest::mouseClick(dlg->BT_Apply, Qt::LeftButton);
    EXPECT_EQ(DlgMain->SecondsLeft, 22 * 3600);
    DlgMain->close();
}

TEST_F(DlgConfigTest, EveryCheckMarkChangeRunsTheApplyRule) {
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->Add(QStringLiteral("zzz-one (101)"));
    const int row = dlg->CLB_Process->Count() - 1;
    ASSERT_EQ(dlg->CLB_Process->Text(row), QStringLiteral("zzz-one (101)"));
    dlg->CLB_Process->SetItemIndex(row);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
    dlg->CLB_Process->setFocus();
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
    QTest::mousePress(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg->CLB_Process->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(dlg->CLB_Process->Checked(row));
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    dlg->PM_UnselectAll->trigger();
    EXPECT_EQ(CheckedCount(), 0);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, MoreThan63CheckedProcessesDisableApply) {
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->BeginUpdate();
    for (int i = 0; i < 64; ++i) dlg->CLB_Process->Add(QStringLiteral("many (%1)").arg(5000 + i));
    dlg->CLB_Process->EndUpdate();
    for (int n = 0; n < 63; ++n) dlg->CLB_Process->SetChecked(RowOf(5000 + n), true);
    EXPECT_TRUE(dlg->BT_Apply->isEnabled());
    dlg->CLB_Process->SetChecked(RowOf(5063), true);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, RefreshDropsTheCheckMarksAndDisablesApply) {
    halvane_test::HeldProcess child;
    SetMode(cmWaitForProcess);
    dlg->CLB_Process->setFocus();
    QTest::keyClick(dlg->CLB_Process, Qt::Key_F5);  // the list now holds the child
    const int row = RowOf(child.Pid());
    ASSERT_GE(row, 0);
    dlg->CLB_Process->SetChecked(row, true);
    ASSERT_TRUE(dlg->BT_Apply->isEnabled());
    dlg->PM_Refresh->trigger();
    EXPECT_GE(RowOf(child.Pid()), 0);
    EXPECT_EQ(CheckedCount(), 0);
    EXPECT_FALSE(dlg->BT_Apply->isEnabled());
}

TEST_F(DlgConfigTest, AnchorsAndColumnsFollowTheSize) {
    // Sizes given by the width the process list gets.
    const struct {
        int listWidth, extraHeight, columns;
    } cases[] = {{605, 0, 2}, {606, 40, 3}, {807, 0, 3}, {808, 120, 4}, {605, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listWidth);
        dlg->resize(445 + c.listWidth - 405, dlg->minimumHeight() + c.extraHeight);
        const int dw = dlg->width() - 445, dh = dlg->height() - 291;
        EXPECT_EQ(dlg->PN_Main->geometry(), QRect(8, 8, 429 + dw, 238 + dh));
        EXPECT_EQ(dlg->RG_Mode->geometry(), QRect(12, 8, 129 + dw, 97));
        EXPECT_EQ(dlg->GRP_Options->geometry(), QRect(148 + dw, 8, 269, 97));
        EXPECT_EQ(dlg->CLB_Process->geometry(), QRect(12, 111, c.listWidth, 114 + dh));
        EXPECT_EQ(dlg->BT_Apply->geometry(), QRect(178 + dw / 2, 256 + dh, 89, 25));
        EXPECT_EQ(dlg->STR_DelayM->geometry(), QRect(132, 24, 29, 21));
        EXPECT_EQ(dlg->CLB_Process->Columns(), c.columns);
    }
    // Never below the minimum.
    dlg->resize(100, 100);
    EXPECT_EQ(dlg->size(), dlg->minimumSize());
    EXPECT_EQ(dlg->CLB_Process->Columns(), 2);
}

}  // namespace
