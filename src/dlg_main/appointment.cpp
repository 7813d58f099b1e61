// The countdown window's appointment: the count kept against an end instant,
// the timer aligned to it, more time, the early warnings, the desktop's
// notices, the lock against automatic suspend, and a power-off that waits
// while a program blocks it.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <utility>

#include "dlg_main/countdown_display.h"
#include "dlg_main/desktop_power.h"
#include "dlg_main/dlg_main.h"
#include "platform/ascii_text.h"
#include "services/texts.h"

namespace {

deadline::TNow SystemNow() {
    return {platform::ClockNowMs(platform::ClockId::Awake), platform::ClockNowMs(platform::ClockId::Boot),
            platform::ClockNowMs(platform::ClockId::Wall)};
}

TDlgMain::TClockSource CurrentClock = &SystemNow;

constexpr int32_t NoticeMoreSeconds = 15 * 60;
// A power-off refused for a block is asked again at most this often.
constexpr int64_t RetryIntervalMs = 1000;

QString Joined(const std::vector<std::u16string>& lines) {
    QStringList parts;
    for (const auto& line : lines) parts << QString::fromStdU16String(line);
    return parts.join(QLatin1Char('\n'));
}

}  // namespace

TDlgMain::TClockSource TDlgMain::SetClockSource(TClockSource source) {
    return std::exchange(CurrentClock, source != nullptr ? source : &SystemNow);
}

deadline::TNow TDlgMain::Now() {
    return CurrentClock();
}

void TDlgMain::SetUpAppointment() {
    LBL_Warning = new QLabel(this);
    LBL_Warning->setObjectName(QStringLiteral("LBL_Warning"));
    LBL_Warning->setTextFormat(Qt::PlainText);  // it names other programs' texts
    LBL_Warning->setWordWrap(true);
    LBL_Warning->setMargin(4);
    LBL_Warning->setStyleSheet(
        QStringLiteral("#LBL_Warning { font: 11px \"Tahoma\"; color: #5a3800; background: #fff3c4; border: "
                       "1px solid #d9a400; }"));
    LBL_Warning->setAccessibleName(QString::fromUtf16(Tr(u"Power-off warning", u"Avviso sullo spegnimento")));
    LBL_Warning->hide();

    PM_MoreTime = new QMenu(this);
    PM_MoreTime->setObjectName(QStringLiteral("PM_MoreTime"));
    struct TItem {
        QAction** action;
        const char* name;
        const char16_t *english, *italian;
        int32_t seconds;
    };
    const TItem items[] = {
        {&PM_Add5, "PM_Add5", u"Add 5 minutes", u"Aggiungi 5 minuti", 5 * 60},
        {&PM_Add15, "PM_Add15", u"Add 15 minutes", u"Aggiungi 15 minuti", 15 * 60},
        {&PM_Add60, "PM_Add60", u"Add 1 hour", u"Aggiungi 1 ora", 60 * 60},
    };
    for (const TItem& item : items) {
        *item.action = PM_MoreTime->addAction(QString::fromUtf16(Tr(item.english, item.italian)));
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        const int32_t seconds = item.seconds;
        connect(*item.action, &QAction::triggered, this, [this, seconds] { AddTime(seconds); });
    }
    // A right-click anywhere on the window; its labels pass the click on.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (Counting && !BlockedWait) PM_MoreTime->popup(mapToGlobal(pos));
    });
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
          QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
          QKeySequence(QChar(0x2212).unicode())}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &TDlgMain::PM_MoreTimePopup);
    }
}

void TDlgMain::PM_MoreTimePopup() {
    if (!Counting || BlockedWait || PM_MoreTime->isVisible()) return;
    PM_MoreTime->popup(PB_Progress->mapToGlobal(QPoint(0, PB_Progress->height())));
    PM_MoreTime->setActiveAction(PM_Add5);
}

// ------------------------------------------------------------------ counting

void TDlgMain::StartCounting(bool afterWaiting) {
    const deadline::TNow now = Now();
    const deadline::TClock clock = WallClockTarget ? deadline::TClock::Wall : deadline::TClock::Boot;
    Deadline = !afterWaiting && WallClockTarget ? deadline::AtWallTime(*WallClockTarget)
                                                : deadline::After(clock, SecondsLeft, now);
    LastLook = deadline::FirstLook(Deadline, now);
    Counting = true;
    PreviousShown = -1;
    SecondsLeft = deadline::ShownSeconds(LastLook.RemainingMs);
    Update();
    if (SecondsLeft != 0) {
        ArmTimer(deadline::DelayToNextChange(LastLook.RemainingMs));
    } else if (afterWaiting) {
        PowerOffAtZero();
    } else {
        // Nothing left to count: power off as soon as the show is complete.
        QMetaObject::invokeMethod(this, &TDlgMain::PowerOffAtZero, Qt::QueuedConnection);
    }
}

void TDlgMain::ArmTimer(int64_t delayMs) {
    TM_Timer->start(static_cast<int>(std::clamp<int64_t>(delayMs, 1, INT_MAX)));
}

void TDlgMain::TM_TimerEvent() {
    // A timer event that arrives once the count is over changes nothing.
    if (!Counting || PowerOffRequested) return;
    const deadline::TTick tick = deadline::Evaluate(Deadline, LastLook, Now());
    Deadline = tick.Deadline;
    LastLook = tick.Look;
    switch (tick.Step) {
        case deadline::TStep::Rerun:
            // The end passed while the machine slept: whoever opens it gets
            // the last seconds again, red and ticking, to abort.
            SetRed(true);
            ShowCount(tick.Seconds);
            ArmTimer(tick.NextInMs);
            break;
        case deadline::TStep::Count:
            if (tick.Seconds != SecondsLeft) ShowCount(tick.Seconds);
            ArmTimer(tick.NextInMs);
            break;
        case deadline::TStep::PowerOff:
            ShowCount(0);
            // The tick of the zero display plays on by itself: the request
            // is made now.
            PowerOffAtZero();
            break;
    }
}

void TDlgMain::ShowCount(int32_t seconds) {
    const int32_t previous = SecondsLeft;
    SecondsLeft = seconds;
    Update();
    if (deadline::Crosses(previous, seconds, deadline::FirstNoticeSeconds) &&
        seconds > deadline::LastNoticeSeconds)
        Notice(seconds);
    if (deadline::Crosses(previous, seconds, deadline::LastNoticeSeconds)) {
        Notice(seconds);
        if (Desktop) Desktop->AskOutlook();
    }
}

void TDlgMain::AddTime(int32_t seconds) {
    if (!Counting || PowerOffRequested || BlockedWait || seconds <= 0) return;
    const deadline::TNow now = Now();
    const int64_t added = deadline::AddTime(Deadline, seconds, now);
    if (added == 0) return;
    const int64_t remaining = deadline::RemainingMs(Deadline, now);
    LastLook = {now.Awake, remaining};
    SecondsTotal = static_cast<int32_t>(std::clamp<int64_t>(int64_t{SecondsTotal} + added, 1, INT32_MAX));
    PB_Progress->setRange(0, SecondsTotal);
    const int32_t shown = deadline::ShownSeconds(remaining);
    // Out of the last seconds again: the red and the ticking stop.
    if (Red && shown > countdown::LastSeconds) SetRed(false);
    // Room for the longer count (never less than the start had), and the
    // hours and minutes come back when the count has them again.
    FitToCount(SecondsTotal);
    if (LBL_Warning->isVisibleTo(this)) ShowWarning();
    ShowCountdown(true);
    // A notice shown before is out of date now.
    if (Desktop) Desktop->CloseNotice();
    ShowCount(shown);
    ArmTimer(deadline::DelayToNextChange(remaining));
}

// ------------------------------------------------------------ the desktop

void TDlgMain::StartDesktop() {
    if (!Desktop) {
        Desktop = MakeDesktopPower();
        TDesktopPower::TEvents events;
        events.Outlook = [this](power_outlook::TAbility ability,
                                std::vector<platform::LoginInhibitor> locks) { OnOutlook(ability, locks); };
        events.ShutdownStarting = [this] {
            // Someone else powers off or reboots: end quietly, asking nothing.
            if (isVisible()) close();
        };
        events.Resumed = [this] {
            // The true time left at once, not at the next timer event.
            if (Counting) TM_TimerEvent();
        };
        events.ShutdownBlock = [this](bool blocked) { OnShutdownBlock(blocked); };
        events.NoticeAction = [this](const std::string& action) { OnNoticeAction(action); };
        Desktop->Start(std::move(events));
    }
    Desktop->HoldOffSuspend(true);
    Desktop->AskOutlook();
}

void TDlgMain::StopDesktop() {
    if (!Desktop) return;
    Desktop->FollowShutdownBlock(false);
    Desktop->Release();
}

void TDlgMain::OnOutlook(power_outlook::TAbility ability,
                         const std::vector<platform::LoginInhibitor>& locks) {
    OutlookLines = power_outlook::WarningLines(ability, locks, Italian());
    OutlookLocks = locks;
    ShowWarning();
}

void TDlgMain::ShowWarning() {
    const std::vector<std::u16string> lines =
        BlockedWait ? power_outlook::BlockedWaitLines(OutlookLocks, BlockRefusal, Italian()) : OutlookLines;
    if (!LBL_Warning->isVisibleTo(this)) BaseHeight = height();
    if (lines.empty()) {
        if (LBL_Warning->isVisibleTo(this)) setFixedSize(width(), BaseHeight);
        LBL_Warning->hide();
        return;
    }
    // Under the button, as wide as the panel; the window grows to hold it
    // and the countdown stays as it is.
    const QString text = Joined(lines);
    LBL_Warning->setText(text);
    LBL_Warning->setAccessibleDescription(text);
    const int width = PN_CountDown->width();
    const int top = BT_Abort->geometry().bottom() + 1 + PN_CountDown->y();
    const int textHeight = LBL_Warning->heightForWidth(width);
    LBL_Warning->setGeometry(PN_CountDown->x(), top, width, textHeight);
    LBL_Warning->show();
    setFixedSize(this->width(), top + textHeight + PN_CountDown->y());
}

void TDlgMain::Notice(int32_t seconds) {
    if (!Desktop) return;
    const int32_t minutes = deadline::NoticeMinutes(seconds);
    std::u16string summary;
    const std::u16string count = DecimalText(minutes);
    if (Italian())
        summary = u"Il computer si spegner\u00e0 tra " + count + (minutes == 1 ? u" minuto" : u" minuti");
    else
        summary = u"The computer will power off in " + count + (minutes == 1 ? u" minute" : u" minutes");
    TDesktopPower::TNotice notice;
    notice.Summary = summary;
    notice.Actions = {{"abort", Tr(u"Abort", u"Annulla")}, {"add-15", Tr(u"+15 minutes", u"+15 minuti")}};
    notice.Urgency = seconds <= deadline::LastNoticeSeconds ? 2 : 1;
    Desktop->Notify(notice);
}

void TDlgMain::OnNoticeAction(const std::string& action) {
    if (!isVisible()) return;
    if (action == "abort") {
        BT_AbortClick();
    } else if (action == "add-15") {
        AddTime(NoticeMoreSeconds);
    } else if (action == "default") {
        raise();
        activateWindow();
    }
}

// ------------------------------------------------------ a blocked power-off

void TDlgMain::EnterBlockedWait() {
    BlockedWait = true;
    // The next request, once the block ends, is allowed through.
    PowerOffRequested = false;
    BlockRefusal = platform::LastErrorText();
    LastAttemptAwake = Now().Awake;
    show();
    ShowWarning();
    if (Desktop) {
        // Waiting, too, holds the automatic suspend off.
        Desktop->HoldOffSuspend(true);
        Desktop->FollowShutdownBlock(true);
        // Who blocks, by name.
        Desktop->AskOutlook();
    }
}

void TDlgMain::OnShutdownBlock(bool blocked) {
    if (!BlockedWait || blocked) return;
    RetryPowerOff();
}

void TDlgMain::RetryPowerOff() {
    if (!BlockedWait || RetryPending) return;
    const int64_t wait = RetryIntervalMs - (Now().Awake - LastAttemptAwake);
    if (wait > 0) {
        RetryPending = true;
        QTimer::singleShot(static_cast<int>(wait), this, [this] {
            RetryPending = false;
            RetryPowerOff();
        });
        return;
    }
    BlockedWait = false;
    PowerOffAtZero();
}
