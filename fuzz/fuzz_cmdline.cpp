// Fuzzes the command line rules: the input's bytes after the first, read as
// UTF-16 code units, are split into arguments at each NUL unit and follow the
// program's name; the clock and the local-time conversions are fixed, the
// latter a plain UTC calendar with its own range. A seed in
// fuzz/corpus/fuzz_cmdline is therefore one byte (0), then the arguments in
// UTF-16LE with a NUL unit between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "dlg_config/config_rules.h"
#include "services/command_error.h"

namespace {

constexpr std::time_t Now = 1894694400;  // 15 January 2030

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A mktime that normalises month and day as the library's does and fails
// (-1) outside years 1 to 100000.
std::time_t FakeMktime(std::tm& t) {
    int64_t year = int64_t{t.tm_year} + 1900 + FloorDiv(t.tm_mon, 12);
    const int64_t month = t.tm_mon - FloorDiv(t.tm_mon, 12) * 12 + 1;
    if (year < 1 || year > 100000) return -1;
    const int64_t days = DaysFromCivil(year, static_cast<int>(month), 1) + t.tm_mday - 1;
    return static_cast<std::time_t>(days * 86400 + int64_t{t.tm_hour} * 3600 + int64_t{t.tm_min} * 60 +
                                    t.tm_sec);
}

bool FakeLocaltime(std::time_t, std::tm& out) {
    out = {};
    out.tm_mday = 15;
    out.tm_mon = 0;
    out.tm_year = 130;
    out.tm_hour = 9;
    return true;
}

const LocalTime Fake{FakeLocaltime, FakeMktime};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte once chose the language; the rules have no texts now.
    if (size == 0) return 0;
    std::vector<std::u16string> args{u"halvane"};
    std::u16string current;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(unit);
        }
    }
    args.push_back(current);

    const CommandLineResult result = ParseCommandLine(args, Now, Fake);
    const RunSettings& s = result.settings;
    // Something to wait for first: processes by id or name, or a condition.
    const bool waitsFirst = !s.pids.empty() || !s.names.empty() || s.idleMinutes || s.quietMinutes;
    const auto inRange = [](const std::optional<int32_t>& minutes) {
        return !minutes || (*minutes >= 1 && *minutes <= MaxMinutes);
    };
    switch (result.action) {
        case CommandAction::Error:
            if (result.error == CommandError::None || result.arguments.empty()) std::abort();
            break;
        case CommandAction::PowerOffNow:
            if (s.wait != 0 || waitsFirst) std::abort();
            break;
        case CommandAction::StartWindows:
            if (s.wait < 0 || (s.wait == 0 && !waitsFirst)) std::abort();
            for (uint32_t pid : s.pids)
                if (pid == 0) std::abort();
            if (!inRange(s.idleMinutes) || !inRange(s.quietMinutes)) std::abort();
            if (s.quietLimits.CpuPercent < 1 || s.quietLimits.CpuPercent > MaxCpuPercent ||
                s.quietLimits.NetKiBs < 1 || s.quietLimits.NetKiBs > MaxNetKiBs ||
                s.quietLimits.DiskMiBs < 1 || s.quietLimits.DiskMiBs > MaxDiskMiBs)
                std::abort();
            // The conditions never come with a moment on the calendar.
            if ((s.idleMinutes || s.quietMinutes) && s.target) std::abort();
            break;
        case CommandAction::Help:
        case CommandAction::Version:
            break;
    }
    if (result.action != CommandAction::Error &&
        (result.error != CommandError::None || !result.arguments.empty()))
        std::abort();
    return 0;
}
