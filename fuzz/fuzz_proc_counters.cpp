// Feeds arbitrary text to the readers of /proc/stat, /proc/net/dev and
// /proc/diskstats, and their results to the quiet rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dlg_main/condition_rules.h"
#include "platform/activity_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    condition_rules::TSample sample;
    platform::ParseProcStatCpu(text, sample.Counters.cpuBusy, sample.Counters.cpuTotal);
    platform::ParseProcNetDev(text, sample.Counters.network);
    platform::ParseProcDiskStats(text, sample.Counters.disks);
    // Against an empty earlier sample, every counter counts whole.
    condition_rules::TQuietWatch watch({}, 60000);
    watch.Observe({});
    sample.At.Awake = sample.At.Boot = 5000;
    watch.Observe(sample);
    return 0;
}
