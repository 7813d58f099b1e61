// The program's own errors, as the command line and the dialog report them.
// Pure: the texts are the services' (texts.h).
#pragma once

#include <cstdint>

// The ranges of /CPU, /NET, /DISK and the minutes of /IDLE and /QUIET,
// which their errors name.
constexpr int32_t MaxCpuPercent = 100;
constexpr int32_t MaxNetKiBs = 1024 * 1024;   // 1 GiB/s
constexpr int32_t MaxDiskMiBs = 1024 * 1024;  // 1 TiB/s
// At least one minute, and no more than the longest wait holds (2147483647 seconds).
constexpr int32_t MaxMinutes = 35791394;

enum class CommandError {
    None,
    UnknownArgument,
    ConflictingArguments,
    MissingArgument,
    DuplicatedArgument,
    InvalidDate,
    IllegalDelay,
    IllegalTime,
    InvalidProcessId,
    TimeExceeded,
    UnableToAttach,      // a process to wait for cannot be opened
    InvalidProcessName,  // an empty /NAME
    WaitTooLong,         // a well-formed wait past the longest one
    TooManyProcesses,    // more /PID than one wait can cover
    NoDisplay,           // the countdown window has no display to open on
    IllegalMinutes,      // /IDLE or /QUIET not a whole number of minutes in range
    IllegalLimit,        // /CPU, /NET or /DISK not a whole number in range
    LimitWithoutQuiet,   // /CPU, /NET or /DISK without /QUIET
    NoIdleTime,          // the desktop tells no idle time for /IDLE
    NoActivity,          // the activity counters of /QUIET cannot be read
};
