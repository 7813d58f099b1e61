/*
 * Turns raw counter samples and idle times into the answer whether a wait is over, and into the
 * figures shown meanwhile. Each new sample is compared with the one before it; the rates from that
 * pair are held against the limits, and the awake time between them is added to the quiet run or
 * the run is dropped. The idle side keeps just the latest idle time, which also decides how soon
 * the next look is due.
 */
#include "dlg_main/condition_rules.h"

#include <algorithm>
#include <cmath>

namespace condition_rules {

uint64_t BytesMoved(const std::vector<platform::DeviceBytes>& earlier,
                    const std::vector<platform::DeviceBytes>& later) {
    uint64_t moved = 0;
    for (const platform::DeviceBytes& device : later) {
        const auto before = std::find_if(earlier.begin(), earlier.end(), [&](const platform::DeviceBytes& e) {
            return e.name == device.name;
        });
        // From 100 to 150 adds 50; a fall from 100 to 30 adds 30; a new device at 70 adds 70.
        const bool continued = before != earlier.end() && before->bytes <= device.bytes;
        moved += continued ? device.bytes - before->bytes : device.bytes;
    }
    return moved;
}

std::optional<TRates> RatesBetween(const TSample& earlier, const TSample& later) {
    const int64_t awakeMs = later.At.Awake - earlier.At.Awake;
    const platform::ActivityCounters& a = earlier.Counters;
    const platform::ActivityCounters& b = later.Counters;
    // Also keeps the divisions below from a zero divisor and the unsigned subtraction from
    // wrapping.
    if (awakeMs <= 0 || b.cpuTotal <= a.cpuTotal) return std::nullopt;
    const double total = static_cast<double>(b.cpuTotal - a.cpuTotal);
    // Busy time that fell (a reset) counts as busy all along.
    const double busy = b.cpuBusy >= a.cpuBusy ? static_cast<double>(b.cpuBusy - a.cpuBusy) : total;
    const double seconds = static_cast<double>(awakeMs) / 1000.0;
    TRates rates;
    rates.CpuPercent = std::min(100.0, 100.0 * busy / total);
    rates.NetBytesPerSecond = static_cast<double>(BytesMoved(a.network, b.network)) / seconds;
    rates.DiskBytesPerSecond = static_cast<double>(BytesMoved(a.disks, b.disks)) / seconds;
    return rates;
}

bool IsQuiet(const TRates& rates, const TLimits& limits) {
    return rates.CpuPercent < limits.CpuPercent && rates.NetBytesPerSecond < limits.NetKiBs * 1024.0 &&
           rates.DiskBytesPerSecond < limits.DiskMiBs * 1048576.0;
}

void TQuietWatch::Observe(const TSample& sample) {
    // The first sample is only a baseline: it adds no quiet time and gives no rates.
    if (Previous) {
        const int64_t awakeMs = sample.At.Awake - Previous->At.Awake;
        // Boot time runs on through a suspend and awake time does not. With 65000 ms of boot time
        // and 5000 ms awake, 60000 ms were slept and the run restarts.
        const int64_t slept = (sample.At.Boot - Previous->At.Boot) - awakeMs;
        LastRates = RatesBetween(*Previous, sample);
        const bool quiet = LastRates && slept < SuspendSlackMs && IsQuiet(*LastRates, Limits);
        QuietMs = quiet ? QuietMs + awakeMs : 0;
    }
    // Replaced after a busy or unmeasurable interval too, so the next one is judged by itself.
    Previous = sample;
}

int64_t TIdleWatch::NextLookMs() const {
    // Met already (other waits go on): the usual look, for input.
    if (Met()) return LookMs;
    // With 60000 ms needed, an idle time of 58000 gives 2000 and one of 10000 gives 50000, cut to
    // 5000.
    return std::clamp<int64_t>(NeededMs - IdleMs, 1, LookMs);
}

int64_t NextLookMs(const std::optional<TIdleWatch>& idle, bool counting) {
    // A wait for quiet alone keeps the slow look even while counting.
    if (!idle) return LookMs;
    return counting ? CountingLookMs : idle->NextLookMs();
}

namespace {

int64_t Down(double value) {
    return static_cast<int64_t>(std::floor(value));
}

TFigures Minutes(int64_t doneMs, int64_t neededMs) {
    TFigures figures;
    // Whole minutes only: 119999 ms of 300000 shows 1 of 5.
    figures.MinutesDone = std::min(doneMs, neededMs) / 60000;
    figures.MinutesNeeded = neededMs / 60000;
    return figures;
}

}  // namespace

TFigures QuietFigures(const TQuietWatch& watch) {
    TFigures figures = Minutes(watch.Quiet(), watch.Needed());
    if (const std::optional<TRates>& rates = watch.Rates()) {
        figures.HasRates = true;
        // The limits are whole numbers, so rounding down agrees with IsQuiet: 9.7 against a limit
        // of 10 shows 9 and is quiet, while 10.0 shows 10 and is not.
        figures.CpuPercent = Down(rates->CpuPercent);
        figures.NetKiBs = Down(rates->NetBytesPerSecond / 1024.0);
        figures.DiskMiBs = Down(rates->DiskBytesPerSecond / 1048576.0);
    }
    return figures;
}

TFigures IdleFigures(const TIdleWatch& watch) {
    return Minutes(watch.Idle(), watch.Needed());
}

}  // namespace condition_rules
