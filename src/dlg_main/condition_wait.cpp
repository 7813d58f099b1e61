/*
 * Runs the wait for a quiet computer, an idle keyboard or both on a single-shot timer. Open builds
 * the watches and takes their first readings, and Start arms the timer. Every look then feeds the
 * watches, arms the next look and emits Looked, after which Met and Text reflect the new readings.
 * The counter reader and the idle opener are shared by all instances.
 */
#include "dlg_main/condition_wait.h"

#include <QStringList>
#include <QTimer>
#include <utility>

namespace {

TConditionWait::TCounterReader CounterReader = &platform::ReadActivityCounters;
TConditionWait::TIdleOpener IdleOpener = &platform::OpenIdleSource;

constexpr int64_t MsPerMinute = 60000;

}  // namespace

TConditionWait::TCounterReader TConditionWait::SetCounterReader(TCounterReader reader) {
    return std::exchange(CounterReader, reader);
}

TConditionWait::TIdleOpener TConditionWait::SetIdleOpener(TIdleOpener opener) {
    return std::exchange(IdleOpener, opener);
}

TConditionWait::TConditionWait(TClock clock, QObject* parent) : QObject(parent), Clock(clock) {
    LookTimer = new QTimer(this);
    LookTimer->setSingleShot(true);
    connect(LookTimer, &QTimer::timeout, this, &TConditionWait::LookNow);
}

TConditionWait::~TConditionWait() = default;

CommandError TConditionWait::Open(const TConditions& conditions) {
    Given = conditions;
    Quiet.reset();
    Idle.reset();
    IdleSource.reset();
    if (conditions.IdleMinutes) {
        IdleSource = IdleOpener();
        if (!IdleSource) return CommandError::NoIdleTime;
        Idle.emplace(*conditions.IdleMinutes * MsPerMinute);
        // Observed at once, so Met and Text are right before the first look.
        Idle->Observe(IdleSource->IdleMs());
    }
    if (conditions.QuietMinutes) {
        condition_rules::TSample first{Clock(), {}};
        if (!CounterReader(first.Counters)) {
            // The idle half may be open already; dropping it leaves no half-opened wait behind the
            // error.
            Idle.reset();
            IdleSource.reset();
            return CommandError::NoActivity;
        }
        Quiet.emplace(conditions.Limits, *conditions.QuietMinutes * MsPerMinute);
        // The baseline: quiet time can grow from the first look on instead of the second.
        Quiet->Observe(first);
    }
    return CommandError::None;
}

void TConditionWait::Start() {
    if (Any()) ArmNextLook();
}

void TConditionWait::Stop() {
    LookTimer->stop();
}

void TConditionWait::SetCounting(bool counting) {
    IsCounting = counting;
    // Restarts a pending look so the new interval applies now; otherwise the first look of a
    // countdown could come up to 5000 ms late. A stopped wait stays stopped.
    if (LookTimer->isActive()) ArmNextLook();
}

bool TConditionWait::Met() const {
    // Once the countdown runs, load no longer matters, while input at the keyboard still makes the
    // wait unmet.
    const bool quiet = !Quiet || IsCounting || Quiet->Met();
    const bool idle = !Idle || Idle->Met();
    return quiet && idle;
}

QString TConditionWait::Text() const {
    QStringList lines;
    if (Quiet) {
        const condition_rules::TFigures f = condition_rules::QuietFigures(*Quiet);
        // tr fills in %n and picks the plural from the minutes needed; arg then puts the minutes
        // done into %1.
        const QString minutes =
            tr("%1 of %n minute(s)", nullptr, static_cast<int>(f.MinutesNeeded)).arg(f.MinutesDone);
        lines << (f.HasRates ? tr("Waiting until the computer is quiet: CPU %1 %, network %2 KiB/s, disk %3 "
                                  "MiB/s: %4")
                                   .arg(f.CpuPercent)
                                   .arg(f.NetKiBs)
                                   .arg(f.DiskMiBs)
                                   .arg(minutes)
                             : tr("Waiting until the computer is quiet: %1").arg(minutes));
    }
    if (Idle) {
        const condition_rules::TFigures f = condition_rules::IdleFigures(*Idle);
        lines << tr("Waiting until nobody is at the keyboard: %1")
                     .arg(tr("%1 of %n minute(s)", nullptr, static_cast<int>(f.MinutesNeeded))
                              .arg(f.MinutesDone));
    }
    return lines.join(QLatin1Char('\n'));
}

void TConditionWait::LookNow() {
    // Open sets Idle and IdleSource together, so the source is there whenever the watch is.
    if (Idle) Idle->Observe(IdleSource->IdleMs());
    if (Quiet) {
        condition_rules::TSample sample{Clock(), {}};
        if (CounterReader(sample.Counters)) {
            // The failure branch below builds a new watch, which forgets the previous sample too:
            // the next good look is a baseline again and adds no quiet time.
            Quiet->Observe(sample);
        } else {
            // A look that could not be taken breaks the quiet time.
            Quiet.emplace(Given.Limits, *Given.QuietMinutes * MsPerMinute);
        }
    }
    // Armed before the signal, so a slot that calls Stop or SetCounting has the last word on the
    // timer.
    ArmNextLook();
    emit Looked();
}

int TConditionWait::NextLookInMs() const {
    // The full interval the look was armed with, not the time left of it.
    return LookTimer->isActive() ? LookTimer->interval() : -1;
}

void TConditionWait::ArmNextLook() {
    LookTimer->start(static_cast<int>(condition_rules::NextLookMs(Idle, IsCounting)));
}
