// The wait for the conditions of /IDLE and /QUIET: a collaborator the
// countdown window owns. It looks at the idle time and the activity
// counters every few seconds on the window's thread (each look reads a few
// small files and asks the X server once), keeps the rules' state, and tells
// the window after each look; the window decides what to show and when to
// count.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "dlg_main/condition_rules.h"
#include "dlg_main/deadline.h"
#include "platform/platform.h"
#include "services/command_error.h"

class QTimer;

// What the command line asks to wait for beside processes.
struct TConditions {
    std::optional<int32_t> IdleMinutes, QuietMinutes;
    condition_rules::TLimits Limits;
    bool Any() const { return IdleMinutes.has_value() || QuietMinutes.has_value(); }
};

class TConditionWait : public QObject {
    Q_OBJECT
public:
    using TClock = deadline::TNow (*)();
    using TCounterReader = bool (*)(platform::ActivityCounters& counters);
    using TIdleOpener = std::unique_ptr<platform::IdleSource> (*)();
    // The system's counters and idle time by default; tests put fakes in
    // place. Each returns the previous one.
    static TCounterReader SetCounterReader(TCounterReader reader);
    static TIdleOpener SetIdleOpener(TIdleOpener opener);

    explicit TConditionWait(TClock clock, QObject* parent = nullptr);
    ~TConditionWait() override;

    // Opens what the conditions need and takes the first look. NoIdleTime
    // when the desktop tells no idle time, NoActivity when the counters
    // cannot be read; nothing is kept then.
    CommandError Open(const TConditions& conditions);
    bool Any() const { return Quiet.has_value() || Idle.has_value(); }
    // Looks every few seconds from Start until Stop (the window shown, closed).
    void Start();
    void Stop();
    // Every condition holds: quiet long enough (or already met when the
    // countdown started: the countdown itself does not break it), and
    // nobody at the keyboard long enough.
    bool Met() const;
    // One line per condition with its figures, quiet first.
    QString Text() const;
    // While the countdown runs only input matters: the idle time is looked
    // at every second, so that a touch of the mouse stops the count at once.
    void SetCounting(bool counting);
    bool Counting() const { return IsCounting; }
    // Takes a look now (the timer's work); the next one follows after the
    // usual time.
    void LookNow();
    // When the next look is due, in milliseconds; -1 when none is.
    int NextLookInMs() const;

signals:
    // A look was taken: the figures, and Met(), may have changed.
    void Looked();

private:
    void ArmNextLook();

    TClock Clock;
    QTimer* LookTimer = nullptr;
    TConditions Given;
    std::optional<condition_rules::TQuietWatch> Quiet;
    std::optional<condition_rules::TIdleWatch> Idle;
    std::unique_ptr<platform::IdleSource> IdleSource;
    bool IsCounting = false;
};
