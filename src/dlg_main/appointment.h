// The countdown window's appointment: the count kept against an end instant
// on the right clock, the timer aligned to it, more time, the early warnings,
// the desktop's notices, the lock against automatic suspend, and a power-off
// that waits while a program blocks it. It talks to its window through the
// small interface below; the window does the showing and the power-off.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dlg_main/deadline.h"
#include "dlg_main/power_outlook.h"
#include "platform/platform.h"

class TDesktopPower;

// What the appointment asks of the window whose count it keeps.
class TAppointmentWindow {
public:
    virtual ~TAppointmentWindow() = default;
    // The count on show (SecondsLeft).
    virtual int32_t ShownSeconds() const = 0;
    // Shows a count; first: the first display of a count just started.
    virtual void ShowSeconds(int32_t seconds, bool first) = 0;
    virtual bool IsRed() const = 0;
    virtual void ShowRed(bool red) = 0;
    // Arms the timer whose event comes back as TAppointment::TimerEvent.
    virtual void ArmTimer(int64_t delayMs) = 0;
    // The count has grown by seconds: its range and the room for its
    // numbers grow, and hidden hours and minutes come back.
    virtual void GrowCount(int64_t seconds) = 0;
    // Lines of warning under the button; none hides them.
    virtual void ShowWarning(const std::vector<power_outlook::TLine>& lines) = 0;
    // The moment on the calendar the count ends at (milliseconds since
    // 1970), so that a target other than the one meant is seen; none for a
    // count of seconds.
    virtual void ShowTarget(std::optional<int64_t> wallMs) = 0;
    // Zero is reached: the power-off.
    virtual void PowerOff() = 0;
    virtual bool IsOpen() const = 0;
    // Closes as the Abort button does, without a power-off.
    virtual void Abort() = 0;
    // Back on screen after a refused power-off, to wait for the block to end.
    virtual void ShowAgain() = 0;
    virtual void BringForward() = 0;
};

class TAppointment {
    Q_DECLARE_TR_FUNCTIONS(TAppointment)

public:
    // The clocks the count reads; tests put fixed ones in place. Returns
    // the previous source; none restores the system's clocks.
    using TClockSource = deadline::TNow (*)();
    static TClockSource SetClockSource(TClockSource source);
    static deadline::TNow Now();

    explicit TAppointment(TAppointmentWindow& window);
    ~TAppointment();
    TAppointment(const TAppointment&) = delete;
    TAppointment& operator=(const TAppointment&) = delete;

    // The window shows: the automatic suspend is held off and the login
    // manager asked whether the power-off will go through.
    void StartDesktop();
    // Starts the count of seconds, or toward the calendar moment wallTarget
    // (milliseconds since 1970) when one is given and the count does not
    // follow a wait for processes. With nothing left it powers off: at once
    // after a wait, else once the window's show is complete.
    void StartCounting(int32_t seconds, std::optional<int64_t> wallTarget, bool afterWaiting);
    // The window's timer event: the count as the clocks have it now.
    void TimerEvent();
    // More time: moves the end of a running count by seconds.
    void AddTime(int32_t seconds);
    // Whether more time can be given now (a count runs, no power-off waits).
    bool CanAddTime() const;

    // The power-off at zero, once only: false when it has been asked for
    // already. Counting stops and the desktop lets go of its locks first.
    bool BeginPowerOff();
    // A program blocked the power-off: waits, with the window on screen,
    // until the block ends, then has the window power off again. The refusal
    // is the one taken right after the request: on Windows the window's own
    // calls since may have overwritten the thread's last error.
    void WaitForBlock(const platform::SystemError& refusal);
    // The request has its answer.
    void EndPowerOff() { InPowerOff = false; }
    bool PowerOffRequested() const { return Requested; }
    // Between BeginPowerOff and its answer.
    bool PoweringOff() const { return InPowerOff; }
    bool BlockedWait() const { return Blocked; }

    // The window closes: the count stops and the desktop lets go.
    void Stop();
    // The count stops and the window waits again (input during the count
    // after /IDLE): the desktop keeps its lock, a notice of the count goes.
    void StopCounting();
    bool IsCounting() const { return Counting; }

private:
    void ShowCount(int32_t seconds);
    void Notice(int32_t seconds);
    void ShowOutlook();
    void OnOutlook(power_outlook::TAbility ability, const std::vector<platform::LoginInhibitor>& locks);
    void OnShutdownBlock(bool blocked);
    void OnNoticeAction(const std::string& action);
    void RetryPowerOff();
    void ShowTarget();

    TAppointmentWindow& Window;
    std::unique_ptr<TDesktopPower> Desktop;
    deadline::TDeadline Deadline;
    deadline::TLook LastLook;
    bool Counting = false;
    bool Requested = false;
    bool InPowerOff = false;
    // A refused power-off waits for the locks that hold it off to go.
    bool Blocked = false;
    QTimer RetryTimer;
    std::string BlockRefusal;
    int64_t LastAttemptAwake = 0;
    std::vector<power_outlook::TLine> OutlookLines;
    std::vector<platform::LoginInhibitor> OutlookLocks;
};
