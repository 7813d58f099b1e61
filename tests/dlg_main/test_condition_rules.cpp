// The quiet and idle rules over recorded samples: a sample every five
// seconds, the counters as a machine would show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlg_main/condition_rules.h"

namespace {

using condition_rules::TIdleWatch;
using condition_rules::TLimits;
using condition_rules::TQuietWatch;
using condition_rules::TSample;
using platform::DeviceBytes;

constexpr int64_t KiB = 1024;
constexpr int64_t MiB = 1024 * 1024;

// What happened in one five-second step: the CPU busy share, the bytes the
// network and the disk moved, and how long the machine slept in it.
struct TStep {
    double cpuPercent = 1;
    uint64_t netBytes = 0;
    uint64_t diskBytes = 0;
    int64_t sleptMs = 0;
};

// Turns steps into cumulative samples on one interface and one disk, 5 s
// of awake time apart, starting from counters well away from zero.
std::vector<TSample> Record(const std::vector<TStep>& steps) {
    TSample sample;
    sample.At = {1000000, 1000000, 1700000000000};
    sample.Counters.cpuBusy = 500000;
    sample.Counters.cpuTotal = 9000000;
    sample.Counters.network = {{"eth0", 1u << 30}};
    sample.Counters.disks = {{"nvme0n1", 5ull << 30}};
    std::vector<TSample> samples{sample};
    for (const TStep& step : steps) {
        // 16 CPUs at 100 ticks a second: 8000 ticks in five seconds.
        sample.At.Awake += 5000;
        sample.At.Boot += 5000 + step.sleptMs;
        sample.At.Wall += 5000 + step.sleptMs;
        sample.Counters.cpuTotal += 8000;
        sample.Counters.cpuBusy += static_cast<uint64_t>(8000 * step.cpuPercent / 100);
        sample.Counters.network[0].bytes += step.netBytes;
        sample.Counters.disks[0].bytes += step.diskBytes;
        samples.push_back(sample);
    }
    return samples;
}

std::vector<TStep> Repeat(const TStep& step, int count) {
    return std::vector<TStep>(static_cast<size_t>(count), step);
}

std::vector<TStep> operator+(std::vector<TStep> a, const std::vector<TStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct QuietCase {
    const char* name;
    std::vector<TStep> steps;
    TLimits limits;
    bool met;
    int64_t quietMs;  // at the last sample
};

void PrintTo(const QuietCase& c, std::ostream* os) {
    *os << c.name;
}

class QuietRulesTest : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietRulesTest, CountsQuietTimeInARow) {
    const QuietCase& c = GetParam();
    TQuietWatch watch(c.limits, 60000);
    for (const TSample& sample : Record(c.steps)) watch.Observe(sample);
    EXPECT_EQ(watch.Met(), c.met);
    EXPECT_EQ(watch.Quiet(), c.quietMs);
}

// Five seconds at just under and at exactly each default limit.
const TStep Quiet{1, 5 * 19 * KiB, 5 * MiB};
const TStep CpuAtLimit{10, 0, 0};
const TStep NetAtLimit{1, 5 * 20 * KiB, 0};
const TStep DiskAtLimit{1, 0, 5 * 2 * MiB};
const TStep Download{2, 5 * 900 * KiB, 5 * MiB};

const QuietCase QuietCases[] = {
    {"AQuietMinute", Repeat(Quiet, 12), {}, true, 60000},
    {"ElevenStepsAreNotAMinute", Repeat(Quiet, 11), {}, false, 55000},
    {"APeakInsideStartsAgain", Repeat(Quiet, 6) + Repeat(Download, 1) + Repeat(Quiet, 6), {}, false, 30000},
    {"QuietAfterThePeakCounts", Repeat(Quiet, 6) + Repeat(Download, 1) + Repeat(Quiet, 12), {}, true, 60000},
    {"CpuExactlyAtItsLimitIsBusy", Repeat(CpuAtLimit, 12), {}, false, 0},
    {"NetworkExactlyAtItsLimitIsBusy", Repeat(NetAtLimit, 12), {}, false, 0},
    {"DiskExactlyAtItsLimitIsBusy", Repeat(DiskAtLimit, 12), {}, false, 0},
    {"HigherLimitsMakeItQuiet", Repeat(Download, 12), {10, 1000, 2}, true, 60000},
    {"ALowerCpuLimitMakesItBusy", Repeat(TStep{5, 0, 0}, 12), {5, 20, 2}, false, 0},
    // A suspend in the middle: the time asleep is not quiet time.
    {"ASuspendInTheMiddleStartsAgain",
     Repeat(Quiet, 6) + Repeat(TStep{1, 0, 0, 3600000}, 1) + Repeat(Quiet, 6),
     {},
     false,
     30000},
    {"ClockJitterIsNoSuspend", Repeat(TStep{1, 0, 0, 400}, 12), {}, true, 60000},
    // The boot clock running ahead of the awake one by less than a second in
    // a step is drift; a second or more is a suspend.
    {"DriftJustUnderASecondIsNoSuspend", Repeat(TStep{1, 0, 0, 999}, 12), {}, true, 60000},
    {"ASecondAsleepIsASuspend", Repeat(Quiet, 6) + Repeat(TStep{1, 0, 0, 1000}, 1), {}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Samples, QuietRulesTest, ::testing::ValuesIn(QuietCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counters per device: a device that goes away, one that comes, one reset.
TEST(QuietRulesBytes, CountsEachDeviceOnItsOwn) {
    const struct {
        const char* name;
        std::vector<DeviceBytes> earlier, later;
        uint64_t moved;
    } cases[] = {
        {"Grows", {{"eth0", 1000}, {"wlan0", 50}}, {{"eth0", 1500}, {"wlan0", 60}}, 510},
        // The sum of all falls when a busy interface goes: nothing moved.
        {"AnInterfaceGoesAway", {{"eth0", 1000}, {"usb0", 900000000}}, {{"eth0", 1000}}, 0},
        {"AnInterfaceAppears", {{"eth0", 1000}}, {{"eth0", 1000}, {"wg0", 300}}, 300},
        // A counter reset (or wrapped) counts what it holds since.
        {"ACounterResets", {{"eth0", 900000000}}, {{"eth0", 4000}}, 4000},
        {"AnInterfaceComesBackFromZero", {{"eth0", 700}}, {{"eth1", 10}, {"eth0", 800}}, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(condition_rules::BytesMoved(c.earlier, c.later), c.moved);
    }
    // A device the earlier reading no longer lists counts whole, whatever its
    // storage still holds of it past the list's end.
    std::vector<DeviceBytes> earlier{{"eth0", 1000}, {"wlan0", 5000}};
    earlier.pop_back();
    EXPECT_EQ(condition_rules::BytesMoved(earlier, {{"eth0", 1100}, {"wlan0", 6000}}), 6100u);
}

TEST(QuietRulesRates, UnmeasurableIntervalsAreNotQuiet) {
    std::vector<TSample> samples = Record(Repeat(Quiet, 2));
    // No CPU time passed (a counter reset): nothing can be told.
    samples[1].Counters.cpuTotal = samples[0].Counters.cpuTotal;
    EXPECT_FALSE(condition_rules::RatesBetween(samples[0], samples[1]));
    // Busy time that fell counts as all busy.
    samples[2].Counters.cpuBusy = 0;
    const auto rates = condition_rules::RatesBetween(samples[1], samples[2]);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->CpuPercent, 100);

    TQuietWatch watch({}, 5000);
    for (const TSample& sample : samples) watch.Observe(sample);
    EXPECT_FALSE(watch.Met());
    EXPECT_EQ(watch.Quiet(), 0);
}

TEST(QuietRulesRates, NoAwakeTimeBetweenTwoSamplesTellsNothing) {
    std::vector<TSample> samples = Record(Repeat(Quiet, 1));
    samples[1].At.Awake = samples[0].At.Awake;
    EXPECT_FALSE(condition_rules::RatesBetween(samples[0], samples[1]));
    samples[1].At.Awake = samples[0].At.Awake - 1;
    EXPECT_FALSE(condition_rules::RatesBetween(samples[0], samples[1]));
    // A millisecond is enough: 5 MiB in it.
    samples[1].At.Awake = samples[0].At.Awake + 1;
    const auto rates = condition_rules::RatesBetween(samples[0], samples[1]);
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->DiskBytesPerSecond, 5000.0 * MiB);
}

TEST(QuietRulesRates, BusyTimeThatStoodStillIsNoneBusy) {
    std::vector<TSample> samples = Record(Repeat(Quiet, 1));
    samples[1].Counters.cpuBusy = samples[0].Counters.cpuBusy;
    const auto rates = condition_rules::RatesBetween(samples[0], samples[1]);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->CpuPercent, 0);
}

TEST(QuietRulesRates, MeasuresOverTheAwakeTime) {
    const std::vector<TSample> samples = Record({TStep{37.5, 5 * 12 * KiB + 100, 5 * 3 * MiB}});
    const auto rates = condition_rules::RatesBetween(samples[0], samples[1]);
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->CpuPercent, 37.5);
    EXPECT_DOUBLE_EQ(rates->NetBytesPerSecond, 12 * KiB + 20);
    EXPECT_DOUBLE_EQ(rates->DiskBytesPerSecond, 3 * MiB);
}

TEST(IdleRules, MetOnceTheIdleTimeReachesTheNeed) {
    const struct {
        std::optional<int64_t> idleMs;
        bool met;
        int64_t nextLookMs;
    } looks[] = {
        {0, false, 5000},
        {120000, false, 5000},
        {178500, false, 1500},  // the next look falls when the need is reached
        {179999, false, 1},
        {180000, true, 5000},  // met, while other waits go on: no busy loop
        {181000, true, 5000},
        {200, false, 5000},           // input: waiting again
        {std::nullopt, false, 5000},  // the desktop could not tell: as input
    };
    TIdleWatch watch(180000);
    for (const auto& look : looks) {
        SCOPED_TRACE(look.idleMs.value_or(-1));
        watch.Observe(look.idleMs);
        EXPECT_EQ(watch.Met(), look.met);
        EXPECT_EQ(watch.NextLookMs(), look.nextLookMs);
    }
    // An idle time the desktop could not tell is input just now.
    watch.Observe(7000);
    watch.Observe(std::nullopt);
    EXPECT_EQ(watch.Idle(), 0);
}

// A look every five seconds while waiting; with /IDLE every second while
// the countdown runs, and at the moment the need would be reached.
TEST(IdleRules, TheNextLookOfTheWait) {
    EXPECT_EQ(condition_rules::NextLookMs(std::nullopt, false), 5000);
    EXPECT_EQ(condition_rules::NextLookMs(std::nullopt, true), 5000);
    std::optional<TIdleWatch> idle{TIdleWatch(180000)};
    idle->Observe(178500);
    EXPECT_EQ(condition_rules::NextLookMs(idle, false), 1500);
    EXPECT_EQ(condition_rules::NextLookMs(idle, true), 1000);
    idle->Observe(0);
    EXPECT_EQ(condition_rules::NextLookMs(idle, false), 5000);
    EXPECT_EQ(condition_rules::NextLookMs(idle, true), 1000);
}

TEST(ConditionFigures, RoundedDownAndTheMinutesStopAtTheNeed) {
    TQuietWatch quiet({}, 10 * 60000);
    const std::vector<TSample> samples =
        Record(Repeat(TStep{3.9, 5 * 12 * KiB + 900, 5 * MiB - 1}, 12 * 4 + 2));
    quiet.Observe(samples[0]);
    condition_rules::TFigures figures = condition_rules::QuietFigures(quiet);
    EXPECT_FALSE(figures.HasRates);
    EXPECT_EQ(figures.MinutesDone, 0);
    EXPECT_EQ(figures.MinutesNeeded, 10);
    for (size_t i = 1; i < samples.size(); ++i) quiet.Observe(samples[i]);
    figures = condition_rules::QuietFigures(quiet);
    ASSERT_TRUE(figures.HasRates);
    // 3.9 %, 12.2 KiB/s, 0.99 MiB/s over 4 min 10 s.
    EXPECT_EQ(figures.CpuPercent, 3);
    EXPECT_EQ(figures.NetKiBs, 12);
    EXPECT_EQ(figures.DiskMiBs, 0);
    EXPECT_EQ(figures.MinutesDone, 4);

    TIdleWatch idle(15 * 60000);
    idle.Observe(2 * 60000 + 59999);
    EXPECT_EQ(condition_rules::IdleFigures(idle).MinutesDone, 2);
    EXPECT_EQ(condition_rules::IdleFigures(idle).MinutesNeeded, 15);
    idle.Observe(99 * 60000);
    EXPECT_EQ(condition_rules::IdleFigures(idle).MinutesDone, 15);

    // The longest wait the options take, 35791394 minutes, shown whole.
    TIdleWatch longest(int64_t{35791394} * 60000);
    longest.Observe(int64_t{35791393} * 60000 + 59999);
    EXPECT_EQ(condition_rules::IdleFigures(longest).MinutesDone, 35791393);
    EXPECT_EQ(condition_rules::IdleFigures(longest).MinutesNeeded, 35791394);
}

}  // namespace
