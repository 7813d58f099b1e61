// The conditions a countdown can wait for beside processes: the computer
// gone quiet (CPU, network and disk below their limits for some minutes in a
// row) and nobody at the keyboard for some minutes. Pure: the counter
// samples, the idle times and the clocks come in as arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dlg_main/deadline.h"
#include "platform/platform.h"

namespace condition_rules {

// The limits of quiet; the machine is quiet while each is strictly above
// what it measures.
struct TLimits {
    int32_t CpuPercent = 10;  // of the whole machine
    int32_t NetKiBs = 20;     // KiB/s in and out together
    int32_t DiskMiBs = 2;     // MiB/s read and written together
    bool operator==(const TLimits&) const = default;
};

// How often the counters and the idle time are looked at while waiting,
// and the idle time while the countdown runs (input puts it back to waiting).
constexpr int64_t LookMs = 5000;
constexpr int64_t CountingLookMs = 1000;
// Awake time and boot time drift apart by less than this without a suspend.
constexpr int64_t SuspendSlackMs = 1000;

struct TSample {
    deadline::TNow At;
    platform::ActivityCounters Counters;
};

struct TRates {
    double CpuPercent = 0;
    double NetBytesPerSecond = 0;
    double DiskBytesPerSecond = 0;
};

// The bytes a set of devices moved from one reading to the next, device by
// device. A counter that fell was reset (or wrapped): its new value is what
// it moved since. A device that appeared counts whole (it started from zero
// in between); one that went away is left out.
uint64_t BytesMoved(const std::vector<platform::DeviceBytes>& earlier,
                    const std::vector<platform::DeviceBytes>& later);

// The rates between two samples over the awake time between them; nothing
// when they cannot be told (no awake time or no CPU time passed).
std::optional<TRates> RatesBetween(const TSample& earlier, const TSample& later);

bool IsQuiet(const TRates& rates, const TLimits& limits);

// Quiet for some time in a row, from samples taken one after the other.
class TQuietWatch {
public:
    TQuietWatch(const TLimits& limits, int64_t neededMs) : Limits(limits), NeededMs(neededMs) {}
    // Takes the next sample. A busy interval, one that cannot be measured or
    // one with a suspend in it starts the quiet time again from zero.
    void Observe(const TSample& sample);
    bool Met() const { return QuietMs >= NeededMs; }
    int64_t Quiet() const { return QuietMs; }
    int64_t Needed() const { return NeededMs; }
    // The rates of the latest interval; nothing before the second sample.
    const std::optional<TRates>& Rates() const { return LastRates; }

private:
    TLimits Limits;
    int64_t NeededMs;
    int64_t QuietMs = 0;
    std::optional<TSample> Previous;
    std::optional<TRates> LastRates;
};

// Nobody at the keyboard for some time: the desktop's idle time reaches it.
class TIdleWatch {
public:
    explicit TIdleWatch(int64_t neededMs) : NeededMs(neededMs) {}
    // An idle time the desktop could not tell counts as input just now.
    void Observe(std::optional<int64_t> idleMs) { IdleMs = idleMs.value_or(0); }
    bool Met() const { return IdleMs >= NeededMs; }
    int64_t Idle() const { return IdleMs; }
    int64_t Needed() const { return NeededMs; }
    // When to look again while waiting: when the idle time would reach the
    // need, at the latest after LookMs; after LookMs once it is met.
    int64_t NextLookMs() const;

private:
    int64_t NeededMs;
    int64_t IdleMs = 0;
};

// When to look again: every LookMs, sooner when the idle time would reach
// its need; every CountingLookMs while the countdown runs after an idle
// wait, so that input puts it back to waiting at once.
int64_t NextLookMs(const std::optional<TIdleWatch>& idle, bool counting);

// The figures of the waiting texts: the rates rounded down, so that a figure
// shown is below its limit exactly when it counts as quiet, and the whole
// minutes done (at most the minutes needed) of the minutes needed.
struct TFigures {
    bool HasRates = false;  // none before the second sample
    int64_t CpuPercent = 0, NetKiBs = 0, DiskMiBs = 0;
    int64_t MinutesDone = 0, MinutesNeeded = 0;
};
TFigures QuietFigures(const TQuietWatch& watch);
TFigures IdleFigures(const TIdleWatch& watch);

}  // namespace condition_rules
