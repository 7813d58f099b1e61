// The command line rules: which options there are, how their values are
// read, and what the run does. Pure: the clock and the local-time conversion
// come in as arguments, so a test fixes both.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dlg_main/condition_rules.h"
#include "services/command_error.h"

// The settings of a run that the window start-up receives.
struct RunSettings {
    int32_t wait = 60;  // seconds
    // With /TIME or /DATE: the moment itself, seconds since 1970 (UTC), so
    // that the countdown ends on the calendar's time.
    std::optional<int64_t> target;
    std::optional<std::u16string> button, label, title;
    std::vector<uint32_t> pids;         // command-line order, repeats kept
    std::vector<std::u16string> names;  // /NAME, command-line order
    // /IDLE and /QUIET: minutes of nobody at the keyboard, of a quiet
    // computer under the limits of /CPU, /NET and /DISK.
    std::optional<int32_t> idleMinutes, quietMinutes;
    condition_rules::TLimits quietLimits;
    bool config = false;
};

// Help: /HELP, /H, /? or --help; Version: --version.
enum class CommandAction { Help, Version, Error, PowerOffNow, StartWindows };

struct CommandLineResult {
    CommandAction action = CommandAction::StartWindows;
    CommandError error = CommandError::None;
    // Help asked for by --help, the form a terminal's user types: the text
    // then goes to a terminal rather than into a box.
    bool terminalHelp = false;
    // The arguments the error is about, as given ("/DELAYS 00:10:00").
    std::u16string arguments;
    RunSettings settings;  // meaningful for StartWindows
};

// The local-time conversions the rules use: localtime (false when it cannot
// convert) and mktime (which normalises the record and gives -1 on failure).
//
// Range of target dates. The C library's mktime with a 64-bit time_t
// converts every year on Linux (glibc), but only 1970 to 3000 on Windows (its
// C runtime fails outside). So a target year after LastTargetYear is refused
// before any conversion with CommandError::WaitTooLong, as is every date
// whose wait does not fit the signed 32-bit wait (anything after about 68
// years from now), and both systems give the same answer for every date. A
// year before 1970 lies before now on Linux and fails the conversion on
// Windows: CommandError::TimeExceeded on both.
constexpr int LastTargetYear = 2999;  // its last moment is within 3000 in every time zone
struct LocalTime {
    std::function<bool(std::time_t, std::tm&)> localtime;
    std::function<std::time_t(std::tm&)> mktime;
};

// Reads the arguments (the program's path first, skipped) left to right and
// stops at the first error. `now` is the moment the options are read at.
CommandLineResult ParseCommandLine(const std::vector<std::u16string>& args, std::time_t now,
                                   const LocalTime& time);
