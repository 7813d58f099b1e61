// The rules of the configuration dialog, without a window: the date-time
// values of its pickers, the decimal conversion of the delay fields, the
// Apply rule, the hand-over to the countdown window, the id read back from a
// process item and the column count of the process list. The clock and every
// control value come in as arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// ------------------------------------------------------------ date-time
// Days since 30 December 1899, 00:00 local time; the fraction is the time of
// day. Values before the epoch are not used: the earliest date either picker
// accepts is the day the dialog was created.
using TDateTime = double;

struct TDateTimeParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    bool operator==(const TDateTimeParts&) const = default;
};

// nullopt for a date or time that does not exist (31 February, 24:00 ...)
// or a year outside 1 to 9999.
std::optional<TDateTime> EncodeDateTime(const TDateTimeParts& parts);
// The nearest millisecond; 23:59:59.9996 rounds up into the next day.
TDateTimeParts DecodeDateTime(TDateTime value);
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// What a picker does with a user edit: a time picker replaces the time of
// day and keeps the date, a date picker the other way round.
TDateTime ReplaceTime(TDateTime value, TDateTime time);
TDateTime ReplaceDate(TDateTime value, TDateTime date);
// Milliseconds since 1 January 1970 on the same scale of days, and back (to
// the nearest millisecond).
TDateTime UniversalFromEpochMs(int64_t ms);
int64_t EpochMsFromUniversal(TDateTime value);
// Days since 1 January 1970 of a date of the proleptic Gregorian calendar
// (month 1 to 12; the year may be any).
int64_t DaysFromCivil(int64_t y, int m, int d);

// ----------------------------------------------------------- conversion
// Decimal text to a signed 32-bit integer, as the runtime's StrToInt: an
// optional sign and at least one digit, nothing else. nullopt for any other
// text, the empty text included, and for a value outside 32 bits.
std::optional<int32_t> StrToInt(std::u16string_view text);

// ---------------------------------------------------------- the dialog
// The mode index of RG_Mode.
enum TConfigMode : int { cmCountdown = 0, cmTimer = 1, cmWaitForProcess = 2 };

// A checked item of the process list: its text, and the identity its
// process had when the list was read, when the list recorded one.
struct TCheckedItem {
    std::u16string Text;
    std::optional<platform::ProcessIdentity> Identity;
};

// What the rules read from the dialog's controls.
struct TConfigInput {
    int Mode = cmCountdown;
    std::u16string Hours, Minutes, Seconds;  // STR_DelayH, STR_DelayM, STR_DelayS
    TDateTime DateValue = 0;                 // DTP_Date: its date counts
    TDateTime TimeValue = 0;                 // DTP_Time: its time of day counts
    TDateTime Now = 0;
    std::vector<TCheckedItem> CheckedItems;  // in list order
    // Local wall-clock date-time to a universal one on the same scale. The
    // timer difference is taken between universal values, so that a target
    // across a daylight-saving change is still reached at its wall-clock
    // time. Empty: local time has no offset changes (as in UTC).
    std::function<TDateTime(TDateTime)> ToUniversal;
    // Now on that universal scale, when the clock gives it directly: a local
    // time in the hour repeated when clocks go back names two moments, and
    // converting Now back from it could take the wrong one. Empty: converted.
    std::optional<TDateTime> UniversalNow;
    // The identity of the process that has an id now (IdentifyProcess).
    // Empty: every checked process counts as still running.
    std::function<std::optional<platform::ProcessIdentity>(uint32_t)> Identify;
};

// Why a rule could not decide or a hand-over was refused.
enum class TConfigFault {
    None,
    NotAnInteger,      // Text holds the text that failed to convert
    WaitTooLong,       // the seconds do not fit the countdown's signed 32-bit count
    TooManyProcesses,  // more processes than one wait covers
    TimeExceeded,      // the Timer target leaves no whole second to count down
};
struct TConfigError {
    TConfigFault Fault = TConfigFault::None;
    std::u16string Text;
};

// The difference, in days of elapsed time, between the chosen moment (the
// date of DateValue at the time of day of TimeValue) and Now.
TDateTime TimerDifference(const TConfigInput& input);
// The timer difference as whole seconds: to the nearest millisecond, then
// truncated toward zero; nullopt when it does not fit 32 bits.
std::optional<int32_t> TimerSeconds(const TConfigInput& input);
// The delay H x 3600 + M x 60 + S of the delay fields.
struct TDelay {
    std::optional<int32_t> Seconds;  // nullopt: see Error
    TConfigError Error;
};
TDelay DelaySeconds(const TConfigInput& input);

// The Apply rule: whether BT_Apply is enabled. Unchanged when a delay field
// does not convert; the error says which text.
enum class TApplyState { Disabled, Enabled, Unchanged };
struct TApplyVerdict {
    TApplyState State = TApplyState::Disabled;
    TConfigError Error;
};
TApplyVerdict ApplyRule(const TConfigInput& input);

// The hand-over after Apply: what the countdown window is to do.
enum class THandOverAction {
    Abandon,        // stay open: Error says why; nothing was handed over
    ShowCountdown,  // SecondsLeft written (and the processes attached), then shown
    PowerOffNow,    // nothing to wait for
};
struct THandOver {
    THandOverAction Action = THandOverAction::Abandon;
    int32_t SecondsLeft = 0;
    // Timer mode: the chosen moment itself, milliseconds since 1970 (UTC),
    // so that the countdown ends on the calendar's time.
    std::optional<int64_t> TargetEpochMs;
    bool Watch = false;  // attach ProcessIds (Wait for process mode)
    // The checked processes still running, in list order. One that has
    // ended, or whose id has passed to a process that started at another
    // moment, counts as ended and is left out.
    std::vector<uint32_t> ProcessIds;
    TConfigError Error;
};
THandOver HandOver(const TConfigInput& input);

// The id of a process item, "name (1234)" or "name.exe (1234)": the number
// after the last "(", without the closing parenthesis. nullopt when that
// does not convert.
std::optional<uint32_t> ProcessIdOfItem(std::u16string_view item);

// The minimum client size of the dialog for the frame the window manager
// gives it: the outer size never below MinOuter, and the client never held
// above its design size, whatever the frame (none yet, or a thin one).
struct TSize {
    int Width = 0, Height = 0;
    bool operator==(const TSize&) const = default;
};
constexpr TSize DesignClientSize{445, 291};
constexpr TSize MinOuterSize{461, 329};
TSize MinimumClientSize(TSize frame);

// Columns of the process list for its width in pixels.
constexpr int ProcessColumnWidth = 202;
inline int ProcessColumns(int width) {
    return width / ProcessColumnWidth;
}
