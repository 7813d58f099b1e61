#include "dlg_main/appointment.h"

#include <algorithm>
#include <utility>

#include "dlg_main/countdown_display.h"
#include "dlg_main/desktop_power.h"

namespace {

deadline::TNow SystemNow() {
    return {platform::ClockNowMs(platform::ClockId::Awake), platform::ClockNowMs(platform::ClockId::Boot),
            platform::ClockNowMs(platform::ClockId::Wall)};
}

TAppointment::TClockSource CurrentClock = &SystemNow;

constexpr int32_t NoticeMoreSeconds = 15 * 60;
// A power-off refused for a block is asked again at most this often.
constexpr int64_t RetryIntervalMs = 1000;

}  // namespace

TAppointment::TClockSource TAppointment::SetClockSource(TClockSource source) {
    return std::exchange(CurrentClock, source != nullptr ? source : &SystemNow);
}

deadline::TNow TAppointment::Now() {
    return CurrentClock();
}

TAppointment::TAppointment(TAppointmentWindow& window) : Window(window) {
    RetryTimer.setSingleShot(true);
    QObject::connect(&RetryTimer, &QTimer::timeout, &RetryTimer, [this] { RetryPowerOff(); });
}

TAppointment::~TAppointment() = default;

// ------------------------------------------------------------------ counting

void TAppointment::StartCounting(int32_t seconds, std::optional<int64_t> wallTarget, bool afterWaiting) {
    const deadline::TNow now = Now();
    const deadline::TClock clock = wallTarget ? deadline::TClock::Wall : deadline::TClock::Boot;
    Deadline = !afterWaiting && wallTarget ? deadline::AtWallTime(*wallTarget)
                                           : deadline::After(clock, seconds, now);
    LastLook = deadline::FirstLook(Deadline, now);
    Counting = true;
    ShowTarget();
    const int32_t shown = deadline::ShownSeconds(LastLook.RemainingMs);
    Window.ShowSeconds(shown, true);
    if (shown != 0) {
        Window.ArmTimer(deadline::DelayToNextChange(LastLook.RemainingMs));
    } else if (afterWaiting) {
        Window.PowerOff();
    } else {
        // Nothing left to count: power off as soon as the show is complete.
        QMetaObject::invokeMethod(
            &RetryTimer, [this] { Window.PowerOff(); }, Qt::QueuedConnection);
    }
}

void TAppointment::ShowTarget() {
    Window.ShowTarget(Deadline.Clock == deadline::TClock::Wall ? std::optional<int64_t>(Deadline.End)
                                                               : std::nullopt);
}

void TAppointment::TimerEvent() {
    // A timer event that arrives once the count is over changes nothing.
    if (!Counting || Requested) return;
    const deadline::TTick tick = deadline::Evaluate(Deadline, LastLook, Now());
    Deadline = tick.Deadline;
    LastLook = tick.Look;
    switch (tick.Step) {
        case deadline::TStep::Rerun:
            // The end passed while the machine slept: whoever opens it gets
            // the last seconds again, red and ticking, to abort.
            Window.ShowRed(true);
            ShowCount(tick.Seconds);
            Window.ArmTimer(tick.NextInMs);
            break;
        case deadline::TStep::Count:
            if (tick.Seconds != Window.ShownSeconds()) ShowCount(tick.Seconds);
            Window.ArmTimer(tick.NextInMs);
            break;
        case deadline::TStep::PowerOff:
            ShowCount(0);
            // The tick of the zero display plays on by itself: the request
            // is made now.
            Window.PowerOff();
            break;
    }
}

void TAppointment::ShowCount(int32_t seconds) {
    const int32_t previous = Window.ShownSeconds();
    Window.ShowSeconds(seconds, false);
    switch (deadline::NoticeDue(previous, seconds)) {
        case deadline::TNotice::None:
            break;
        case deadline::TNotice::First:
            Notice(seconds);
            break;
        case deadline::TNotice::Last:
            Notice(seconds);
            if (Desktop) Desktop->AskOutlook();
            break;
    }
}

bool TAppointment::CanAddTime() const {
    return Counting && !Blocked;
}

void TAppointment::AddTime(int32_t seconds) {
    if (!CanAddTime() || Requested || seconds <= 0) return;
    const deadline::TNow now = Now();
    const int64_t added = deadline::AddTime(Deadline, seconds, now);
    if (added == 0) return;
    const int64_t remaining = deadline::RemainingMs(Deadline, now);
    LastLook = {now.Awake, remaining};
    const int32_t shown = deadline::ShownSeconds(remaining);
    // Out of the last seconds again: the red and the ticking stop.
    if (Window.IsRed() && shown > countdown::LastSeconds) Window.ShowRed(false);
    Window.GrowCount(added);
    ShowTarget();
    // A notice shown before is out of date now.
    if (Desktop) Desktop->CloseNotice();
    ShowCount(shown);
    Window.ArmTimer(deadline::DelayToNextChange(remaining));
}

// ------------------------------------------------------------ the desktop

void TAppointment::StartDesktop() {
    if (!Desktop) {
        Desktop = MakeDesktopPower();
        TDesktopPower::TEvents events;
        events.Outlook = [this](power_outlook::TAbility ability,
                                std::vector<platform::LoginInhibitor> locks) { OnOutlook(ability, locks); };
        events.ShutdownStarting = [this] {
            // Someone else powers off or reboots: end quietly, asking nothing.
            if (Window.IsOpen()) Window.Abort();
        };
        events.Resumed = [this] {
            // The true time left at once, not at the next timer event.
            if (Counting) TimerEvent();
        };
        events.ShutdownBlock = [this](bool blocked) { OnShutdownBlock(blocked); };
        events.NoticeAction = [this](const std::string& action) { OnNoticeAction(action); };
        Desktop->Start(std::move(events));
    }
    Desktop->HoldOffSuspend(true);
    Desktop->AskOutlook();
}

void TAppointment::Stop() {
    Counting = false;
    Blocked = false;
    if (!Desktop) return;
    Desktop->FollowShutdownBlock(false);
    Desktop->Release();
}

void TAppointment::StopCounting() {
    Counting = false;
    if (Desktop) Desktop->CloseNotice();
}

void TAppointment::OnOutlook(power_outlook::TAbility ability,
                             const std::vector<platform::LoginInhibitor>& locks) {
    OutlookLines = power_outlook::WarningLines(ability, locks);
    OutlookLocks = locks;
    ShowOutlook();
}

void TAppointment::ShowOutlook() {
    Window.ShowWarning(Blocked ? power_outlook::BlockedWaitLines(OutlookLocks, BlockRefusal) : OutlookLines);
}

void TAppointment::Notice(int32_t seconds) {
    if (!Desktop) return;
    const int32_t minutes = deadline::NoticeMinutes(seconds);
    TDesktopPower::TNotice notice;
    notice.Summary = tr("The computer will power off in %n minute(s)", nullptr, minutes).toStdU16String();
    notice.Actions = {{"abort", tr("Abort").toStdU16String()},
                      {"add-15", tr("+15 minutes").toStdU16String()}};
    notice.Urgency = seconds <= deadline::LastNoticeSeconds ? 2 : 1;
    Desktop->Notify(notice);
}

void TAppointment::OnNoticeAction(const std::string& action) {
    if (!Window.IsOpen()) return;
    if (action == "abort") {
        Window.Abort();
    } else if (action == "add-15") {
        AddTime(NoticeMoreSeconds);
    } else if (action == "default") {
        Window.BringForward();
    }
}

// ------------------------------------------------------ a blocked power-off

bool TAppointment::BeginPowerOff() {
    if (Requested) return false;
    Requested = true;
    InPowerOff = true;
    Counting = false;
    // The suspend lock and the notice go before the request is made.
    if (Desktop) Desktop->Release();
    return true;
}

void TAppointment::WaitForBlock(const platform::SystemError& refusal) {
    InPowerOff = false;
    Blocked = true;
    // The next request, once the block ends, is allowed through.
    Requested = false;
    BlockRefusal = refusal.text.empty() ? platform::SystemErrorText(refusal.code) : refusal.text;
    LastAttemptAwake = Now().Awake;
    Window.ShowAgain();
    ShowOutlook();
    if (Desktop) {
        // Waiting, too, holds the automatic suspend off.
        Desktop->HoldOffSuspend(true);
        Desktop->FollowShutdownBlock(true);
        // Who blocks, by name.
        Desktop->AskOutlook();
    }
}

void TAppointment::OnShutdownBlock(bool blocked) {
    if (!Blocked || blocked) return;
    RetryPowerOff();
}

void TAppointment::RetryPowerOff() {
    if (!Blocked || RetryTimer.isActive()) return;
    const int64_t wait = RetryIntervalMs - (Now().Awake - LastAttemptAwake);
    if (wait > 0) {
        RetryTimer.start(static_cast<int>(wait));
        return;
    }
    Blocked = false;
    Window.PowerOff();
}
